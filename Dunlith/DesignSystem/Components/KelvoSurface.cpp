/*
 * A rounded, bordered container that insets its content through its layout. The fill is kept as a
 * pointer and turned into a colour at each paint, so the token passed in must outlive the widget.
 */
#include "DesignSystem/Components/KelvoSurface.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QPainter>
#include <QVBoxLayout>

KelvoSurface::KelvoSurface(qreal radius, const KelvoColor &fill, std::optional<int> padding,
                           QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(&fill)
    , m_layout(new QVBoxLayout(this))
{
    const int inset = padding.value_or(0);
    m_layout->setContentsMargins(inset, inset, inset, inset);
    m_layout->setSpacing(0);
    KelvoPainting::followAppearance(this);
}

void KelvoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KelvoPainting::fillShape(painter, rect(), m_radius, m_fill->color(),
                             KelvoColor::borderSecondary().color());
}

KelvoSurface *kelvoSurface(QWidget *content, qreal radius, const KelvoColor &fill,
                           std::optional<int> padding)
{
    // Made without a parent, so the caller must place or delete it; addWidget() makes content its
    // child.
    auto *surface = new KelvoSurface(radius, fill, padding);
    surface->contentLayout()->addWidget(content);
    return surface;
}
