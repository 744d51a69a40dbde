#pragma once

#include "Accounts/ProfileIconRenderer.h"

#include <QColor>
#include <QImage>

#include <functional>

class QPainter;
class QRectF;

// Draws account icons with QPainter: a rounded tile in the account's colour with a drop
// shadow and a light-to-dark sheen, and the account's symbol in white on it.
class ProfileIconPainter : public ProfileIconRenderer
{
public:
    // Draws a symbol in one colour at a point size, centred on the box; draws nothing
    // for a name it does not know. The application passes the interface's symbol images.
    using GlyphPainter = std::function<void(QPainter &painter, const QRectF &box, const QString &symbol,
                                            qreal pointSize, const QColor &color)>;

    // Without a glyph painter the icon is the bare tile.
    explicit ProfileIconPainter(GlyphPainter glyph = {});

    std::optional<QByteArray> png(ProfileColor color, const QString &symbol, int pixels) const override;
    // The icon as an image, P × P pixels, transparent around the tile; a null image
    // when it cannot be drawn.
    QImage image(ProfileColor color, const QString &symbol, int pixels) const;

    // The colour of each account colour.
    static QColor color(ProfileColor color);

private:
    GlyphPainter m_glyph;
};
