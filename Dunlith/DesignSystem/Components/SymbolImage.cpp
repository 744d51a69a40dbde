#include "DesignSystem/Components/SymbolImage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

const QString kFolder = QStringLiteral(":/symbols");

// The icons are drawn with 2-unit strokes on a 24-unit grid; the weights of the system
// font map to thinner or thicker strokes.
QByteArray strokeWidth(SymbolImage::Weight weight)
{
    switch (weight) {
    case SymbolImage::Weight::Light: return "1.5";
    case SymbolImage::Weight::Regular: return "2";
    case SymbolImage::Weight::Medium: return "2.25";
    case SymbolImage::Weight::Semibold: return "2.5";
    case SymbolImage::Weight::Bold: return "2.75";
    }
    return "2";
}

// The icon's source with the weight's stroke width; empty for an unknown name.
const QByteArray &source(const QString &name, SymbolImage::Weight weight)
{
    static QHash<QString, QByteArray> cache;
    const QString key = name + QLatin1Char('/') + QString::number(int(weight));
    auto it = cache.find(key);
    if (it == cache.end()) {
        QByteArray svg;
        QFile file(SymbolImage::resourcePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            svg = file.readAll();
            svg.replace("stroke-width=\"2\"", "stroke-width=\"" + strokeWidth(weight) + '"');
        }
        it = cache.insert(key, svg);
    }
    return *it;
}

QPixmap render(const QString &name, SymbolImage::Weight weight, int pixels, const QColor &color)
{
    const QString key = QStringLiteral("kelvo-symbol/%1/%2/%3/%4")
                            .arg(name)
                            .arg(int(weight))
                            .arg(pixels)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QByteArray &svg = source(name, weight);
    if (svg.isEmpty())
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QSvgRenderer renderer(svg);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // The icons draw in "currentColor"; keep their coverage and paint it in one colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

QStringList SymbolImage::names()
{
    QStringList result;
    const QStringList files = QDir(kFolder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        result << file.chopped(4);
    return result;
}

bool SymbolImage::exists(const QString &name)
{
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QString SymbolImage::resourcePath(const QString &name)
{
    return kFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
}

qreal SymbolImage::side(qreal pointSize)
{
    // The icons leave a margin of 2 units in 24 around the drawing; this size makes the
    // drawing about as tall as a capital letter and a descender of the same point size.
    return pointSize * 1.25;
}

void SymbolImage::paint(QPainter &painter, const QRectF &box, const QString &name,
                        const QColor &color, Weight weight)
{
    const qreal extent = qMin(box.width(), box.height());
    if (extent <= 0)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = qMax(1, qRound(extent * ratio));
    QPixmap pixmap = render(name, weight, pixels, color);
    if (pixmap.isNull())
        return;
    pixmap.setDevicePixelRatio(ratio);
    const QRectF target(box.center().x() - extent / 2, box.center().y() - extent / 2, extent, extent);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void SymbolImage::paint(QPainter &painter, const QRectF &box, const QString &name,
                        qreal pointSize, const QColor &color, Weight weight)
{
    const qreal extent = side(pointSize);
    paint(painter, QRectF(box.center().x() - extent / 2, box.center().y() - extent / 2, extent, extent),
          name, color, weight);
}
