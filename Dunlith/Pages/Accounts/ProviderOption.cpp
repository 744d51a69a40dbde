/*
 * Paints one provider choice as a row: symbol, title over subtitle, and a checkmark while
 * selected. The text is drawn by hand, so the size hint and the painting must use the same fonts
 * and spacing for the lines to fit. Selection, focus and enabled state are read at each repaint,
 * and the spoken title and description mirror the painted text.
 */
#include "Pages/Accounts/ProviderOption.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kHorizontal = 12;
constexpr int kVertical = 8;
constexpr int kSymbolFrame = 20;
constexpr qreal kRadius = 10;

// Shared by measuring and painting, so the height reserved matches the title drawn.
QFont titleFont()
{
    QFont font = KelvoFont::body();
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace

ProviderOption::ProviderOption(const QString &symbol, const QString &title, const QString &subtitle, QWidget *parent)
    : SelectableButton(parent)
    , m_symbol(symbol)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and shows the ring; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    KelvoPainting::followAppearance(this);
}

void ProviderOption::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    // The spoken description is a separate copy and has to change with the painted one. The height
    // depends on the fonts alone, so a repaint is enough.
    setAccessibleDescription(subtitle);
    update();
}

QSize ProviderOption::sizeHint() const
{
    // Two text lines with a gap of 1 between them: line heights of 17 and 13 give 31, and 47 with
    // the padding.
    const int height = QFontMetrics(titleFont()).height() + 1 + QFontMetrics(KelvoFont::caption()).height();
    return {320, height + 2 * kVertical};
}

void ProviderOption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it fades the whole row.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const bool selected = isSelected();
    KelvoPainting::fillShape(painter, rect(), kRadius,
                             selected ? KelvoColor::accentSubtle().color(0.6) : KelvoColor::surface().color(),
                             selected ? KelvoColor::accent().color(0.6) : KelvoColor::borderSecondary().color());
    const QColor symbolColor = selected ? KelvoColor::accent().color() : KelvoColor::textSecondary().color();
    SymbolImage::paint(painter, QRectF(kHorizontal, 0, kSymbolFrame, height()), m_symbol, 14, symbolColor);

    const int left = kHorizontal + kSymbolFrame + 12;
    // A selected row gives up 32 more for the checkmark and its gap. At width 320 the text runs
    // from 44 to 308, or to 276 when selected, and is elided beyond that.
    const int right = width() - kHorizontal - (selected ? kSymbolFrame + 12 : 0);
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics captionMetrics(KelvoFont::caption());
    const int block = titleMetrics.height() + 1 + captionMetrics.height();
    // Centres both lines as one block; at the hinted height this equals the vertical padding of 8.
    const int top = (height() - block) / 2;
    painter.setFont(titleFont());
    painter.setPen(KelvoColor::textPrimary().color());
    painter.drawText(QRect(left, top, right - left, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, right - left));
    painter.setFont(KelvoFont::caption());
    painter.setPen(KelvoColor::textTertiary().color());
    painter.drawText(QRect(left, top + titleMetrics.height() + 1, right - left, captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, captionMetrics.elidedText(m_subtitle, Qt::ElideRight, right - left));
    if (selected)
        SymbolImage::paint(painter, QRectF(width() - kHorizontal - kSymbolFrame, 0, kSymbolFrame, height()),
                           u"checkmark"_symbol, 13, KelvoColor::accent().color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), kRadius);
}
