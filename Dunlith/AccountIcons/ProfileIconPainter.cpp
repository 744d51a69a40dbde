/*
 * Paints an account icon in memory and encodes it as PNG. image() builds one rounded tile path
 * from the pixel size and uses it three times: shadow() blurs a black copy of it, then the tile is
 * filled with the account's colour and with a gradient derived from that colour. The glyph
 * callback, if there is one, paints last, on top of the tile. png() adds the encoding and turns a
 * null image into no value. Measures are fractions of the pixel size, so the layout scales with
 * it.
 */
#include "AccountIcons/ProfileIconPainter.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Moves red, green and blue the given fraction of the way to the other colour and keeps the alpha
// of the base. Blue (0, 122, 255) blended 0.35 towards white gives about (89, 169, 255).
QColor blend(const QColor &base, const QColor &towards, qreal fraction)
{
    return QColor::fromRgbF(float(base.redF() + (towards.redF() - base.redF()) * fraction),
                            float(base.greenF() + (towards.greenF() - base.greenF()) * fraction),
                            float(base.blueF() + (towards.blueF() - base.blueF()) * fraction),
                            float(base.alphaF()));
}

// One pass of a box blur over the alpha channel, along rows or along columns.
enum class Direction { horizontal, vertical };

void boxBlurAlpha(QImage &image, int radius, Direction direction)
{
    const bool horizontal = direction == Direction::horizontal;
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // The line's alphas are copied first, because the loop below overwrites pixels whose old
    // values the window still has to add or subtract.
    QList<int> alphas(length);
    for (int line = 0; line < lines; ++line) {
        // Maps a position along the line to a pixel, so one loop serves rows and columns. The cast
        // to QRgb needs an image with 32 bits per pixel.
        auto pixel = [&](int i) -> QRgb & {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return reinterpret_cast<QRgb *>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            alphas[i] = qAlpha(pixel(i));
        // Pixels beyond the edge count as transparent.
        int sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += alphas[i];
        // The sum covers i - radius to i + radius; each step drops one alpha and takes in the
        // next, so the work per pixel does not grow with the radius. With radius 1 and alphas 0,
        // 77, 77 the results are 25, 51 and 51.
        for (int i = 0; i < length; ++i) {
            const int alpha = sum / (2 * radius + 1);
            // The pixel's colour is replaced by black and only its alpha lives on, so the blur
            // suits black shapes only.
            pixel(i) = qPremultiply(qRgba(0, 0, 0, alpha));
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0)
                sum -= alphas[out];
            if (in < length)
                sum += alphas[in];
        }
    }
}

// The tile's shadow: the tile in black at 30 %, blurred and moved down.
QImage shadow(const QPainterPath &tile, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, 0.012 * pixels);
    painter.fillPath(tile, QColor(0, 0, 0, 77));
    painter.end();
    // Three box passes come close to a Gaussian of the blur radius.
    const int radius = int(std::lround(0.025 * pixels / 2));
    // A size of 32 gives 0.4, so radius 0 and a shadow with sharp edges; 64 gives 0.8, so 1; 1024
    // gives 12.8, so 13.
    if (radius > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurAlpha(image, radius, Direction::horizontal);
            boxBlurAlpha(image, radius, Direction::vertical);
        }
    }
    return image;
}

} // namespace

ProfileIconPainter::ProfileIconPainter(GlyphPainter glyph)
    : m_glyph(std::move(glyph))
{
}

QColor ProfileIconPainter::color(ProfileColor color)
{
    switch (color) {
    case ProfileColor::orange: return QColor(0xFF, 0x95, 0x00);
    case ProfileColor::red: return QColor(0xFF, 0x3B, 0x30);
    case ProfileColor::pink: return QColor(0xFF, 0x2D, 0x55);
    case ProfileColor::purple: return QColor(0xAF, 0x52, 0xDE);
    case ProfileColor::indigo: return QColor(0x58, 0x56, 0xD6);
    case ProfileColor::blue: return QColor(0x00, 0x7A, 0xFF);
    case ProfileColor::teal: return QColor(0x30, 0xB0, 0xC7);
    case ProfileColor::green: return QColor(0x28, 0xCD, 0x41);
    case ProfileColor::yellow: return QColor(0xFF, 0xCC, 0x00);
    case ProfileColor::graphite: return QColor(0x8E, 0x8E, 0x93);
    }
    // Reached only by a value outside the enumeration, which gets the graphite grey.
    return QColor(0x8E, 0x8E, 0x93);
}

QImage ProfileIconPainter::image(ProfileColor profileColor, const QString &symbol, int pixels) const
{
    if (pixels <= 0)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its memory could not be allocated.
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised pixels, so it is cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);

    const qreal p = pixels;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.1 * p, 0.1 * p, 0.8 * p, 0.8 * p), 0.18 * p, 0.18 * p);
    const QColor base = color(profileColor);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, shadow(tile, pixels));
    painter.fillPath(tile, base);
    // The gradient runs from the tile's top edge to its bottom edge, not over the whole image, so
    // both end colours are reached exactly at the edges.
    QLinearGradient sheen(0, 0.1 * p, 0, 0.9 * p);
    sheen.setColorAt(0, blend(base, Qt::white, 0.35));
    sheen.setColorAt(1, blend(base, Qt::black, 0.15));
    painter.fillPath(tile, sheen);
    // Calling an empty std::function would throw, so a painter without a glyph callback skips this
    // step.
    if (m_glyph)
        m_glyph(painter, QRectF(0, 0, p, p), symbol, 0.36 * p, Qt::white);
    painter.end();
    return image;
}

std::optional<QByteArray> ProfileIconPainter::png(ProfileColor color, const QString &symbol, int pixels) const
{
    const QImage icon = image(color, symbol, pixels);
    if (icon.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}
