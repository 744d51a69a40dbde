/*
 * Builds the rounded shapes, fills and outlines them, blends colours and ties repaints to the
 * application's appearance. Both focus rings go through fillShape(), which draws the path
 * continuousRect() makes and leaves the painter's state as it found it.
 */
#include "DesignSystem/Components/KelvoPainting.h"

#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include <QPainter>
#include <QWidget>

#include <utility>

QPainterPath KelvoPainting::continuousRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    // The curve takes 1.28 radii of each edge; its control points sit near the corner.
    constexpr qreal reach = 1.28;
    constexpr qreal pull = 0.35;
    // The cap keeps two curves on one side from overlapping: on a 100 by 40 rect a radius of 30
    // becomes 15.625, whose reach of 20 is exactly half the height. A negative radius becomes 0
    // and gives a plain rectangle.
    const qreal r = qBound<qreal>(0, radius, qMin(rect.width(), rect.height()) / (2 * reach));
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal e = r * reach;
    const qreal c = r * pull;
    const qreal l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
    path.moveTo(l + e, t);
    path.lineTo(rr - e, t);
    path.cubicTo(rr - c, t, rr, t + c, rr, t + e);
    path.lineTo(rr, b - e);
    path.cubicTo(rr, b - c, rr - c, b, rr - e, b);
    path.lineTo(l + e, b);
    path.cubicTo(l + c, b, l, b - c, l, b - e);
    path.lineTo(l, t + e);
    path.cubicTo(l, t + c, l + c, t, l + e, t);
    path.closeSubpath();
    return path;
}

QPainterPath KelvoPainting::capsule(const QRectF &rect)
{
    QPainterPath path;
    // Uses circular arcs because continuousRect() caps the radius short of half the side: for a
    // height of 24 it would allow 9.375, not 12.
    const qreal r = qMin(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

void KelvoPainting::fillShape(QPainter &painter, const QRectF &rect, qreal radius,
                              const QColor &fill, const QColor &border, qreal borderWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (fill.isValid() && fill.alpha() > 0)
        painter.fillPath(continuousRect(rect, radius), fill);
    if (border.isValid() && border.alpha() > 0) {
        // A stroke is centred on its path, so the path moves in by half the width. A border of 2
        // on radius 6 follows a path 1 further in with radius 5, and its outer edge lands on rect.
        const qreal inset = borderWidth / 2;
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset));
    }
    painter.restore();
}

void KelvoPainting::focusRing(QPainter &painter, const QRectF &rect, qreal radius)
{
    fillShape(painter, rect, radius, {}, KelvoColor::accent().color(0.7), 2);
}

void KelvoPainting::focusRing(QWidget *widget, qreal radius)
{
    if (!widget->hasFocus())
        return;
    // Opens its own painter, and a widget takes one at a time, so a caller's painter on the same
    // widget must have ended first.
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    focusRing(painter, widget->rect(), radius);
}

QColor KelvoPainting::mix(const QColor &a, const QColor &b, qreal t)
{
    // Values of t outside 0 to 1 give the nearer end unchanged.
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    // A fully transparent end takes the other end's hue, so a fade from clear does not pass
    // through black.
    const QColor from = a.alpha() == 0 ? QColor(b.red(), b.green(), b.blue(), 0) : a;
    const QColor to = b.alpha() == 0 ? QColor(a.red(), a.green(), a.blue(), 0) : b;
    auto blend = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()),
                            blend(from.blueF(), to.blueF()), blend(from.alphaF(), to.alphaF()));
}

void KelvoPainting::followAppearance(QWidget *widget, std::function<void()> refresh)
{
    AppAppearance *appearance = AppAppearance::instance();
    if (!appearance)
        return;
    // With widget as the context, the connection goes when the widget does, so the captured
    // pointer is not used afterwards. Each call adds another connection, and refresh runs before
    // the repaint so that the new colours are the ones painted.
    QObject::connect(appearance, &AppAppearance::appearanceChanged, widget,
                     [widget, refresh = std::move(refresh)] {
                         if (refresh)
                             refresh();
                         widget->update();
                     });
}

