/*
 * Replaces the accessible interfaces Qt would give this list with its own. The first list
 * constructed installs a factory; the factory answers for this class with an
 * AccessibleReadingList, which makes an AccessibleReadingRow for a row when one is asked for. The
 * list keeps the rows' ids in m_rows, so that a row is the same interface at each request, and
 * deletes them itself.
 */
#include "DesignSystem/Components/ReadingListView.h"

#include "DesignSystem/Components/CurrentRowAnnouncement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace {

// One row: a list item with its texts and place, no children and no actions.
class AccessibleReadingRow : public QAccessibleInterface
{
public:
    AccessibleReadingRow(QListView *view, const QModelIndex &index) : m_view(view), m_index(index) {}

    QModelIndex index() const { return m_index; }

    // False once the view is destroyed or the row has left the model. A client may still hold the
    // interface then, so text(), rect() and state() check this first.
    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name) {
            const QString text = m_index.data(Qt::AccessibleTextRole).toString();
            return text.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : text;
        }
        if (kind == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = m_view->visualRect(m_index);
        // visualRect() is in viewport coordinates, while accessibility wants the screen's.
        return {m_view->viewport()->mapToGlobal(row.topLeft()), row.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        // The current row counts as focused only while the list itself has the keyboard, in
        // agreement with the list's focusChild().
        state.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index);
        // A row partly scrolled out still intersects the viewport and is not marked offscreen.
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            state.offscreen = true;
        return state;
    }

private:
    QPointer<QListView> m_view;
    // Persistent, so it follows its row: when a row is inserted above row 5 it points to row 6,
    // and when its own row is removed it becomes invalid.
    QPersistentModelIndex m_index;
};

// The list: its rows as children, in the model's order.
class AccessibleReadingList : public QAccessibleWidget
{
public:
    explicit AccessibleReadingList(QListView *view) : QAccessibleWidget(view, QAccessible::List) {}

    // The rows have no QObject whose destruction would make Qt drop their interfaces, so the list
    // has to delete them.
    ~AccessibleReadingList() override
    {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const QAbstractItemModel *model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface *child(int index) const override
    {
        const QAbstractItemModel *model = view()->model();
        if (!model || index < 0 || index >= childCount())
            return nullptr;
        return row(model->index(index, view()->modelColumn(), view()->rootIndex()));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches only the rows already made, since a child that can be asked about came from
        // row(). A row gone from the model but not yet cleared away gives -1.
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key().isValid() ? it.key().row() : -1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? row(index) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? row(current) : nullptr;
    }

private:
    QListView *view() const { return static_cast<QListView *>(widget()); }

    // The row's interface, made once and kept while the row is in the model.
    QAccessibleInterface *row(const QModelIndex &index) const
    {
        const QPersistentModelIndex key(index);
        if (const auto found = m_rows.constFind(key); found != m_rows.cend())
            return QAccessible::accessibleInterface(found.value());
        // Before a new row is added, entries whose rows have left the model are deleted, so the
        // hash does not grow with each change of the model. erase() returns the next entry, hence
        // no increment in the loop's head.
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            if (it.key().isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_rows.erase(it);
        }
        auto *made = new AccessibleReadingRow(view(), index);
        // Registering hands the interface to Qt's cache, which returns the id it is later found
        // and deleted by.
        m_rows.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    // Mutable because the const queries, such as child() and childAt(), create rows on demand.
    mutable QHash<QPersistentModelIndex, QAccessible::Id> m_rows;
};

QAccessibleInterface *accessibleReadingList(const QString &className, QObject *object)
{
    // Qt offers each factory the class names up an object's inheritance chain; null for another
    // name leaves that object to the other factories.
    if (className == QLatin1String(ReadingListView::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleReadingList(static_cast<QListView *>(object));
    return nullptr;
}

} // namespace

ReadingListView::ReadingListView(QWidget *parent)
    : QListView(parent)
{
    // A static local is initialised once, so further lists do not install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleReadingList);
        return true;
    }();
    Q_UNUSED(accessible);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab brings the keyboard to the rows; a click, which does nothing, leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
}

void ReadingListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Comes after the base class, which makes an enabled row current if the list had none.
    CurrentRowAnnouncement::afterFocusIn(this);
}
