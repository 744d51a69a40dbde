#pragma once

#include "Activity/TimelineItem.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>

#include <optional>

// The visible timeline as list rows: per day (in the system time zone, newest first) one
// heading row, then that day's items in timeline order.
class TimelineListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class RowKind { dayHeading, item };
    enum Role { DayRole = Qt::UserRole + 1, ItemIdRole, SelectedRole };

    struct Row
    {
        RowKind kind = RowKind::item;
        QDate day;
        qsizetype itemIndex = -1; // into items(); -1 for a heading
        bool firstOfDay = false;  // the first item row of its day
        bool lastOfDay = false;   // the last item row of its day
        bool firstDay = false;    // the heading of the newest day
        bool lastRow = false;
    };

    explicit TimelineListModel(QObject *parent = nullptr);

    // The items in timeline order; their dates must not increase along the list.
    void setItems(const QList<TimelineItem> &items);
    const QList<TimelineItem> &items() const { return m_items; }
    void setSelectedId(const std::optional<QString> &id);

    const Row &row(int index) const { return m_rows.at(index); }
    // Null for a heading row.
    const TimelineItem *item(int index) const;
    // The days shown, newest first.
    QList<QDate> days() const;
    // The row of the item with this id, or -1.
    int rowOf(const QString &itemId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TimelineItem> m_items;
    QList<Row> m_rows;
    std::optional<QString> m_selectedId;
};
