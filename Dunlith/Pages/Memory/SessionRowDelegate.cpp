/*
 * Measures and paints session rows without a widget for each. sizeHint() and paint() both build a
 * RowLayout from the model's two roles, and paint() then walks down the row with the same gaps and
 * line heights that the height was summed from, so a change to one must be made in the other.
 * Nothing is kept between calls: the texts are wrapped anew each time.
 */
#include "Pages/Memory/SessionRowDelegate.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "KelvoCore/KelvoSession.h"
#include "Pages/Memory/SessionListModel.h"
#include "Pages/Memory/SessionSummary.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int padding = 16;
// Between the project's name and the session; between the parts of the session.
constexpr int projectGap = 2;
constexpr int partGap = 4;
// Between the badge and the time on one line, and between their lines when the time goes under.
constexpr int badgeGap = 8;
constexpr int badgeLineGap = 4;
constexpr int detailLines = 2;
constexpr int focusInset = 3;
constexpr int focusRadius = 6;

// Where each part of a row goes at a width: every text as it is drawn, and the row's height.
struct RowLayout
{
    QString project;
    QString client;
    QSize badge;
    QString time;
    bool timeUnderBadge = false;
    QStringList summary;
    QStringList files;
    QStringList decisions;
    int height = 0;

    // Wraps the texts at the row's width less both paddings, then sums the height from top to
    // bottom in the order paint() draws.
    RowLayout(const KelvoSession &session, const QString &projectName, int rowWidth)
    {
        // At least 1, so a row narrower than its paddings still wraps at a positive width: 20
        // gives 20 - 32 = -12, taken as 1.
        const int width = qMax(1, rowWidth - 2 * padding);
        const QFont caption = KelvoFont::caption();
        project = QFontMetricsF(caption).elidedText(projectName, Qt::ElideRight, width);
        client = session.client;
        badge = Badge::naturalSize(client, QString());
        time = KelvoFormat::dayTime(session.startedAt);
        // The time stays beside the badge while both fit exactly: a badge of 60 and a time of 100
        // need 60 + 8 + 100 = 168, so a width of 168 keeps one line and 167 moves the time under.
        timeUnderBadge = badge.width() + badgeGap + QFontMetricsF(caption).horizontalAdvance(time) > width;
        // An empty summary keeps its line, as the label that showed it did.
        summary = KelvoLabel::wrapped(session.summary, KelvoFont::bodySmall(), width, 0);
        if (summary.isEmpty())
            summary.append(QString());
        if (!session.filesChanged.isEmpty())
            files = KelvoLabel::wrapped(SessionSummary::filesText(session.filesChanged), caption, width, detailLines);
        if (!session.decisions.isEmpty())
            decisions = KelvoLabel::wrapped(SessionSummary::decisionsText(session.decisions), caption, width, detailLines);

        const int captionLine = KelvoFont::lineHeight(caption);
        height = padding + captionLine + projectGap + headerHeight() + partGap
            + int(summary.size()) * KelvoFont::lineHeight(KelvoFont::bodySmall());
        // An empty list adds neither lines nor its gap, by the same test that paint() makes before
        // drawing it.
        for (const QStringList *detail : {&files, &decisions}) {
            if (!detail->isEmpty())
                height += partGap + int(detail->size()) * captionLine;
        }
        // The extra pixel is for the line that paint() fills at the row's bottom, below the
        // padding.
        height += padding + 1;
    }

    // The height the badge and the time take together. With a badge of 20 and a caption line of 16
    // it is 20 on one line, and 20 + 4 + 16 = 40 when the time goes under.
    int headerHeight() const
    {
        const int captionLine = KelvoFont::lineHeight(KelvoFont::caption());
        return timeUnderBadge ? badge.height() + badgeLineGap + captionLine : qMax(badge.height(), captionLine);
    }
};

RowLayout layoutOf(const QModelIndex &index, int width)
{
    return RowLayout(index.data(SessionListModel::SessionRole).value<KelvoSession>(),
                     index.data(SessionListModel::ProjectNameRole).toString(), width);
}

// The width rows are laid out at: the view's, whatever rectangle the view measures with.
int rowWidth(const QStyleOptionViewItem &option)
{
    if (const auto *view = qobject_cast<const QAbstractScrollArea *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

// Gives each line a box one line height tall and returns the y just below the last, so the next
// part can start there. Three lines of 16 from y = 10 return 58; an empty list returns y
// unchanged.
int drawLines(QPainter &painter, const QStringList &lines, const QFont &font, const QColor &color, int left, int y,
              int width)
{
    const int step = KelvoFont::lineHeight(font);
    painter.setFont(font);
    painter.setPen(color);
    for (const QString &line : lines) {
        painter.drawText(QRect(left, y, width, step), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += step;
    }
    return y;
}

} // namespace

QSize SessionRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = rowWidth(option);
    return {width, layoutOf(index, width).height};
}

void SessionRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    // Wraps at the painted rectangle's width, while sizeHint() measured at the viewport's. The
    // texts fill the row's height exactly only while the two are equal.
    const RowLayout layout = layoutOf(index, row.width());
    const int left = row.left() + padding;
    const int width = qMax(1, row.width() - 2 * padding);
    const QFont caption = KelvoFont::caption();
    const int captionLine = KelvoFont::lineHeight(caption);
    const QColor tertiary = KelvoColor::textTertiary().color();
    // The view goes on using this painter, so the font and pen set below must not outlast the row.
    painter->save();
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), KelvoColor::borderSecondary().color());

    int y = drawLines(*painter, {layout.project}, caption, tertiary, left, row.top() + padding, width) + projectGap;
    const int header = layout.headerHeight();
    // On one line the badge is centred in the header: a header of 20 and a badge of 16 put it 2
    // lower. Stacked, it starts at the top.
    const int badgeTop = layout.timeUnderBadge ? y : y + (header - layout.badge.height()) / 2;
    Badge::draw(*painter, QRect(QPoint(left, badgeTop), layout.badge), layout.client, KelvoTone::accent, QString());
    // Beside the badge the rectangle is as tall as the header, so the vertical centring below
    // lines the time up with the badge.
    const QRect time = layout.timeUnderBadge
        ? QRect(left, y + layout.badge.height() + badgeLineGap, width, captionLine)
        : QRect(left + layout.badge.width() + badgeGap, y, width - layout.badge.width() - badgeGap, header);
    painter->setFont(caption);
    painter->setPen(tertiary);
    painter->drawText(time, Qt::AlignLeft | Qt::AlignVCenter, layout.time);
    y += header + partGap;

    y = drawLines(*painter, layout.summary, KelvoFont::bodySmall(), KelvoColor::textPrimary().color(), left, y, width);
    for (const QStringList *detail : {&layout.files, &layout.decisions}) {
        if (!detail->isEmpty())
            y = drawLines(*painter, *detail, caption, tertiary, left, y + partGap, width);
    }
    // The bottom edge moves in by one more pixel, which keeps the ring as far from the row's line
    // as from the other edges.
    if (option.state & QStyle::State_HasFocus)
        KelvoPainting::focusRing(*painter, QRectF(row).adjusted(focusInset, focusInset, -focusInset, -focusInset - 1),
                                 focusRadius);
    painter->restore();
}
