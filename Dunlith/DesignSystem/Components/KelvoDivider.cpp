/*
 * Draws a line by fixing the widget's thickness at 1 and filling its whole rectangle, while the
 * layout sets the length.
 */
#include "DesignSystem/Components/KelvoDivider.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>

KelvoDivider::KelvoDivider(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    KelvoPainting::followAppearance(this);
}

QSize KelvoDivider::sizeHint() const
{
    // The length of 1 is just a starting wish, which the Expanding policy lets the layout stretch.
    return {1, 1};
}

void KelvoDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::borderSecondary().color());
}
