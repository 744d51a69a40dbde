#include "DesignSystem/Components/SymbolTile.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

SymbolTile::SymbolTile(const QString &symbol, int side, qreal radius, qreal pointSize, QWidget *parent)
    : SymbolTile(symbol, side, radius, pointSize, KelvoColor::accent(), KelvoColor::accentSubtle(), parent)
{
}

SymbolTile::SymbolTile(const QString &symbol, int side, qreal radius, qreal pointSize, const KelvoColor &color,
                       const KelvoColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_side(side)
    , m_radius(radius)
    , m_pointSize(pointSize)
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
    painter.fillPath(KelvoPainting::continuousRect(rect(), m_radius), m_fill->color());
    SymbolImage::paint(painter, rect(), m_symbol, m_pointSize, m_color->color());
}
