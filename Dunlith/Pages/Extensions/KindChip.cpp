/*
 * Draws a selectable capsule that holds a title and a count. One text built from both feeds the
 * accessible name, the size hint and the painting, so a new count has to refresh all three. The
 * selected state comes from the base class and changes colours and fill, not the size.
 */
#include "Pages/Extensions/KindChip.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

KindChip::KindChip(const QString &title, QWidget *parent)
    : SelectableButton(parent)
    , m_title(title)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(shownText());
    KelvoPainting::followAppearance(this);
}

void KindChip::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    setAccessibleName(shownText());
    // The fixed size policy makes the size hint the real size, so the layout must ask for it again
    // when the text grows, as from 9 to 10.
    updateGeometry();
    update();
}

QString KindChip::shownText() const
{
    return m_title + u' ' + QString::number(m_count);
}

QSize KindChip::sizeHint() const
{
    const QFontMetricsF metrics(KelvoFont::caption());
    // Adds 8 at each side and 4 above and below: text 41.3 wide and 14.2 high gives 42 + 16 = 58
    // by 15 + 8 = 23.
    return {int(std::ceil(metrics.horizontalAdvance(shownText()))) + 16, int(std::ceil(metrics.height())) + 8};
}

void KindChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect());
    const bool selected = isSelected();
    // Half a point inwards, so that the outline, 1 wide and centred on its path, isn't cut at the
    // widget's edge.
    const QPainterPath capsule = KelvoPainting::capsule(shape.adjusted(0.5, 0.5, -0.5, -0.5));
    if (selected)
        painter.fillPath(capsule, KelvoColor::elevated().color());
    painter.setPen(QPen(selected ? KelvoColor::borderPrimary().color() : KelvoColor::borderSecondary().color(), 1));
    painter.drawPath(capsule);
    painter.setFont(KelvoFont::caption());
    painter.setPen(selected ? KelvoColor::textPrimary().color() : KelvoColor::textSecondary().color());
    painter.drawText(shape, Qt::AlignCenter, shownText());
    if (hasFocus())
        KelvoPainting::focusRing(painter, shape, shape.height() / 2);
}
