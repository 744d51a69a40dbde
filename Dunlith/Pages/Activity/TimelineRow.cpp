/*
 * Turns one timeline item into the texts of a list row and paints them. The text methods return
 * nothing for what the item lacks, and paint() then leaves that element out without reserving room
 * for it. Painting goes from the right edge inwards with a running position, and the title and
 * subtitle get the width that remains.
 */
#include "Pages/Activity/TimelineRow.h"

#include "Activity/ModelName.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Platform/AppPaths.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPaddingX = 16;
constexpr int kSpacing = 12;
constexpr int kSymbolFrame = 22;
// The least width of the duration. Durations that fit leave the same space to their left, so the
// figures before them line up between rows with equal badges.
constexpr int kDurationFrame = 64;
constexpr qreal kSymbolPoints = 13;
constexpr qreal kDocPoints = 11;

QStringList shortModels(const QStringList &models)
{
    QStringList names;
    for (const QString &model : models)
        names.append(ModelName::shortName(model));
    return names;
}

// Draws a one-line text ending at `right`, vertically centred; returns its left edge.
int drawTrailing(QPainter &painter, int right, const QRect &rect, const QString &text, const QFont &font,
                 const QColor &color, int width = 0)
{
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    // The text may outgrow the least width but never gets less. With right at 500 and a width of
    // 64, a 40-pixel text returns 436, and an 80-pixel one returns 420.
    const int box = qMax(width, textWidth);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(right - box, rect.top(), box, rect.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    return right - box;
}
} // namespace

TimelineRow::TimelineRow(const TimelineItem &item)
    : m_item(item)
{
}

QString TimelineRow::symbol(const QString &provider)
{
    return provider == QStringLiteral("Claude Code") ? QStringLiteral("terminal") : QStringLiteral("macwindow");
}

// The folder stands in when there is no project. Parts may be empty here and are dropped at the
// end.
QString TimelineRow::subtitle() const
{
    QStringList parts{KelvoFormat::date(m_item.date, DateForm::time), m_item.account,
                      m_item.project ? m_item.project->name : AppPaths::abbreviatingHome(m_item.folder)};
    if (m_item.code && !m_item.code->models.isEmpty())
        parts.append(shortModels(m_item.code->models).join(QStringLiteral(", ")));
    // A null QString compares equal to an empty one, so this removes both kinds and no doubled
    // separator appears.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QString> TimelineRow::tokensText() const
{
    if (!m_item.code)
        return std::nullopt;
    const UsageTotals &t = m_item.code->totals;
    return InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "%1 tokens"))
        .arg(KelvoFormat::compact(t.tokens()));
}

// A code session's active time comes before the memory session's span. The span is in milliseconds
// and the formatter gets seconds, so 90500 becomes 90.5. A memory session without an end has no
// duration.
std::optional<QString> TimelineRow::durationText() const
{
    if (m_item.code)
        return KelvoFormat::duration(m_item.code->active);
    if (m_item.kelvo && m_item.kelvo->endedAt)
        return KelvoFormat::duration(m_item.kelvo->startedAt.msecsTo(*m_item.kelvo->endedAt) / 1000.0);
    return std::nullopt;
}

// The macro just marks the text for translation; paint() translates it before measuring the badge,
// so the badge fits the translated word.
QString TimelineRow::badgeText() const
{
    return m_item.synced() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Synced"))
                           : QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Not synced"));
}

KelvoTone TimelineRow::badgeTone() const
{
    return m_item.synced() ? KelvoTone::success : KelvoTone::neutral;
}

// Expects rect to be the card's slice of the row, without page margins. The selection is a plain
// rectangle, so rounding it at the card's ends is up to the caller's clip.
void TimelineRow::paint(QPainter &painter, const QRect &rect, bool selected) const
{
    painter.save();
    if (selected)
        painter.fillRect(rect, KelvoColor::hover().color());
    const QRect inner = rect.adjusted(kPaddingX, 0, -kPaddingX, 0);

    // Trailing elements, right to left.
    const QString badge = InterfaceLanguage::localized(badgeText());
    const QSize badgeSize = Badge::naturalSize(badge, {});
    // The + 1 makes the badge end flush with the inner edge, as QRect::right() is the last pixel
    // inside.
    const QRect badgeRect(QPoint(inner.right() + 1 - badgeSize.width(), inner.center().y() - badgeSize.height() / 2),
                          badgeSize);
    Badge::draw(painter, badgeRect, badge, badgeTone(), {});
    // From here on, right is the edge the next element must end at, with the spacing already taken
    // off.
    int right = badgeRect.left() - kSpacing;
    const QColor secondary = KelvoColor::textSecondary().color();
    if (const auto duration = durationText())
        right = drawTrailing(painter, right, inner, *duration, KelvoFont::caption(), secondary, kDurationFrame) - kSpacing;
    const QStringList files = m_item.files();
    if (!files.isEmpty()) {
        // The count is drawn first and the symbol to its left with a gap of 4, so the symbol moves
        // as the number gets longer.
        right = drawTrailing(painter, right, inner, QString::number(files.size()), KelvoFont::caption(), secondary);
        const qreal side = SymbolImage::side(kDocPoints);
        right -= int(side) + 4;
        SymbolImage::paint(painter, QRectF(right, inner.center().y() - side / 2, side, side), QStringLiteral("doc"),
                           kDocPoints, secondary);
        right -= kSpacing;
    }
    if (const auto tokens = tokensText()) {
        right = drawTrailing(painter, right, inner, *tokens, KelvoFont::caption(), secondary) - kSpacing;
    }

    // Leading symbol and the two lines, cut to the room left.
    const QRectF symbolBox(inner.left(), inner.top(), kSymbolFrame, inner.height());
    SymbolImage::paint(painter, symbolBox, symbol(m_item.provider), kSymbolPoints, secondary);
    // Text starts 16 + 22 + 12 = 50 pixels into the row.
    const int textLeft = inner.left() + kSymbolFrame + kSpacing;
    // In a narrow row the trailing elements can reach past the text's start; the clamp then gives
    // zero instead of a negative width.
    const int textWidth = qMax(0, right - textLeft);
    const QFontMetrics titleMetrics(KelvoFont::body());
    const QFontMetrics subtitleMetrics(KelvoFont::caption());
    // Both lines and the 2 pixels between them are centred as one block. With line heights of 18
    // and 15 the block is 35, and it starts (58 - 35) / 2 = 11 pixels down.
    const int block = titleMetrics.height() + 2 + subtitleMetrics.height();
    const int top = inner.top() + (inner.height() - block) / 2;
    painter.setFont(KelvoFont::body());
    painter.setPen(KelvoColor::textPrimary().color());
    painter.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     KelvoFormat::elidedLine(titleMetrics, m_item.title(), textWidth));
    painter.setFont(KelvoFont::caption());
    painter.setPen(KelvoColor::textTertiary().color());
    painter.drawText(QRect(textLeft, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(subtitle(), Qt::ElideRight, textWidth));
    painter.restore();
}
