/*
 * Paints a rounded fill and then a symbol over it in a widget of fixed square size. Both colours
 * are resolved on each paint.
 */
#include "Pages/Extensions/SymbolTile.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

// The colours are kept by address, so the objects passed must outlive the tile; a temporary would
// leave it painting from freed memory.
SymbolTile::SymbolTile(const QString &symbol, int side, qreal symbolSize, const KelvoColor &color,
                       const KelvoColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_side(side)
    , m_symbolSize(symbolSize)
    , m_color(&color)
    , m_fill(&fill)
{
    setFixedSize(side, side);
    KelvoPainting::followAppearance(this);
}

void SymbolTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A side of 40 or more gets radius 10, so a tile of 28 gets 6.
    const qreal radius = m_side >= 40 ? 10 : 6;
    KelvoPainting::fillShape(painter, QRectF(rect()), radius, m_fill->color());
    SymbolImage::paint(painter, QRectF(rect()), m_symbol, m_symbolSize, m_color->color());
}
