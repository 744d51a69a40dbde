#include "Pages/Accounts/IconChoiceTile.h"

#include "Pages/Accounts/ProfileSymbols.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

IconChoiceTile::IconChoiceTile(const QString &symbol, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(ProfileSymbols::label(symbol));
    KelvoPainting::followAppearance(this);
}

void IconChoiceTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void IconChoiceTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), 6,
                             m_selected ? KelvoColor::accentSubtle().color() : KelvoColor::surface().color(),
                             m_selected ? KelvoColor::accent().color() : KelvoColor::borderSecondary().color());
    SymbolImage::paint(painter, QRectF(rect()), m_symbol, 13,
                       m_selected ? KelvoColor::textPrimary().color() : KelvoColor::textSecondary().color());
}
