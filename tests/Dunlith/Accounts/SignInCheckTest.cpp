/*
 * Runs SignInCheck with a test tool in place of the real `claude` command and checks what it
 * remembers and which signals it sends. The fixture installs the tool in the home of the case and
 * spies on failed and answered. The cases wait for the futures of check() and signOut(), make the
 * tool fail through environment variables, and compare the commands it recorded.
 */
#include "Accounts/SignInCheck.h"

#include "Accounts/CountingClaudeTool.h"
#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

Profile account(AIProvider provider)
{
    Profile profile;
    profile.id = QUuid::createUuid();
    profile.name = QStringLiteral("Code");
    profile.provider = provider;
    return profile;
}

// A check on its own, over accounts in a folder of the case, with the counting `claude`.
class SignInCheckTest : public ::testing::Test
{
protected:
    SignInCheckTest() { installCountingTool(home); }

    // The order of these members counts: each one below uses one declared above it. They are
    // destroyed in reverse, so the spies go before the check they watch.
    TestHome home;
    const ProfileStore store {home.path() + "/Dunlith"};
    SignInCheck check {store};
    QSignalSpy failed {&check, &SignInCheck::failed};
    QSignalSpy answered {&check, &SignInCheck::answered};
};

} // namespace

TEST_F(SignInCheckTest, AFailedCheckDropsTheAnswerAndSaysWhyUntilTheNextAnswer)
{
    const Profile code = account(AIProvider::claudeCode);
    // The account is neither saved nor opened in this case, so its folder has to be made by hand.
    QDir().mkpath(store.claudeCodeFolder(code.id));
    ASSERT_TRUE(finishes(check.check(code)));
    ASSERT_TRUE(check.codeStatus().contains(code.id));
    EXPECT_EQ(answered.count(), 1);

    // The variable has to stay set until the check has finished and be gone before the next one,
    // which must succeed.
    qputenv("FAIL_STATUS", "1");
    ASSERT_TRUE(finishes(check.check(code)));
    qunsetenv("FAIL_STATUS");
    EXPECT_FALSE(check.codeStatus().contains(code.id)) << "the earlier answer is dropped";
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toUuid(), code.id);
    EXPECT_EQ(failed.at(0).at(1).toString(), "Claude Code: network down");
    EXPECT_EQ(answered.count(), 1) << "a failure is no answer";
    EXPECT_TRUE(check.lastCheck().contains(code.id)) << "a failed check is a finished check";
    EXPECT_TRUE(check.checking().isEmpty());

    ASSERT_TRUE(finishes(check.check(code)));
    EXPECT_EQ(answered.count(), 2);
    EXPECT_EQ(answered.at(1).at(0).toUuid(), code.id);
    // value() gives a default status for an unknown id, so it is the count of answers above that
    // shows an answer really came.
    EXPECT_FALSE(check.codeStatus().value(code.id).loggedIn);
}

TEST_F(SignInCheckTest, AFailedSignOutIsReportedAndTheAccountIsCheckedAgain)
{
    const Profile code = account(AIProvider::claudeCode);
    QDir().mkpath(store.claudeCodeFolder(code.id));
    qputenv("FAIL_LOGOUT", "1");
    ASSERT_TRUE(finishes(check.signOut(code)));
    qunsetenv("FAIL_LOGOUT");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(1).toString(), "Claude Code: network down");
    // The status run must follow the failed logout, for the same account. FAIL_LOGOUT leaves it
    // alone, so it gives the one answer counted below.
    EXPECT_EQ(runs(home), (QStringList {"auth logout " + code.idString(), "auth status " + code.idString()}));
    EXPECT_EQ(answered.count(), 1);
}

TEST_F(SignInCheckTest, SigningOutAClaudeDesktopAccountRunsNothing)
{
    const Profile desktop = account(AIProvider::claudeDesktop);
    QSignalSpy checking(&check, &SignInCheck::checkingChanged);
    // Nobody waits here: the future must already be finished when signOut() returns.
    const QFuture<void> signedOut = check.signOut(desktop);
    EXPECT_TRUE(signedOut.isFinished());
    EXPECT_EQ(checking.count(), 0);
    EXPECT_EQ(runs(home), QStringList());
}
