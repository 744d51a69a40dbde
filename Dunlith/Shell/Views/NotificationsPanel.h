#pragma once

#include "Shell/Model/ShellNotification.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QScrollArea;

// The bell's panel: "Notifications" and one toast per notification, in order, or "You're
// all caught up." It lies over its anchor's window, under the anchor (the bell) with its
// trailing edge at the anchor's, and never reaches past the window: rows that do not fit
// scroll. Offers no actions; a row leaves when its condition ends.
// It takes the keyboard as it opens, on its first row; Tab, Shift+Tab and the arrows go from row
// to row without leaving it, and Esc closes it. A click outside it, or the keyboard taken
// elsewhere (a shortcut), closes it too; closed while it has the keyboard, it gives the keyboard
// back to its anchor. Assistive technology meets a dialog named "Notifications" whose rows are
// list items named by their titles.
class NotificationsPanel : public QWidget
{
    Q_OBJECT

public:
    NotificationsPanel(const QList<ShellNotification> &items, QWidget *anchor);

    const QList<ShellNotification> &items() const { return m_items; }
    // What the keyboard goes through, in order: the toasts, or the all-caught-up line.
    const QList<QWidget *> &rows() const { return m_rows; }

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void place();
    // The row the keyboard is on, or -1.
    int currentRow() const;
    void focusRow(int row);
    bool rowKey(const QKeyEvent *event);

    QList<ShellNotification> m_items;
    QPointer<QWidget> m_anchor;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QList<QWidget *> m_rows;
    QMetaObject::Connection m_focusWatch;
};
