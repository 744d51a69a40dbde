#include "Pages/Settings/PrivacySettings.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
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
