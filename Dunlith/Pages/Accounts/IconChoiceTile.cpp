/*
 * Paints one selectable symbol on a rounded tile whose fill, border and symbol colour all follow
 * the selection. The constructor fixes the size and gives the tile its spoken name, since the
 * symbol has no text of its own.
 */
#include "Pages/Accounts/IconChoiceTile.h"

#include "Pages/Accounts/ProfileSymbols.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

IconChoiceTile::IconChoiceTile(const QString &symbol, QWidget *parent)
    : SelectableButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and shows the ring; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(ProfileSymbols::label(symbol));
    KelvoPainting::followAppearance(this);
}

void IconChoiceTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read once, so that fill, border and symbol agree within a repaint.
    const bool selected = isSelected();
    KelvoPainting::fillShape(painter, rect(), 6,
                             selected ? KelvoColor::accentSubtle().color() : KelvoColor::surface().color(),
                             selected ? KelvoColor::accent().color() : KelvoColor::borderSecondary().color());
    SymbolImage::paint(painter, QRectF(rect()), m_symbol, 13,
                       selected ? KelvoColor::textPrimary().color() : KelvoColor::textSecondary().color());
    // Drawn last, over the tile, with the tile's own corner radius of 6.
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), 6);
}
