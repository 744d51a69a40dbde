/*
 * Paints a selectable, pill-shaped button for one reliability grade. Its selected state, kept by
 * the base class, picks the fill, outline and text colours, and the fixed size policy holds it to
 * the size its title needs.
 */
#include "Pages/Memory/ReliabilityChip.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QFontMetrics>
#include <QPainter>

ReliabilityChip::ReliabilityChip(Reliability grade, QWidget *parent) : SelectableButton(parent), m_grade(grade)
{
    setCursor(Qt::PointingHandCursor);
    setText(title(grade));
    setAccessibleName(title(grade));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

QSize ReliabilityChip::sizeHint() const
{
    const QFontMetrics metrics(KelvoFont::caption());
    // Leaves 7 on each side of the text and 3 above and below, since the text is drawn centred.
    return {metrics.horizontalAdvance(text()) + 14, metrics.height() + 6};
}

void ReliabilityChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isSelected();
    // The half-pixel inset keeps an outline along the edge inside the widget and on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    KelvoPainting::fillShape(painter, box, box.height() / 2,
                             chosen ? KelvoColor::accentSubtle().color() : KelvoColor::surface().color(),
                             chosen ? KelvoColor::accent().color(0.6) : KelvoColor::borderSecondary().color());
    if (hasFocus())
        KelvoPainting::focusRing(painter, box, box.height() / 2);
    painter.setFont(KelvoFont::caption());
    painter.setPen(chosen ? KelvoColor::textPrimary().color() : KelvoColor::textTertiary().color());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
