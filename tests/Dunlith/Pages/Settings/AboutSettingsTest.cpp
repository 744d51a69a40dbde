#include "Pages/Settings/AboutSettings.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(AboutSettings, VersionTextMarksWhatTheBuildDoesNotSay)
{
    const struct
    {
        QString version;
        QString build;
        QString text;
    } cases[] = {
        {"2.1", "45", "2.1 (45)"},
        {"2.1", "", "2.1 (?)"},
        {"", "", "? (?)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AboutSettings::versionText(c.version, c.build), c.text);
    EXPECT_FALSE(AboutSettings::versionText().startsWith("?")) << "the project version is always known";
}
