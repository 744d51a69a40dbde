/*
 * Measures and paints a capsule label. Both are static functions built on the same paddings,
 * spacing and symbol size, so a view without a Badge widget gets the same result; a change to one
 * has to be matched in the other. The widget itself only passes its stored text, tone and symbol
 * to them.
 */
#include "DesignSystem/Components/Badge.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoToneColors.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kPaddingX = 7;
constexpr int kPaddingY = 2;
constexpr int kSpacing = 4;
constexpr qreal kSymbolSize = 9;
} // namespace

Badge::Badge(const QString &text, KelvoTone tone, const QString &symbol, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tone(tone)
    , m_symbol(symbol)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set once is enough, as the text has no setter.
    setAccessibleName(shownText());
    KelvoPainting::followAppearance(this);
}

QString Badge::shownText() const
{
    return m_text;
}

QSize Badge::naturalSize(const QString &shownText, const QString &symbol)
{
    const QFontMetricsF metrics(KelvoFont::metadata());
    qreal width = metrics.horizontalAdvance(shownText);
    if (!symbol.isEmpty())
        width += SymbolImage::side(kSymbolSize) + kSpacing;
    // Rounded up so that fractional text widths still fit: a text 30.2 wide without a symbol gives
    // 31 + 14 = 45.
    return {int(std::ceil(width)) + 2 * kPaddingX, int(std::ceil(metrics.height())) + 2 * kPaddingY};
}

void Badge::draw(QPainter &painter, const QRect &rect, const QString &shownText, KelvoTone tone,
                 const QString &symbol)
{
    // The painter may belong to a caller that goes on drawing, so its font, pen and hints are put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(KelvoPainting::capsule(rect), badgeFill(tone));
    const QColor foreground = toneColor(tone).color();
    qreal x = rect.left() + kPaddingX;
    if (!symbol.isEmpty()) {
        const qreal side = SymbolImage::side(kSymbolSize);
        SymbolImage::paint(painter, QRectF(x, rect.top() + (rect.height() - side) / 2, side, side), symbol,
                           foreground, SymbolImage::Weight::Semibold);
        x += side + kSpacing;
    }
    painter.setFont(KelvoFont::metadata());
    painter.setPen(foreground);
    // QRect::right() is one less than the true edge, hence the + 1. The text may run into the
    // right padding, which leaves room for rounding.
    painter.drawText(QRectF(x, rect.top(), rect.right() + 1 - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownText);
    painter.restore();
}

QSize Badge::sizeHint() const
{
    return naturalSize(shownText(), m_symbol);
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, rect(), shownText(), m_tone, m_symbol);
}
