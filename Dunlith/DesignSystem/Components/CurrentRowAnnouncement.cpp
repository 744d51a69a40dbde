/*
 * Raises an accessibility focus event for the child that stands for a view's current row, which
 * makes a screen reader speak it. afterFocusIn only queues now() on the view, so it runs after the
 * focus event in progress has been handled.
 */
#include "DesignSystem/Components/CurrentRowAnnouncement.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QPointer>

void CurrentRowAnnouncement::now(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !QAccessible::isActive())
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    if (!list)
        return;
    // Qt's lists are tables of cells; a list of our own says which row has the focus.
    QAccessibleInterface *row = list->tableInterface()
                                    ? list->tableInterface()->cellAt(current.row(), current.column())
                                    : list->focusChild();
    if (!row)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(list->indexOfChild(row));
    QAccessible::updateAccessibility(&focus);
}

void CurrentRowAnnouncement::afterFocusIn(QAbstractItemView *view)
{
    QMetaObject::invokeMethod(
        view, [view = QPointer<QAbstractItemView>(view)] {
            // The focus may have moved on, or the view be gone, before the queued call runs.
            if (view && view->hasFocus())
                now(view);
        },
        Qt::QueuedConnection);
}
