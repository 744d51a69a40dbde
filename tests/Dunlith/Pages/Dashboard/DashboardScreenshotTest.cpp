// The dashboard drawn from a small memory and a few accounts, light and dark, into PNG files under
// build/.../tests/Dunlith/Pages/Dashboard/screenshots, for a person to look at.
#include "Pages/Dashboard/DashboardPage.h"
#include "DashboardFixture.h"

#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Pages/Dashboard/WidgetLibrary.h"
#include "DesignSystem/Components/BentoWidget.h"

#include "Accounts/FixedClaudeAccounts.h"
#include "Accounts/ManagerTestSupport.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Widgets/WidgetTesting.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");

// The members are initialised in the order they are declared, before SetUp runs: the manager
// starts from the home folder the base fixture already holds, and after the fake Claude Desktop.
// They are destroyed in reverse, so the fake outlives the manager.
class DashboardScreenshotTest : public DashboardFixture
{
protected:
    void SetUp() override
    {
        DashboardFixture::SetUp();
        KelvoStore &m = memory();
        const QString shop = m.setupProject("Shop", "/src/shop", "The online shop's storefront and checkout").project.id;
        m.setupProject("Docs", "/src/docs", "Product documentation");
        // The project is set up like the others and only then given the status "archived", so the
        // memory holds two projects in use and one put away.
        const QString archived = m.setupProject("Legacy API", std::nullopt, {}).project.id;
        m.updateProject(archived, std::nullopt, std::nullopt, "archived");
        const Reliability grades[] = {Reliability::Verified, Reliability::Inferred, Reliability::NeedsReview,
                                      Reliability::Outdated};
        // Taking i % 4 as the grade deals the 14 decisions out unevenly: Verified and Inferred get
        // four each (0, 4, 8, 12 and 1, 5, 9, 13), NeedsReview and Outdated three each.
        for (int i = 0; i < 14; ++i) {
            m.remember(std::nullopt, shop, NodeKind::Decision, QStringLiteral("Decision %1").arg(i), "Why", grades[i % 4],
                       std::nullopt, "claude-code");
        }
        m.remember(std::nullopt, shop, NodeKind::Task, "Add the payment step", {}, Reliability::Verified,
                   TaskStatus::InProgress, "claude-code");
        m.remember(std::nullopt, shop, NodeKind::Task, "Write the checkout tests", {}, Reliability::Inferred,
                   TaskStatus::Open, "claude-code");
        m.logActivity(shop, std::nullopt, "context_served", "Context sent to Claude Code (~1250 tokens, estimate)");
        m.logActivity(shop, std::nullopt, "task_done", "Task done: Cart totals");
        // Loaded after the writes above, so that it holds them. The token usage is then replaced
        // by fixed figures, which keeps the pictures alike from run to run.
        snapshot = DashboardSnapshot::load(&m);
        snapshot.tokenUsage7d = UsageTotals {1000, 500, 20000, 3000, 42};
        addAccounts();
    }

    // Two Claude Desktop accounts, one of them running, and two Claude Code accounts, one
    // signed in; sign-in and limits come from fixed answers.
    void addAccounts()
    {
        const Profile personal = addAccount(*manager, "Personal");
        manager->add("Work — Acme Corporation with a long name", AIProvider::claudeDesktop, ProfileColor::purple,
                     "briefcase.fill");
        const Profile code = *manager->add("Code", AIProvider::claudeCode, ProfileColor::orange, "cpu.fill");
        addAccount(*manager, "Side project", AIProvider::claudeCode);
        QDir().mkpath(manager->store().claudeCodeFolder(code.id));
        // A failed ASSERT leaves only the function it stands in. This is the last step of SetUp
        // too, so nothing there goes on with a half-made set of accounts, and GoogleTest skips the
        // test body.
        ASSERT_TRUE(finishes(manager->open(personal)));
    }

