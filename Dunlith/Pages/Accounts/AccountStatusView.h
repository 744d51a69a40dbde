#pragma once

#include <QWidget>

struct AccountState;
class StatusIndicator;

// The live status dot and text of an account, redrawn when its state changes.
class AccountStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit AccountStatusView(QWidget *parent = nullptr);

    void setState(const AccountState &state);
    StatusIndicator *indicator() const { return m_indicator; }

private:
    StatusIndicator *m_indicator = nullptr;
};
