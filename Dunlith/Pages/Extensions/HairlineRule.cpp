/*
 * Paints a line that is 1 point thick: the constructor fixes the thickness and leaves the length
 * to the layout, and painting fills the whole widget with the border colour.
 */
#include "Pages/Extensions/HairlineRule.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

HairlineRule::HairlineRule(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    KelvoPainting::followAppearance(this);
}

void HairlineRule::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::borderSecondary().color());
}
