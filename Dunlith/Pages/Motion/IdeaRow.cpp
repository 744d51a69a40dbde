/*
 * Paints a proposed video as a selectable box whose height depends on its width, because the pitch
 * wraps. pitchBox() is the shared source of geometry: heightForWidth() derives the row's height
 * from it and paintEvent() draws the pitch into it, so measured and painted text stay in step. The
 * size hints are that same height worked out for two fixed widths.
 */
#include "Pages/Motion/IdeaRow.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/StudioText.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int padding = 12;
constexpr int gap = 4;
// Used for both measuring and drawing the pitch; different flags would wrap the text differently
// and could cut off its last line.
constexpr int pitchFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

IdeaRow::IdeaRow(const MotionAnalysis::Idea &idea, QWidget *parent)
    : SelectableButton(parent)
    , m_idea(idea)
    , m_badge(StudioText::ideaBadge(idea.durationSeconds, idea.format))
{
    setText(idea.title);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    KelvoPainting::followAppearance(this);
}

QFont IdeaRow::titleFont() const
{
    QFont font = KelvoFont::body();
    font.setWeight(QFont::DemiBold);
    return font;
}

// Places the pitch under the taller of title and badge. For a width of 320, a title 17 high and a
// badge 18 high, the box is 320 - 24 = 296 wide and starts at 12 + 18 + 4 = 34.
QRect IdeaRow::pitchBox(int width) const
{
    const QFontMetrics metrics(KelvoFont::caption());
    // Keeps the width positive for a very narrow row: at 20 the subtraction gives -4, and 1 is
    // used.
    const int textWidth = std::max(1, width - 2 * padding);
    const int top = padding + std::max(QFontMetrics(titleFont()).height(), Badge::naturalSize(m_badge, {}).height()) + gap;
    // The height of 100000 is just a bound large enough for the wrapped text to take what it
    // needs. An empty pitch takes no height.
    const int height = m_idea.pitch.isEmpty() ? 0 : metrics.boundingRect(QRect(0, 0, textWidth, 100000), pitchFlags, m_idea.pitch).height();
    return QRect(padding, top, textWidth, height);
}

QSize IdeaRow::sizeHint() const
{
    return {320, heightForWidth(320)};
}

QSize IdeaRow::minimumSizeHint() const
{
    return {160, heightForWidth(160)};
}

int IdeaRow::heightForWidth(int width) const
{
    // QRect::bottom() is top + height - 1, hence the added 1. A box starting at 34 and 26 high has
    // its bottom at 59, so the row is 59 + 1 + 12 = 72 high.
    return pitchBox(width).bottom() + 1 + padding;
}

void IdeaRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    KelvoPainting::fillShape(painter, QRectF(rect()), 10,
                             (selected ? KelvoColor::accentSubtle() : KelvoColor::background()).color(),
                             (selected ? KelvoColor::accent() : KelvoColor::borderSecondary()).color());
    const QSize badge = Badge::naturalSize(m_badge, {});
    const QRect badgeRect(width() - padding - badge.width(), padding, badge.width(), badge.height());
    Badge::draw(painter, badgeRect, m_badge, selected ? KelvoTone::accent : KelvoTone::neutral, {});
    painter.setFont(titleFont());
    painter.setPen(KelvoColor::textPrimary().color());
    const QFontMetrics titleMetrics(titleFont());
    // The title gives way to the badge and stops 8 before it. At a width of 320 with a badge 70
    // wide, the badge starts at 238 and the title gets 238 - 12 - 8 = 218; a longer title is
    // elided.
    const QRect titleRect(padding, padding, badgeRect.left() - padding - 8, std::max(titleMetrics.height(), badge.height()));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_idea.title, Qt::ElideRight, titleRect.width()));
    painter.setFont(KelvoFont::caption());
    painter.setPen(KelvoColor::textSecondary().color());
    painter.drawText(pitchBox(width()), pitchFlags, m_idea.pitch);
    if (hasFocus())
        KelvoPainting::focusRing(painter, QRectF(rect()), 10);
}
