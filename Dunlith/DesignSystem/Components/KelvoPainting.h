#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;

// Drawing helpers shared by the components.
class KelvoPainting
{
public:
    KelvoPainting() = delete;

    // A rounded rectangle with continuous corners: each corner's curve starts a little before a
    // circular arc would and eases into the straight edge, so no kink shows where they meet.
    static QPainterPath continuousRect(const QRectF &rect, qreal radius);
    // A capsule: continuous corners of half the smaller side.
    static QPainterPath capsule(const QRectF &rect);

    // Fills the shape and, when border is valid, strokes a line of borderWidth laid inside the
    // shape's edge (the outer size stays that of rect).
    static void fillShape(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
                          const QColor &border = {}, qreal borderWidth = 1.0);

    // The mark of the control that has the keyboard focus: a ring of the accent, 2 wide, laid
    // inside the shape's edge.
    static void focusRing(QPainter &painter, const QRectF &rect, qreal radius);
    // The ring round the whole widget while it has the keyboard focus, for a widget that
    // draws nothing else itself (its children draw the rest); call from its paint event.
    static void focusRing(QWidget *widget, qreal radius);

    // a at t = 0, b at t = 1, straight in between (alpha included).
    static QColor mix(const QColor &a, const QColor &b, qreal t);

    // Repaints widget whenever the application's appearance changes, after running refresh
    // (for widgets that hold resolved colours, such as a palette) when one is given. The
    // connection lives as long as the widget.
    static void followAppearance(QWidget *widget, std::function<void()> refresh = {});
};
