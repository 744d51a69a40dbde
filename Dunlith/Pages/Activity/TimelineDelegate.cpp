/*
 * Measures and paints timeline rows straight from the list model, without a widget per row.
 * sizeHint() builds the page's outer margin and the section gaps into the row heights, and the
 * paint methods take the same amounts off again, so the two must change together. A day's card is
 * not drawn as one piece: each item row paints its own slice, and the slices join up because the
 * rows touch.
 */
#include "Pages/Activity/TimelineDelegate.h"

#include "Activity/TimelineListModel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Activity/TimelineRow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
// The space under a heading's text, counted in sizeHint() and taken off again in paintHeading().
constexpr int kHeadingGap = 8;
constexpr int focusInset = 3;
constexpr int focusRadius = 6;

// Null when the index is invalid or belongs to another kind of model. sizeHint() and paint() check
// for that; the paint helpers use the result directly and so must be reached through paint().
const TimelineListModel *listOf(const QModelIndex &index)
{
    return qobject_cast<const TimelineListModel *>(index.model());
}
} // namespace

TimelineDelegate::TimelineDelegate(DayTitle dayTitle, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_dayTitle(std::move(dayTitle))
{
}

// The first heading has the page margin above it and later ones the section gap. The last row
// carries the bottom margin: 58 + 32 = 90 pixels, of which the card fills the top 58.
QSize TimelineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TimelineListModel *list = listOf(index);
    if (!list)
        return {};
    const TimelineListModel::Row &row = list->row(index.row());
    const int width = option.rect.width();
    if (row.kind == TimelineListModel::RowKind::dayHeading) {
        const int above = row.firstDay ? pageMargin : sectionSpacing;
        return {width, above + QFontMetrics(KelvoFont::metadata()).height() + kHeadingGap};
    }
    return {width, TimelineRow::height + (row.lastRow ? pageMargin : 0)};
}

void TimelineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TimelineListModel *list = listOf(index);
    if (!list)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (list->row(index.row()).kind == TimelineListModel::RowKind::dayHeading)
        paintHeading(*painter, option.rect, index);
    else
        paintItem(*painter, option.rect, index);
    // Restoring first drops the clip left by paintItem(), so the ring is drawn free of it.
    painter->restore();
    if (option.state & QStyle::State_HasFocus)
        paintFocus(*painter, option.rect, index);
}

void TimelineDelegate::paintHeading(QPainter &painter, const QRect &rect, const QModelIndex &index) const
{
    const TimelineListModel::Row &row = listOf(index)->row(index.row());
    QFont font = KelvoFont::metadata();
    const QFontMetrics metrics(font);
    // Measured from the bottom, so the text sits right whichever gap is above it. The + 1 is there
    // because QRect::bottom() is the last pixel inside: with 16-pixel text a first heading is 56
    // high, and the text starts at 55 + 1 - 8 - 16 = 32, the page margin.
    const QRect text(rect.left() + pageMargin, rect.bottom() + 1 - kHeadingGap - metrics.height(),
                     rect.width() - 2 * pageMargin, metrics.height());
    painter.setFont(font);
    painter.setPen(KelvoColor::textTertiary().color());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_dayTitle(row.day).toUpper(), Qt::ElideRight, text.width()));
}

// The ring of the row the keyboard is on, inside its part of the day's card, with the card's
// corners where the card ends.
void TimelineDelegate::paintFocus(QPainter &painter, const QRect &rect, const QModelIndex &index) const
{
    const TimelineListModel::Row &row = listOf(index)->row(index.row());
    if (row.kind != TimelineListModel::RowKind::item)
        return;
    // Uses the row's own height and not rect's, which on the last row includes the bottom margin.
    const QRectF ring = QRectF(rect.left() + pageMargin, rect.top(), rect.width() - 2 * pageMargin, TimelineRow::height)
                            .adjusted(focusInset, focusInset, -focusInset, -focusInset);
    // At a card end the radius is 14 - 3 = 11, which keeps the ring parallel to the card's corner;
    // rows in between get the smaller radius.
    const bool cardCorner = row.firstOfDay || row.lastOfDay;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::focusRing(painter, ring, cardCorner ? cardRadius - focusInset : focusRadius);
    painter.restore();
}

void TimelineDelegate::paintItem(QPainter &painter, const QRect &rect, const QModelIndex &index) const
{
    const TimelineListModel *list = listOf(index);
    const TimelineListModel::Row &row = list->row(index.row());
    const QRect card(rect.left() + pageMargin, rect.top(), rect.width() - 2 * pageMargin, TimelineRow::height);
    // The part of the day's card this row covers: round corners only where the card ends.
    const QRectF whole = QRectF(card).adjusted(0, row.firstOfDay ? 0 : -2 * cardRadius, 0,
                                               row.lastOfDay ? 0 : 2 * cardRadius);
    // On a side where the card goes on, the shape reaches 28 pixels past the row, so its round
    // corners fall outside the clip. A middle row's shape is 58 + 56 = 114 high and shows straight
    // sides.
    const QPainterPath shape = KelvoPainting::continuousRect(whole, cardRadius);
    painter.setClipRect(card);
    KelvoPainting::fillShape(painter, whole, cardRadius, KelvoColor::surface().color());
    // Narrows the clip to the rounded shape, so that the square selection fill of the row cannot
    // cover the card's corners.
    painter.setClipPath(shape, Qt::IntersectClip);
    TimelineRow(*list->item(index.row())).paint(painter, card, index.data(TimelineListModel::SelectedRole).toBool());
    // Drawn at the top of a row, so a day with three items gets two dividers.
    if (!row.firstOfDay)
        painter.fillRect(QRect(card.left(), card.top(), card.width(), 1), KelvoColor::borderSecondary().color());
    // Replaces the rounded clip, which would cut into the outline. The outline comes last to lie
    // over the fill and the selection; the edges that fall between rows are clipped away.
    painter.setClipRect(card);
    KelvoPainting::fillShape(painter, whole, cardRadius, Qt::transparent, KelvoColor::borderSecondary().color());
}
