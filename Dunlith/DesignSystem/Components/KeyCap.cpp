/*
 * A small fixed-size widget that measures and paints one text in the same font, so the outline
 * fits the text it was sized for.
 */
#include "DesignSystem/Components/KeyCap.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kPaddingX = 5;
constexpr int kPaddingY = 1;
} // namespace

KeyCap::KeyCap(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    // Fixed both ways, so a layout keeps the cap at sizeHint() instead of stretching the outline.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

QSize KeyCap::sizeHint() const
{
    const QFontMetricsF metrics(KelvoFont::metadata());
    // Rounded up so no fraction is cut off: a text 20.4 wide gives 21 + 10 = 31.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * kPaddingX,
            int(std::ceil(metrics.height())) + 2 * kPaddingY};
}

void KeyCap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KelvoPainting::fillShape(painter, rect(), 4, {}, KelvoColor::borderPrimary().color());
    painter.setFont(KelvoFont::metadata());
    painter.setPen(KelvoColor::textTertiary().color());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
