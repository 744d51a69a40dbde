/*
 * Checks how an account's provider, process flags, sign-in answer and Claude Code status turn into
 * the text and tones shown for it. The table test builds its inputs with two helpers, one for each
 * provider, passes them to AccountState::from and compares all five results. A second test pins
 * the length of the two waiting texts. The last one builds the state from a manager instead, to
 * see that it reads the fields of the right account.
 */
#include "AccountState/AccountState.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

namespace {

// An address or plan that is not given stays empty, which lets a row hold a signed-out status that
// still carries an old address.
ClaudeCodeStatus status(bool loggedIn, std::optional<QString> email = {}, std::optional<QString> plan = {})
{
    ClaudeCodeStatus status;
    status.loggedIn = loggedIn;
    status.email = std::move(email);
    status.subscriptionType = std::move(plan);
    return status;
}

// An empty connection means that no connection text is expected at all, which is not the same as
// an empty string.
struct Case
{
    const char *name;
    AccountState::Inputs inputs;
    const char *primary;
    KelvoTone tone;
    bool live;
    std::optional<QString> connection;
    KelvoTone connectionTone;
};

// An empty signedIn means the sign-in was not checked yet and gives no connection text, while
// false gives "Not signed in".
AccountState::Inputs desktop(bool running, bool busy, std::optional<bool> signedIn = {})
{
    return {AIProvider::claudeDesktop, running, busy, signedIn, std::nullopt, false};
}

// The three flags are true because on a desktop account they give "Working…" and live. A Claude
// Code row that took them into account would therefore fail.
AccountState::Inputs code(std::optional<ClaudeCodeStatus> codeStatus, bool checking = false)
{
    // A Claude Code account's state never looks at running or busy.
    return {AIProvider::claudeCode, true, true, true, std::move(codeStatus), checking};
}

} // namespace

TEST(AccountState, BothProviders)
{
    // For desktop rows busy decides the text before running does, while live follows running
    // alone: busy and running is "Working…" and live, busy alone is "Working…" and not live. For
    // code rows "Checking…" appears only without an earlier status; otherwise the earlier result
    // stays visible during the check.
    const Case cases[] = {
        {"desktop busy and running", desktop(true, true, true), "Working…", KelvoTone::warning, true, "Signed in",
         KelvoTone::neutral},
        {"desktop running", desktop(true, false, false), "Running", KelvoTone::success, true, "Not signed in",
         KelvoTone::warning},
        {"desktop starting", desktop(false, true), "Working…", KelvoTone::warning, false, std::nullopt,
         KelvoTone::neutral},
        {"desktop never checked", desktop(false, false), "Closed", KelvoTone::neutral, false, std::nullopt,
         KelvoTone::neutral},
        {"code first check", code(std::nullopt, true), "Checking…", KelvoTone::neutral, false, std::nullopt,
         KelvoTone::neutral},
        {"code check with an earlier status", code(status(true, "a@b.c"), true), "Signed in", KelvoTone::success,
         false, "a@b.c", KelvoTone::neutral},
        {"code check with an earlier signed-out status", code(status(false), true), "Not signed in",
         KelvoTone::warning, false, std::nullopt, KelvoTone::neutral},
        {"code never checked", code(std::nullopt), "Status unavailable", KelvoTone::neutral, false, std::nullopt,
         KelvoTone::neutral},
        {"code signed in without an address", code(status(true)), "Signed in", KelvoTone::success, false,
         std::nullopt, KelvoTone::neutral},
        {"code signed out with an address", code(status(false, "old@b.c", "pro")), "Not signed in",
         KelvoTone::warning, false, "old@b.c · Pro", KelvoTone::neutral},
        {"code plan capitalised", code(status(true, "a@b.c", "max")), "Signed in", KelvoTone::success, false,
         "a@b.c · Max", KelvoTone::neutral},
        {"code plan of several words", code(status(true, "a@b.c", "TEAM premium")), "Signed in",
         KelvoTone::success, false, "a@b.c · Team Premium", KelvoTone::neutral},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AccountState state = AccountState::from(c.inputs);
        EXPECT_EQ(state.primary, QString::fromUtf8(c.primary));
        EXPECT_EQ(state.tone, c.tone);
        EXPECT_EQ(state.isLive, c.live);
        EXPECT_EQ(state.connection, c.connection);
        EXPECT_EQ(state.connectionTone, c.connectionTone);
    }
}

TEST(AccountState, EllipsesAreOneCharacter)
{
    // "Working" has seven letters, so one ellipsis character makes 8, where three dots would make
    // 10. "Checking…" is 8 + 1 = 9 in the same way.
    EXPECT_EQ(AccountState::from(desktop(false, true)).primary.size(), 8);
    EXPECT_EQ(AccountState::from(code(std::nullopt, true)).primary.size(), 9);
}

TEST(AccountState, ReadsTheManagersFieldsForTheAccount)
{
    KelvoTest::TestHome home;
    const QString root = home.path() + QStringLiteral("/Dunlith");
    auto manager = startManager(root);
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    const Profile other = addAccount(*manager, QStringLiteral("Other"));

    // Before the first check the answer is unknown, so there must be no text rather than "Not
    // signed in".
    EXPECT_EQ(AccountState(desk, *manager).connection, std::nullopt);
    ASSERT_TRUE(finishes(manager->refreshConnection(desk)));
    // A folder that was never started holds no session: checked and not signed in.
    EXPECT_EQ(AccountState(desk, *manager).connection, QStringLiteral("Not signed in"));
    EXPECT_EQ(AccountState(other, *manager).connection, std::nullopt) << "another account's check";
}
