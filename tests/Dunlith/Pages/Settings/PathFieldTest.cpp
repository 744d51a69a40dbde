#include "Pages/Settings/PathField.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {
const QString longPath = QStringLiteral("~/.local/share/KelvoAI/Backups/Automatic/a-rather-long-folder/kelvo.sqlite");
}

TEST(PathFieldTest, ALongPathKeepsItsStartAndItsFileNameAroundAnEllipsis)
{
    PathField field(longPath);
    field.resize(160, field.sizeHint().height());

    const QString shown = field.shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("~/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(".sqlite")) << shown.toStdString();
    EXPECT_LE(field.fontMetrics().horizontalAdvance(shown), field.contentsRect().width());
    // What is selected and copied is still the whole path.
    EXPECT_EQ(field.text(), longPath);
    EXPECT_EQ(field.toolTip(), longPath);
}

TEST(PathFieldTest, APathThatFitsIsShownWhole)
{
    PathField field(QStringLiteral("~/kelvo.sqlite"));
    field.resize(400, field.sizeHint().height());
    EXPECT_EQ(field.shownText(), "~/kelvo.sqlite");

    field.setPath(longPath);
    field.resize(field.fontMetrics().horizontalAdvance(longPath) + 20, field.height());
    EXPECT_EQ(field.shownText(), longPath);
}

TEST(PathFieldTest, AsksForTheWidthOfTheWholePath)
{
    PathField field(QStringLiteral("~/kelvo.sqlite"));
    const int shortWidth = field.sizeHint().width();
    field.setPath(longPath);
    EXPECT_GT(field.sizeHint().width(), field.fontMetrics().horizontalAdvance(longPath));
    EXPECT_GT(field.sizeHint().width(), shortWidth);
}
