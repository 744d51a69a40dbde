/*
 * Checks the summary computed from a manager's accounts, first with none and then with three, one
 * of them opened.
 */
#include "Settings/AccountSummary.h"

#include "Accounts/ManagerTestSupport.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"

#include <gtest/gtest.h>

TEST(AccountSummary, CountsAccountsByClientAndTheRunningOnes)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + "/Dunlith");
    EXPECT_EQ(AccountSummary::of(*manager), (AccountSummary {0, 0, 0}));
    const Profile work = addAccount(*manager, "Work");
    addAccount(*manager, "Home");
    addAccount(*manager, "Terminal", AIProvider::claudeCode);
    ASSERT_TRUE(finishes(manager->open(work)));
    // Two accounts of the default provider, one for Claude Code, and one running: the opened
    // "Work".
    EXPECT_EQ(AccountSummary::of(*manager), (AccountSummary {2, 1, 1}));
}