    // Adds this fixture's manager and accounts model to the base environment. Both are plain
    // pointers to members, so whatever is built from the result must go before the fixture does,
    // as the local pages in the tests do.
    AppEnvironment environment()
    {
        AppEnvironment environment = DashboardFixture::environment();
        environment.manager = manager.get();
        environment.claudeAccounts = &claudeAccounts;
        return environment;
    }

    DashboardSnapshot snapshot;
    FakeClaudeDesktop desktop;
    std::unique_ptr<ProfileManager> manager = startManager(home.path() + "/Dunlith");
    ClaudeAccountsModel claudeAccounts {fixedClaudeAccountServices()};
};

} // namespace

TEST_F(DashboardScreenshotTest, PageInFourAndTwoColumnsAndCustomising)
{
    DashboardPage page(environment());
    page.resize(1280, 1100);
    // The spy is connected before the page is shown, and wait() counts only a signal that comes
    // while it waits, so the test relies on the first read ending after show() has returned.
    QSignalSpy read(&page, &DashboardPage::refreshed);
    page.show();
    ASSERT_TRUE(read.wait());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    WidgetTesting::saveLightAndDark(&page, folder, "dashboard-4-columns");
    page.resize(900, 1600);
    ASSERT_TRUE(WidgetTesting::settle(&page)) << "the cells slide to their places";
    WidgetTesting::saveLightAndDark(&page, folder, "dashboard-2-columns");
    page.resize(1280, 1200);
    page.setCustomizing(true);
    ASSERT_TRUE(WidgetTesting::settle(&page));
    WidgetTesting::saveLightAndDark(&page, folder, "dashboard-customising");
}

// Layouts that could not be read and a memory that could not be opened.
TEST_F(DashboardScreenshotTest, UnreadableLayoutsAndMemory)
{
    // A directory stands where the database file should be, so SQLite can't open it. The layouts
    // file below fails in another way: its JSON breaks off in the middle of a word.
    QDir().mkpath(home.path() + "/folder.sqlite");
    KelvoHub unopened(home.path() + "/folder.sqlite");
    const QString layouts = home.writeFile("unreadable/layouts.json", "{\"layouts\": [tru");
    DashboardStore unreadable(layouts);
    AppEnvironment env = environment();
    env.kelvo = &unopened;
    env.dashboards = &unreadable;
    DashboardPage page(env);
    page.resize(1280, 1100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(page.readErrorToast());
    WidgetTesting::saveLightAndDark(&page, folder, "dashboard-unreadable");
}

TEST_F(DashboardScreenshotTest, WidgetLibrary)
{
    WidgetLibrary library(&store);
    library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&library));
    WidgetTesting::saveLightAndDark(&library, folder, "widget-library");
}

TEST_F(DashboardScreenshotTest, EveryBodyInSmallMediumAndLarge)
{
    // The boxes follow a grid with gaps of 16: medium is two small widths and a gap (238 + 16 +
    // 238 = 492), large is that width over two rows (150 + 16 + 150 = 316).
    const struct
    {
        BentoSize size;
        QSize box;
        const char *name;
    } sizes[] = {{BentoSize::Small, {238, 150}, "small"}, {BentoSize::Medium, {492, 150}, "medium"},
                 {BentoSize::Large, {492, 316}, "large"}};
    for (const WidgetKind kind : allCases<WidgetKind>()) {
        for (const auto &s : sizes) {
            BentoWidget frame(title(kind), systemImage(kind));
            frame.setContent(new DashboardWidgetContent(kind, s.size, snapshot, environment()));
            frame.resize(s.box);
            frame.show();
            // The picture waits until the accounts model has its answers, or it could show a body
            // still loading. A timeout here ends the whole test, not just this widget.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !claudeAccounts.refreshing(); }, 30000));
            WidgetTesting::saveLightAndDark(&frame, folder, QStringLiteral("body-%1-%2").arg(toRaw(kind), QLatin1String(s.name)));
        }
    }
}
