#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The interface's symbol images, drawn from the icon table (resources/icons/symbols.txt)
// compiled into the program. A symbol is drawn like a glyph of the system font: a point size
// and a weight, in one colour. Weights thicken the icon's strokes.
class SymbolImage
{
public:
    SymbolImage() = delete;

    enum class Weight { Light, Regular, Medium, Semibold, Bold };

    // Every name the table maps, sorted.
    static QStringList names();
    static bool exists(const QString &name);
    // ":/symbols/<name>.svg"; the icon set's licence is ":/symbols/LICENSE".
    static QString resourcePath(const QString &name);

    // The square a symbol of that point size takes in a layout.
    static qreal side(qreal pointSize);

    // Draws the symbol centred in box, as large as box's smaller side allows. An unknown name
    // draws nothing.
    static void paint(QPainter &painter, const QRectF &box, const QString &name,
                      const QColor &color, Weight weight = Weight::Regular);
    // Draws the symbol at its size for pointSize, centred on box.
    static void paint(QPainter &painter, const QRectF &box, const QString &name,
                      qreal pointSize, const QColor &color, Weight weight = Weight::Regular);
};
