/*
 * Renders account icons and checks them by sampling pixels, with no reference images. The first
 * test decodes the PNG bytes and probes the tile, its shadow and the transparent margin. The
 * second passes in its own symbol drawer to capture what the painter hands over, and the last
 * covers sizes that yield no PNG.
 */
#include "AccountIcons/ProfileIconPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Positions are fractions of the side, truncated to a pixel: 0.93 of 256 is 238. They must stay
// below 1, since 1.0 would give 256, one past the last pixel.
QColor at(const QImage &image, qreal x, qreal y)
{
    return image.pixelColor(int(x * image.width()), int(y * image.height()));
}

TEST(ProfileIconPainter, ATileInTheAccountColourLighterAtTheTopOnATransparentSquare)
{
    for (const ProfileColor color : {ProfileColor::orange, ProfileColor::blue, ProfileColor::graphite}) {
        const auto png = ProfileIconPainter().png(color, QStringLiteral("no.such.symbol"), 256);
        // A fatal check, because the next line dereferences the optional.
        ASSERT_TRUE(png.has_value());
        const QImage image = QImage::fromData(*png, "PNG");
        ASSERT_EQ(image.size(), QSize(256, 256));
        const QColor base = ProfileIconPainter::color(color);

        EXPECT_EQ(at(image, 0.02, 0.02).alpha(), 0) << "corner";
        EXPECT_EQ(at(image, 0.5, 0.03).alpha(), 0) << "above the tile";
        EXPECT_GT(at(image, 0.5, 0.93).alpha(), 0) << "the shadow falls below the tile";
        EXPECT_EQ(at(image, 0.03, 0.5).alpha(), 0) << "no shadow beside it";

        const QColor top = at(image, 0.5, 0.15);
        const QColor middle = at(image, 0.5, 0.5);
        const QColor bottom = at(image, 0.5, 0.85);
        EXPECT_EQ(middle.alpha(), 255);
        EXPECT_GT(top.lightnessF(), bottom.lightnessF());
        // Hue means little for greys; Qt reports -1 when a colour is achromatic.
        if (color != ProfileColor::graphite) {
            EXPECT_NEAR(middle.hueF(), base.hueF(), 0.03) << int(color);
        }
    }
}

TEST(ProfileIconPainter, TheSymbolIsDrawnInWhiteAtAThirdOfTheSizeCentredOnTheIcon)
{
    QString drawn;
    qreal size = 0;
    QRectF box;
    ProfileIconPainter painter([&](QPainter &p, const QRectF &b, const QString &symbol, qreal pointSize,
                                   const QColor &color) {
        drawn = symbol;
        size = pointSize;
        box = b;
        // Covers pixels 48 to 51 each way at size 100, so the sample at (50, 50) lands inside it.
        p.fillRect(QRectF(b.center() - QPointF(2, 2), QSizeF(4, 4)), color);
    });
    const QImage image = painter.image(ProfileColor::red, QStringLiteral("star.fill"), 100);

    EXPECT_EQ(drawn, QStringLiteral("star.fill"));
    // 0.36 of the side, slightly over a third.
    EXPECT_DOUBLE_EQ(size, 36);
    EXPECT_EQ(box, QRectF(0, 0, 100, 100));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
}

TEST(ProfileIconPainter, NoImageOfNoSize)
{
    EXPECT_EQ(ProfileIconPainter().png(ProfileColor::red, QString(), 0), std::nullopt);
    EXPECT_EQ(ProfileIconPainter().png(ProfileColor::red, QString(), -16), std::nullopt);
}

} // namespace
