/*
 * Flattens a date-ordered list of timeline items into list rows, one heading before the items of
 * each day, and serves them to Qt views. setItems builds the rows inside a model reset; an item
 * row holds only an index into m_items, so the two lists must be replaced together. The selection
 * is kept as an item id, not a row, so it outlasts a reset, and rowOf finds its row again when a
 * change is announced.
 */
#include "Activity/TimelineListModel.h"

TimelineListModel::TimelineListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TimelineListModel::setItems(const QList<TimelineItem> &items)
{
    beginResetModel();
    m_items = items;
    m_rows.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Only the previous row's day is compared, so items out of date order would give one day
        // several headings.
        const QDate day = m_items.at(i).date.toLocalTime().date();
        const bool startsDay = m_rows.isEmpty() || m_rows.constLast().day != day;
        if (startsDay) {
            // This last row is an item, because a heading is followed at once by its first item.
            if (!m_rows.isEmpty())
                m_rows.last().lastOfDay = true;
            // Two items of one day and one of the day before give five rows: heading, item, item,
            // heading, item.
            m_rows.append({.kind = RowKind::dayHeading, .day = day, .firstDay = m_rows.isEmpty()});
        }
        m_rows.append({.kind = RowKind::item, .day = day, .itemIndex = i, .firstOfDay = startsDay});
    }
    if (!m_rows.isEmpty()) {
        m_rows.last().lastOfDay = true;
        m_rows.last().lastRow = true;
    }
    endResetModel();
}

void TimelineListModel::setSelectedId(const std::optional<QString> &id)
{
    if (m_selectedId == id)
        return;
    const std::optional<QString> previous = m_selectedId;
    m_selectedId = id;
    // Only the rows that lose and gain the selection are announced; an id without a row gives -1
    // and is skipped.
    for (const std::optional<QString> &changed : {previous, id}) {
        const int at = changed ? rowOf(*changed) : -1;
        if (at >= 0)
            emit dataChanged(index(at), index(at), {SelectedRole});
    }
}

const TimelineItem *TimelineListModel::item(int index) const
{
    const Row &r = m_rows.at(index);
    return r.kind == RowKind::item ? &m_items.at(r.itemIndex) : nullptr;
}

QList<QDate> TimelineListModel::days() const
{
    QList<QDate> result;
    for (const Row &r : m_rows) {
        if (r.kind == RowKind::dayHeading)
            result.append(r.day);
    }
    return result;
}

int TimelineListModel::rowOf(const QString &itemId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == RowKind::item && m_items.at(m_rows.at(i).itemIndex).id == itemId)
            return i;
    }
    return -1;
}

int TimelineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TimelineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows.at(index.row());
    const TimelineItem *shown = item(index.row());
    switch (role) {
    case DayRole:
        return r.day;
    case ItemIdRole:
        return shown ? QVariant(shown->id) : QVariant();
    case SelectedRole:
        return shown && m_selectedId == shown->id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shown ? QVariant(shown->title()) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TimelineListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || m_rows.at(index.row()).kind == RowKind::dayHeading)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
