/*
 * Draws a memory's row straight from the list model's roles, without a widget per row. sizeHint()
 * fixes a height with room for two lines of body, and paint() works down from a starting y through
 * title, body and meta line, centring shorter rows in that height. The two share the constants and
 * fonts here, so a change to the spacing of one must be made in the other.
 */
#include "Pages/Memory/MemoryRowDelegate.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "KelvoCore/KelvoNode.h"
#include "Pages/Memory/MemoryListModel.h"
#include "Pages/Memory/ReliabilityBadge.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int paddingX = 16;
constexpr int paddingY = 12;
constexpr int gap = 3;
constexpr int maxBodyLines = 2;
// The ring of the row the keyboard is on, inside the row and clear of its text.
constexpr int focusInset = 3;
constexpr int focusRadius = 6;

QFont titleFont()
{
    QFont font = KelvoFont::body();
    font.setWeight(QFont::Medium);
    return font;
}

// The body as plain text on at most two lines of the width, the last cut with an ellipsis.
QStringList bodyLines(const QString &body, int width)
{
    // Newlines become spaces so that the width alone decides where lines break.
    QString plain = body;
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics metrics(KelvoFont::caption());
    QTextLayout layout(plain, KelvoFont::caption());
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < maxBodyLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line has no extent until its width is set, so its start and length are read only
        // after this.
        line.setLineWidth(width);
        lines.append(plain.mid(line.textStart(), line.textLength()));
        // When text is left over, the last line is elided from its own start to the end of the
        // text. If line two covers 40 to 77 of 100 characters, everything from 40 on is cut to the
        // width, so the ellipsis shows.
        if (lines.size() == maxBodyLines && line.textStart() + line.textLength() < plain.size())
            lines.last() = metrics.elidedText(plain.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Shared by paint() and the model's accessible description, so the row reads the same on screen
// and to a screen reader.
QString MemoryRowDelegate::metaLine(const QModelIndex &index)
{
    const KelvoNode memory = index.data(MemoryListModel::MemoryRole).value<KelvoNode>();
    const QVariant project = index.data(MemoryListModel::ProjectNameRole);
    const QString where = project.isValid() ? project.toString() : QCoreApplication::translate("MemoryRow", "Global");
    return title(memory.kind) + QStringLiteral(" · ") + where + QStringLiteral(" · ") + KelvoFormat::relative(memory.updatedAt);
}

QSize MemoryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every row is as tall as one with two lines of body, so the list asks the size of one
    // row only, however many memories it holds.
    const int caption = QFontMetrics(KelvoFont::caption()).height();
    const int lines = QFontMetrics(titleFont()).height() + gap + maxBodyLines * caption + gap + caption;
    // The extra 1 is the separator at the bottom. With a title 18 high and captions 14, lines is
    // 18 + 3 + 28 + 3 + 14 = 66 and the row 66 + 24 + 1 = 91.
    return {option.rect.width(), lines + 2 * paddingY + 1};
}

void MemoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const KelvoNode memory = index.data(MemoryListModel::MemoryRole).value<KelvoNode>();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(MemoryListModel::SelectedRole).toBool()) {
        painter->fillRect(row, KelvoColor::elevated().color());
        painter->fillRect(QRect(row.left(), row.top(), 2, row.height()), KelvoColor::accent().color());
    }
    // Drawn after the selection's background, which would otherwise cover it.
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), KelvoColor::borderSecondary().color());

    const int left = row.left() + paddingX;
    const int width = row.width() - 2 * paddingX;
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics caption(KelvoFont::caption());
    // Two lines need only the body's beginning, however long the memory.
    const QString start = textExcerpt(memory.body, twoLinesLength);
    const QStringList body = start.isEmpty() ? QStringList() : bodyLines(start, width);
    // A row with less body than the tallest keeps its lines together in its middle.
    const int content = titleMetrics.height() + gap + (body.isEmpty() ? 0 : int(body.size()) * caption.height() + gap)
        + caption.height();
    // In a row 91 high with title 18 and captions 14, one line of body makes content 52 and starts
    // at (90 - 52) / 2 = 19; two lines make 66 and start at 12, the padding itself.
    int y = row.top() + qMax(paddingY, (row.height() - 1 - content) / 2);

    // Title and badge.
    const ReliabilityBadge badge(memory.reliability);
    const QSize badgeSize = badge.sizeHint();
    const int titleHeight = qMax(titleMetrics.height(), badgeSize.height());
    // The badge keeps its full width and the title gives way, down to 0 in a very narrow row.
    const int titleWidth = qMax(0, width - badgeSize.width() - 8);
    painter->setFont(titleFont());
    painter->setPen(KelvoColor::textPrimary().color());
    painter->drawText(QRect(left, y, titleWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      KelvoFormat::elidedLine(titleMetrics, memory.title, titleWidth));
    const QRect badgeBox(left + width - badgeSize.width(), y + (titleHeight - badgeSize.height()) / 2,
                         badgeSize.width(), badgeSize.height());
    // The painter is moved to the badge's corner and back again, so the text below still uses the
    // row's coordinates.
    painter->translate(badgeBox.topLeft());
    const_cast<ReliabilityBadge &>(badge).resize(badgeSize);
    // Drawing without the window background flag lets the row's own background show around the
    // badge.
    const_cast<ReliabilityBadge &>(badge).render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->translate(-badgeBox.topLeft());
    y += titleMetrics.height() + gap;

    painter->setFont(KelvoFont::caption());
    if (!body.isEmpty()) {
        painter->setPen(KelvoColor::textSecondary().color());
        for (const QString &line : body) {
            painter->drawText(QRect(left, y, width, caption.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += caption.height();
        }
        y += gap;
    }
    painter->setPen(KelvoColor::textTertiary().color());
    painter->drawText(QRect(left, y, width, caption.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      caption.elidedText(metaLine(index), Qt::ElideRight, width));
    if (option.state & QStyle::State_HasFocus)
        KelvoPainting::focusRing(*painter, QRectF(row).adjusted(focusInset, focusInset, -focusInset, -focusInset - 1),
                                 focusRadius);
    // The view's painter is used for other rows too, so pen, font and render hint go back to what
    // they were.
    painter->restore();
}
