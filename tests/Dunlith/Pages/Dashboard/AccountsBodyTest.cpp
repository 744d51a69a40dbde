// The accounts and limits widgets, live from the profile manager.
#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Platform/Preferences.h"
#include "DashboardFixture.h"

#include "Accounts/ClaudeAccountsModel.h"
#include "Pages/Accounts/ClaudeAccountPicker.h"
#include "Pages/Dashboard/AccountRow.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Accounts/ManagerTestSupport.h"

#include <QScrollArea>

namespace {

// A profile manager on the fake Claude Desktop's home, with a navigation model.
struct Accounts
{
    // The order of the members matters: the manager keeps its store below the fake's home, and the
    // shell model is built on the preferences, so each is declared after what it needs and
    // destroyed before it.
    FakeClaudeDesktop fake;
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + "/Dunlith");
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};

    // Hands out plain pointers to this struct's members, so the struct has to outlive every widget
    // made from the result. The Claude accounts model is not set here; a test that needs one adds
    // it to its copy.
    AppEnvironment environment()
    {
        AppEnvironment environment;
        environment.manager = manager.get();
        environment.shell = &shell;
        environment.preferences = preferences.get();
        return environment;
    }
};

} // namespace

TEST(DashboardAccountsBody, FiveAccountsInAMediumWidgetTwoRunning)
{
    WidgetTesting::useAppearance(Appearance::Light);
    Accounts a;
    QList<Profile> profiles;
    for (const char *name : {"One", "Two", "Three", "Four", "Five"})
        profiles.append(addAccount(*a.manager, QLatin1String(name)));
    // Starts "Two" and "Five". Only the first three accounts get a row, so one running account is
    // visible and the other is not, and the count of 2 must come from all accounts rather than
    // from the rows.
    for (const int index : {1, 4}) {
        const QString folder = a.manager->store().userDataFolder(profiles.at(index).id);
        a.fake.start({QStringLiteral("--user-data-dir=") + folder});
        // Waits until the account's data folder exists before going on to the next one.
        ASSERT_TRUE(FakeClaudeDesktop::waitForFile(folder));
    }
    DashboardWidgetContent content(WidgetKind::aiAccounts, BentoSize::Medium, {}, a.environment());
    // The widget was built before this wait, so it has to pick up the change itself. Waiting for
    // the manager first tells a process that was not noticed from a widget that did not update.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.manager->running().size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(&content).value(0) == "2"; }, 30000)) << "follows the manager live";
    const QStringList texts = shownTexts(&content);
    EXPECT_EQ(texts.value(1), "of 5 running");
    const QList<AccountRow *> rows = content.findChildren<AccountRow *>();
    // Three of the five accounts, in the order they were added: "Five" is running but is not moved
    // ahead of "One" or "Three".
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(texts.contains("One"));
    EXPECT_TRUE(texts.contains("Three"));
    EXPECT_FALSE(texts.contains("Four"));
    const QList<StatusIndicator *> states = content.findChildren<StatusIndicator *>();
    ASSERT_EQ(states.size(), 3);
    // The expected text is taken from AccountState, so the test follows its wording; the next
    // check makes sure that it differs from that of an account that is not running.
    EXPECT_EQ(states.at(1)->text(), AccountState(profiles.at(1), *a.manager).primary) << "the running account";
    EXPECT_NE(states.at(1)->text(), states.at(0)->text());
    for (const StatusIndicator *status : states)
        EXPECT_FALSE(status->isLive()) << "never marked live";

    rows.at(1)->click();
    EXPECT_EQ(a.shell.destination(), AppDestination::aiAccounts);
    EXPECT_EQ(a.shell.selectedProfileID(), profiles.at(1).id);
}

TEST(DashboardAccountsBody, WithoutAccountsTheEmptyStateAddsOneUnlessSmall)
{
    WidgetTesting::useAppearance(Appearance::Light);
    Accounts a;
    {
        const DashboardWidgetContent small(WidgetKind::aiAccounts, BentoSize::Small, {}, a.environment());
        // The small size shows the message alone, without a button to add an account.
        EXPECT_TRUE(shownTexts(&small).contains("No accounts"));
        EXPECT_FALSE(small.findChild<KelvoButton *>());
    }
    const DashboardWidgetContent medium(WidgetKind::aiAccounts, BentoSize::Medium, {}, a.environment());
    KelvoButton *add = medium.findChild<KelvoButton *>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), "Add account");
    add->click();
    EXPECT_EQ(a.shell.destination(), AppDestination::aiAccounts);
    EXPECT_EQ(a.shell.editor(), EditorTarget::newAccount());

    addAccount(*a.manager, "Work");
    // The same widget that showed the empty state must now hold a row; it is not built anew.
    EXPECT_TRUE(QTest::qWaitFor([&] { return medium.findChild<AccountRow *>(); }, 30000)) << "an added account shows at once";
    EXPECT_TRUE(shownTexts(&medium).contains("Work"));
}

TEST(DashboardAccountsBody, ClaudeLimitsEmbedTheReadOnlyPickerWithoutScrollBars)
{
    WidgetTesting::useAppearance(Appearance::Light);
    Accounts a;
    ClaudeAccountsModel accounts;
    AppEnvironment environment = a.environment();
    // Set on a copy of the environment. The model is a local declared before the widget, so it
    // outlives it.
    environment.claudeAccounts = &accounts;
    const DashboardWidgetContent content(WidgetKind::claudeLimits, BentoSize::Large, {}, environment);
    const auto *scroll = content.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const auto *picker = content.findChild<ClaudeAccountPicker *>();
    ASSERT_TRUE(picker);
    // The picker starts with no account selected.
    EXPECT_EQ(picker->selection(), std::nullopt);
}
