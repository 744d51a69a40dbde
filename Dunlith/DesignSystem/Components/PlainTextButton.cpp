/*
 * Draws a button as nothing but its text, in the colour that shownColor() picks from the checked
 * state. The size hint and the painting both use m_font, not the widget's own font, so the fixed
 * size fits what is drawn.
 */
#include "DesignSystem/Components/PlainTextButton.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/OuterFocusRing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PlainTextButton::PlainTextButton(const QString &text, const QFont &font, const KelvoColor &color,
                                 const KelvoColor &checkedColor, QWidget *parent)
    : SelectableButton(parent)
    , m_font(font)
    , m_color(&color)
    , m_checkedColor(&checkedColor)
{
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

const KelvoColor &PlainTextButton::shownColor() const
{
    return isChecked() ? *m_checkedColor : *m_color;
}

void PlainTextButton::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void PlainTextButton::setRingOutside(QMargins room)
{
    // Only the first call counts: a second one would lay another ring over the first, so its room
    // is ignored.
    if (!m_ringInside)
        return;
    m_ringInside = false;
    OuterFocusRing::follow(this, room, 6);
}

QSize PlainTextButton::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    const QMargins margins = contentsMargins();
    // Rounded up so that no fraction of a glyph is cut: a text 41.2 wide asks for 42 plus the side
    // margins.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + margins.left() + margins.right(),
            int(std::ceil(metrics.height())) + margins.top() + margins.bottom()};
}

void PlainTextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(shownColor().color());
    painter.drawText(contentsRect(), Qt::AlignCenter, text());
    if (m_ringInside && hasFocus())
        KelvoPainting::focusRing(painter, QRectF(rect()), 6);
}
