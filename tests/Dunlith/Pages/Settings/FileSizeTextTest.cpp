/*
 * Checks that fileSize() adds up the files it is given in decimal units, 1,000,000 bytes making 1
 * MB, while missing paths and folders add nothing.
 */
#include "Pages/Settings/FileSizeText.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(FileSize, AddsTheFilesThatExistInDecimalUnits)
{
    TestHome t;
    const QString big = t.writeFile("big", QByteArray(1'000'000, 'x'));
    const QString empty = t.writeFile("empty", {});
    EXPECT_EQ(fileSize({big, empty}), "1 MB");
    EXPECT_EQ(fileSize({t.path() + "/missing", t.path() + "/also-missing"}), "Zero KB");
    EXPECT_EQ(fileSize({big, t.path() + "/missing", t.path()}), "1 MB") << "a folder counts as nothing";
}
