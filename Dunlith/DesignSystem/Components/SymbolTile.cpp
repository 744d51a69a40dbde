/*
 * Paints a symbol centred on a rounded, filled square of fixed side, reading both colours from
 * their tokens at each paint.
 */
#include "DesignSystem/Components/SymbolTile.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

SymbolTile::SymbolTile(const QString &symbol, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_look(look)
{
    // Null colours take the accent defaults here, because paintEvent() dereferences both pointers
    // unchecked. The tokens are held by address, so they must outlive the tile.
    if (!m_look.color)
        m_look.color = &KelvoColor::accent();
    if (!m_look.fill)
        m_look.fill = &KelvoColor::accentSubtle();
    setFixedSize(m_look.side, m_look.side);
    KelvoPainting::followAppearance(this);
}

void SymbolTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KelvoPainting::fillShape(painter, rect(), m_look.radius, m_look.fill->color());
    SymbolImage::paint(painter, rect(), m_symbol, m_look.pointSize, m_look.color->color(), m_look.weight);
}
