#include "Accounts/AccountLinkRelay.h"

#include "Accounts/ManagerTestSupport.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "Common/QtPrinters.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString signInLink = "claude://claude.ai/login/callback?code=SECRET-CODE&state=s7";

AccountLinkRelay::Timing quickTiming()
{
    return {{}, 300ms};
}

} // namespace

TEST(AccountLinkRelay, AnInstanceThatIsNoneDoesNotReplaceTheLastActiveOne)
{
    FakeClaudeDesktop fake;
    AccountLinkRelay relay("kelvo-ai.desktop", quickTiming());
    const ClaudeInstance instance = fake.start({"--user-data-dir=" + fake.home.path() + "/account"});
    relay.noteActivation(instance);
    // A default-constructed instance stands for no instance at all, so the earlier one must stay
    // and its pid is compared below.
    relay.noteActivation(ClaudeInstance());
    ASSERT_TRUE(relay.lastActive().has_value());
    EXPECT_EQ(relay.lastActive()->pid(), instance.pid());
}

TEST(AccountLinkRelay, ALinkNotTakenInTimeIsReportedOnce)
{
    FakeClaudeDesktop fake;
    AccountLinkRelay relay("kelvo-ai.desktop", quickTiming());
    QSignalSpy failed(&relay, &AccountLinkRelay::failed);
    const QString folder = fake.home.path() + "/account";
    relay.noteActivation(fake.start({"--user-data-dir=" + folder}));
    // The folder shows that the first instance is up, so the link is not handed over while it is
    // still starting.
    ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder));
    // The second start writes elsewhere, finds no instance there and stays.
    qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", ("--fake-write-to=" + fake.home.path() + "/elsewhere").toUtf8());
    ASSERT_TRUE(finishes(relay.handle(QUrl(signInLink))));
    // This must stop the test on a mismatch, since the next check reads the first recorded signal.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(),
              "The sign-in link couldn't be passed to Claude: Claude Desktop didn't take the link in time.");
}

TEST(AccountLinkRelay, WhileOffItNeitherLooksAtTheSchemeNorClaimsIt)
{
    FakeClaudeDesktop fake;
    AccountLinkRelay relay("kelvo-ai.desktop", quickTiming());
    EXPECT_FALSE(relay.isEnabled());
    // While off, the future is already finished on return, with no waiting. Claiming turns the
    // relay on, and releasing brings this state back.
    EXPECT_TRUE(relay.ensure().isFinished()) << "nothing to ask while off";
    ASSERT_TRUE(finishes(relay.claim()));
    EXPECT_TRUE(relay.isEnabled());
    ASSERT_TRUE(finishes(relay.release()));
    EXPECT_FALSE(relay.isEnabled());
    EXPECT_TRUE(relay.ensure().isFinished());
}
