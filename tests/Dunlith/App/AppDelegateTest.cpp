#include "AppDelegate.h"

#include "ShellModel.h"
#include "SoftwareUpdater.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

TEST(AppDelegate, TakesOnlyWellFormedClaudeLinks)
{
    struct Case
    {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"claude://x", true},
        {"CLAUDE://login/callback?code=abc", true},
        {"Claude://x", true},
        {"https://claude.ai/login", false},
        {"claudex://x", false},
        {"file:///etc/passwd", false},
        {"claude://a b", false},
        {"not a link", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppDelegate::acceptedLink(QString::fromUtf8(c.text)).has_value(), c.accepted);
    }
    EXPECT_EQ(AppDelegate::acceptedLink(QStringLiteral("CLAUDE://x?y=1"))->toString(),
              QStringLiteral("claude://x?y=1"));
}

TEST(AppDelegate, DropsALinkOfAnotherScheme)
{
    AppDelegate delegate;
    QSignalSpy handled(&delegate, &AppDelegate::linkHandled);
    delegate.handleGetURL(QStringLiteral("https://x"));
    delegate.handleGetURL(QStringLiteral("claude://x"));
    ASSERT_EQ(handled.count(), 1);
    EXPECT_EQ(handled.at(0).at(0).toUrl(), QUrl(QStringLiteral("claude://x")));
}

TEST(AppDelegate, IsTheSharedDelegateOnceLaunchBegins)
{
    AppDelegate delegate;
    EXPECT_EQ(AppDelegate::shared(), nullptr);
    delegate.willFinishLaunching(nullptr);
    EXPECT_EQ(AppDelegate::shared(), &delegate);
}

TEST(AppDelegate, UnderATestHarnessNoBackgroundWorkStarts)
{
    struct Case
    {
        bool harness;
        bool updaterStarted;
    };
    for (const Case c : {Case {true, false}, Case {false, true}}) {
        SCOPED_TRACE(c.harness);
        if (c.harness)
            qputenv(AppDelegate::testHarnessVariable, "");
        else
            qunsetenv(AppDelegate::testHarnessVariable);
        AppDelegate delegate;
        delegate.willFinishLaunching(nullptr);
        delegate.didFinishLaunching();
        EXPECT_EQ(delegate.underTestHarness(), c.harness);
        EXPECT_EQ(delegate.updater()->isStarted(), c.updaterStarted);
    }
    qunsetenv(AppDelegate::testHarnessVariable);
}

TEST(AppDelegate, TheQuitIsAnsweredLaterAndOnce)
{
    AppDelegate delegate;
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    delegate.applicationShouldTerminate();
    delegate.applicationShouldTerminate();
    EXPECT_TRUE(delegate.isTerminating());
    EXPECT_EQ(replied.count(), 0);
    ASSERT_TRUE(replied.wait(2000));
    QTest::qWait(50);
    EXPECT_EQ(replied.count(), 1);
}
