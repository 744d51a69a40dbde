#pragma once

#include "Shell/Model/ShellNotification.h"

#include <QList>
#include <QWidget>

// The bell's pop-up: "Notifications" and one toast per notification, in order, or "You're
// all caught up." Offers no actions; a row leaves when its condition ends. A click outside
// closes it.
class NotificationsPanel : public QWidget
{
    Q_OBJECT

public:
    NotificationsPanel(const QList<ShellNotification> &items, QWidget *parent = nullptr);

    const QList<ShellNotification> &items() const { return m_items; }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QList<ShellNotification> m_items;
};
