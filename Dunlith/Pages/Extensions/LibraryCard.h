#pragma once

#include <QWidget>

class KelvoButton;
class QHBoxLayout;
class StatusIndicator;

// One extension that ships with Kelvo AI: its symbol, title and kind, what it does, its
// state, and "Manage", which leads to where it is installed.
class LibraryCard : public QWidget
{
    Q_OBJECT

public:
    LibraryCard(const QString &symbol, const QString &title, const QString &kind, const QString &text,
                QWidget *parent = nullptr);

    void setStatus(const QString &status, bool on);
    QString status() const;
    KelvoButton *manageButton() const { return m_manage; }

signals:
    void manageRequested();

private:
    QHBoxLayout *m_statusRow;
    StatusIndicator *m_status = nullptr;
    KelvoButton *m_manage;
};
