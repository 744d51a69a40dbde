#pragma once

#include <QDate>
#include <QStyledItemDelegate>

#include <functional>

// Paints the rows of a TimelineListModel: each day's heading, then its items on one card
// (corners on the first and last item, a line between items), the page's margins around; the
// item the keyboard is on ringed.
class TimelineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using DayTitle = std::function<QString(const QDate &day)>;

    static constexpr int pageMargin = 32;
    static constexpr int sectionSpacing = 24;
    static constexpr int cardRadius = 14;

    explicit TimelineDelegate(DayTitle dayTitle, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintHeading(QPainter &painter, const QRect &rect, const QModelIndex &index) const;
    void paintItem(QPainter &painter, const QRect &rect, const QModelIndex &index) const;
    void paintFocus(QPainter &painter, const QRect &rect, const QModelIndex &index) const;

    DayTitle m_dayTitle;
};
