/*
 * Shows a named symbol at a fixed size, handing the drawing to SymbolImage on each paint. The
 * setters only store a value and schedule a repaint, since the size depends on the point size
 * alone.
 */
#include "DesignSystem/Components/SymbolView.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString &name, qreal pointSize, SymbolImage::Weight weight,
                       const KelvoColor &color, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_pointSize(pointSize)
    , m_weight(weight)
    , m_color(&color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    KelvoPainting::followAppearance(this);
}

void SymbolView::setSymbol(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void SymbolView::setColor(const KelvoColor &color)
{
    // Only the address is kept, so the token must outlive the view.
    m_color = &color;
    update();
}

QSize SymbolView::sizeHint() const
{
    // Rounded up to whole pixels: a side of 18.2 gives 19, so the symbol is not squeezed.
    const int side = int(std::ceil(SymbolImage::side(m_pointSize)));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SymbolImage::paint(painter, rect(), m_name, m_pointSize, m_color->color(), m_weight);
}
