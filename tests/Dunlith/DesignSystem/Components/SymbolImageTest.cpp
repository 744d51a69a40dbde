/*
 * Checks that symbol names resolve to icons and that the icons draw properly. Names come from two
 * sides: a scan of the program's source text for symbol literals, and the functions that return
 * names from tables. Drawing is judged by painting onto a transparent image and looking at the
 * pixels, so no reference pictures are needed.
 */
#include "Shell/Model/AppDestination.h"
#include "Accounts/Profile.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include "Common/TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every name the program's sources write as u"..."_symbol, with the file it appears in.
QMultiMap<QString, QString> symbolNamesInSources()
{
    // Captures the text between the quotes, so u"xmark"_symbol gives xmark. A literal holding a
    // backslash does not match, and the closing \b rejects a longer suffix.
    static const QRegularExpression literal(QStringLiteral(R"re(u"([^"\\]*)"_symbol\b)re"));
    QMultiMap<QString, QString> found;
    for (const char *folder : {"Dunlith", "KelvoMCP", "Ostrel"}) {
        QDirIterator it(KelvoTest::sourceDir() + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // A multimap keeps each use, so a missing icon is reported with every file that names
            // it.
            for (const QRegularExpressionMatch &match : literal.globalMatch(text))
                found.insert(match.captured(1), path);
        }
    }
    return found;
}

QImage draw(const QString &name, const QColor &color, SymbolImage::Weight weight = SymbolImage::Weight::Regular)
{
    // The image starts fully transparent, so whatever alpha it ends with was put there by the
    // paint call.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolImage::paint(painter, image.rect(), name, color, weight);
    return image;
}

// Adds one for each pixel with any alpha, so soft antialiased edges count as well as solid
// strokes.
int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

TEST(SymbolImage, EveryNameTheCodeUsesHasAnIcon)
{
    const QMultiMap<QString, QString> used = symbolNamesInSources();
    // The components themselves use symbols, so an empty result means the scan is broken.
    ASSERT_TRUE(used.contains(QStringLiteral("xmark.circle.fill")));
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        EXPECT_TRUE(SymbolImage::exists(it.key()))
            << it.key().toStdString() << " (used in " << it.value().toStdString()
            << ") is missing from resources/icons/symbols.txt";
}

TEST(SymbolImage, SymbolNamesHeldInTablesHaveIcons)
{
    // These names are asked of the functions that return them, so they are checked even if no
    // literal in the sources matches the scan.
    for (const QString &name : Profile::symbols())
        EXPECT_TRUE(SymbolImage::exists(name)) << "account icon " << name.toStdString();
    for (AppDestination page : allCasesList<AppDestination>())
        EXPECT_TRUE(SymbolImage::exists(systemImage(page))) << "page " << toRaw(page).toStdString();
}

TEST(SymbolImage, EveryIconOfTheTableDrawsInTheGivenColour)
{
    const QStringList names = SymbolImage::names();
    // Without this an empty table would let the loop below pass without checking anything.
    ASSERT_GT(names.size(), 100);
    const QColor colour(0x8B, 0x5C, 0xF6);
    for (const QString &name : names) {
        const QImage image = draw(name, colour);
        // The image has 48 x 48 = 2304 pixels; more than 20 must be touched for an icon to count
        // as drawn.
        ASSERT_GT(inkedPixels(image), 20) << name.toStdString() << " draws nothing";
        // Wherever the icon is opaque, it is the requested colour.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) {
                    // Only opaque pixels are compared, since premultiplied storage rounds the
                    // colour of partly transparent ones.
                    ASSERT_EQ(image.pixelColor(x, y).rgb(), colour.rgb()) << name.toStdString();
                }
    }
}

TEST(SymbolImage, TheIconSetLicenceShipsWithTheIcons)
{
    QFile licence(QStringLiteral(":/symbols/LICENSE"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("ISC License"));
}

TEST(SymbolImage, HeavierWeightsDrawThickerStrokes)
{
    const int light = inkedPixels(draw(u"xmark"_symbol, Qt::black, SymbolImage::Weight::Light));
    const int bold = inkedPixels(draw(u"xmark"_symbol, Qt::black, SymbolImage::Weight::Bold));
    // The margin asks for a visible difference: if Light inks 100 pixels, Bold must ink at least
    // 131.
    EXPECT_GT(bold, light * 1.3);
}

TEST(SymbolImage, AnUnknownNameDrawsNothing)
{
    EXPECT_FALSE(SymbolImage::exists(QStringLiteral("no.such.symbol")));
    EXPECT_FALSE(SymbolImage::exists(QString()));
    EXPECT_EQ(inkedPixels(draw(QStringLiteral("no.such.symbol"), Qt::black)), 0);
}
