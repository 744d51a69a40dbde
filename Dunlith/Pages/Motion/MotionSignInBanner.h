#pragma once

#include <QWidget>

class KelvoButton;

// Says that Claude Code is not connected for the chosen account, with buttons to check
// again and to connect it. Tinted with the warning colour.
class MotionSignInBanner : public QWidget
{
    Q_OBJECT
public:
    explicit MotionSignInBanner(QWidget *parent = nullptr);

    KelvoButton *checkAgainButton() const { return m_checkAgain; }
    KelvoButton *connectButton() const { return m_connect; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvoButton *m_checkAgain;
    KelvoButton *m_connect;
};
