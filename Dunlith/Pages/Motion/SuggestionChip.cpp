/*
 * Draws a chip whose height depends on its width. textBox() is the one place that wraps and limits
 * the title: heightForWidth() takes the height from it and paintEvent() draws into it, so the
 * measured and painted text agree. The star's room comes from leading(), which the size hints use
 * too.
 */
#include "Pages/Motion/SuggestionChip.h"

#include "DesignSystem/Components/ButtonTitle.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int padX = 10;
constexpr int padY = 5;
constexpr int starPoints = 8;
constexpr int gap = 4;
constexpr int maxLines = 2;
constexpr int radius = 6;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

SuggestionChip::SuggestionChip(const QString &title, bool recommended, QWidget *parent)
    : SelectableButton(parent)
    , m_recommended(recommended)
{
    ButtonTitle::set(this, title);
    setCursor(Qt::PointingHandCursor);
    setFont(KelvoFont::bodySmall());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    KelvoPainting::followAppearance(this);
}

// Room before the title: the star's side plus the gap, or nothing when not recommended.
int SuggestionChip::leading() const
{
    return m_recommended ? int(SymbolImage::side(starPoints)) + gap : 0;
}

// Where the title goes in a chip of this width: wrapped, at most two lines high.
QRect SuggestionChip::textBox(int width) const
{
    const QFontMetrics metrics(font());
    // An unstarred chip 120 wide leaves 120 - 2 * 10 - 0 = 100 for text. At least 1 keeps the
    // width valid in very narrow chips.
    const int textWidth = std::max(1, width - 2 * padX - leading());
    const QRect needed = metrics.boundingRect(QRect(0, 0, textWidth, 10000), textFlags, text());
    // The measuring height of 10000 lets every line count first; a title needing three lines is
    // then held to two.
    const int height = std::min(needed.height(), metrics.lineSpacing() * maxLines);
    // Never lower than one line, so an empty title still gives a chip of normal height.
    return QRect(padX + leading(), padY, textWidth, std::max(height, metrics.height()));
}

QSize SuggestionChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The hint is for one unwrapped line. An unstarred title 90 wide asks for 20 + 0 + 90 + 1 =
    // 111, which leaves textBox() 91, one pixel more than the title needs.
    const int width = 2 * padX + leading() + metrics.horizontalAdvance(text()) + 1;
    return {width, metrics.height() + 2 * padY};
}

QSize SuggestionChip::minimumSizeHint() const
{
    // Space for about four characters: a layout may shrink the chip this far, and the title wraps.
    return {2 * padX + leading() + QFontMetrics(font()).averageCharWidth() * 4, sizeHint().height()};
}

int SuggestionChip::heightForWidth(int width) const
{
    return textBox(width).height() + 2 * padY;
}

void SuggestionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    KelvoPainting::fillShape(painter, QRectF(rect()), radius,
                             (selected ? KelvoColor::accentSubtle() : KelvoColor::background()).color(),
                             (selected ? KelvoColor::accent() : KelvoColor::borderSecondary()).color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, QRectF(rect()), radius);
    const QRect box = textBox(width());
    if (m_recommended) {
        const qreal side = SymbolImage::side(starPoints);
        const QFontMetrics metrics(font());
        // Centred on the first line, not on the chip, so the star stays beside the start of a
        // two-line title.
        const QRectF star(padX, box.top() + (metrics.height() - side) / 2, side, side);
        SymbolImage::paint(painter, star, QStringLiteral("star.fill"), starPoints, KelvoColor::warning().color());
    }
    painter.setPen((selected ? KelvoColor::textPrimary() : KelvoColor::textSecondary()).color());
    painter.setFont(font());
    // Lines past the second lie outside the box and are cut off without an ellipsis.
    painter.setClipRect(box);
    painter.drawText(box, textFlags, text());
}
