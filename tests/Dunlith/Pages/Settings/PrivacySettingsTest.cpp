#include "Pages/Settings/PrivacySettings.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Pages/Settings/FileSizeText.h"
#include "Usage/UsageHub.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

TEST(PrivacySettings, WithoutACacheTheSizeIsZero)
{
    TestHome t;
    UsageHub usage(t.dataHome() + "/KelvoAI/usage-cache-v2.json");
    PrivacySettings section({.usage = &usage});
    EXPECT_EQ(section.cacheSize()->text(), "Zero KB");
}

TEST(PrivacySettings, ClearRemovesTheCacheShowsZeroAndStartsOneRefresh)
{
    TestHome t;
    const QString cache = t.writeFile(".local/share/KelvoAI/usage-cache-v2.json", QByteArray(2'000, ' '));
    UsageHub usage(cache);
    PrivacySettings section({.usage = &usage});
    EXPECT_EQ(section.cacheSize()->text(), "2 KB");

    QSignalSpy loading(&usage, &UsageHub::loadingChanged);
    section.clearButton()->click();
    EXPECT_EQ(section.cacheSize()->text(), "Zero KB") << "the size is not waited for";
    ASSERT_GE(loading.count(), 1);
    EXPECT_TRUE(loading.first().first().toBool()) << "a refresh started";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !usage.loading(); }, 10000));
    EXPECT_EQ(loading.count(), 2) << "one refresh, started and ended";
}

// The logs are read again at once and the cache written anew in the background: the row then
// shows the size of the new file, not the zero it showed in between.
TEST(PrivacySettings, TheRowShowsTheRebuiltCacheOnceItIsWritten)
{
    TestHome t;
    const QString cache = t.writeFile(".local/share/KelvoAI/usage-cache-v2.json", QByteArray(2'000, ' '));
    UsageHub usage(cache);
    PrivacySettings section({.usage = &usage});
    section.clearButton()->click();
    ASSERT_EQ(section.cacheSize()->text(), "Zero KB");

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(cache).size() > 0; }, 10000)) << "the refresh writes the cache";
    EXPECT_TRUE(QTest::qWaitFor([&] { return section.cacheSize()->text() == fileSize({cache}); }, 10000))
        << section.cacheSize()->text().toStdString();
    EXPECT_NE(section.cacheSize()->text(), "Zero KB");
}
