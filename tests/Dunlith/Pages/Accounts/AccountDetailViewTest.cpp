/*
 * Checks the detail view of one account by building it against a running ProfileManager, changing
 * the manager, and reading the view's rows, cards and notices back. The fixture gives each test
 * its own fake home, launcher log and manager, so accounts start from nothing. Connection checks
 * and process changes arrive through the event loop, which is why many expectations first wait for
 * the manager to settle. The card grid's column arithmetic and the static texts are checked
 * directly, with no view built.
 */
#include "Pages/Accounts/AccountDetailView.h"
#include "Pages/Accounts/StandaloneAppSection.h"

#include "Accounts/AppGenerator.h"
#include "Accounts/ManagerTestSupport.h"
#include "Common/QtPrinters.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Pages/Accounts/AdaptiveCardGrid.h"
#include "Widgets/WidgetTesting.h"

#include <QScrollBar>

using namespace WidgetTesting;

namespace {

// The members are built in the order they are declared: the manager needs the fake home's path and
// the log, so it comes last and is destroyed first. Views belong to the test bodies and are gone
// before the manager they point to.
class AccountDetailTest : public ComponentTest
{
protected:
    // The size is set before the view is shown, and one round of events runs before it is
    // returned, so tests read rows and geometry of a view that has already had its first layout.
    std::unique_ptr<AccountDetailView> detail(const Profile &profile, int width = 1000)
    {
        auto view = std::make_unique<AccountDetailView>(manager.get(), profile, [] {}, [] {});
        view->resize(width, 800);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // A row that is not there gives "(no row)" instead of a null dereference, so a failed
    // comparison prints which case it met. Tests that expect a row to be absent ask rowValue() for
    // nullptr themselves.
    QString value(const AccountDetailView &view, const char *label)
    {
        KelvoLabel *shown = view.rowValue(QString::fromUtf8(label));
        return shown ? shown->text() : QStringLiteral("(no row)");
    }

    FakeClaudeDesktop fake;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"), log);
};

} // namespace

TEST_F(AccountDetailTest, AClaudeCodeAccountNeverChecked)
{
    // No claude tool: the check fails and leaves no status.
    const Profile code = addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    auto view = detail(code);
    // A Claude Code account gets four cards and no standalone app section; the Claude Desktop
    // account in the next test has five.
    EXPECT_EQ(view->cardTitles(),
              (QStringList {QStringLiteral("Connection"), QStringLiteral("Usage"), QStringLiteral("Isolation"),
                            QStringLiteral("Activity")}));
    EXPECT_EQ(view->standaloneSection(), nullptr);
    // A dash stands for a value the manager does not have, while an account that was never opened
    // reads "Never" under "Last used".
    EXPECT_EQ(value(*view, "Account"), QStringLiteral("—"));
    EXPECT_EQ(value(*view, "Organization"), QStringLiteral("—"));
    EXPECT_EQ(value(*view, "Plan"), QStringLiteral("—"));
    EXPECT_EQ(value(*view, "Last used"), QStringLiteral("Never"));
    EXPECT_EQ(view->rowValue(QStringLiteral("Process")), nullptr);
    EXPECT_FALSE(value(*view, "Created").isEmpty());
    // The check started by the view runs in the background, so the status is read only once the
    // manager lists no account as being checked. Ten seconds is the limit, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->checkingConnection().isEmpty(); }, 10000));
    EXPECT_EQ(value(*view, "Status"), QStringLiteral("Status unavailable"));
    EXPECT_NE(value(*view, "Last check"), QStringLiteral("—")) << "the detail checked the account";
}

TEST_F(AccountDetailTest, ClaudeDesktopSignInRows)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    // Built directly and not through detail(), so it is never shown and no events run between the
    // constructor and the expectations.
    AccountDetailView unchecked(manager.get(), desk, {}, {});
    // The view's own check runs at once for a Claude Desktop account; before it the manager
    // knows nothing.
    EXPECT_EQ(unchecked.cardTitles().size(), 5);
    EXPECT_EQ(value(unchecked, "Status"), QStringLiteral("Not signed in"));
    // The addresses are compared, not the colour values: color() has to return the shared token
    // itself, so another token that happened to hold the same shade would not pass.
    EXPECT_EQ(&unchecked.rowValue(QStringLiteral("Status"))->color(), &KelvoColor::warning());
    EXPECT_EQ(value(unchecked, "Sign-in method"), QStringLiteral("Official Claude sign-in, in the account's window"));
}

TEST_F(AccountDetailTest, AnUnknownSignInReadsUnknownInThePrimaryColour)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    // A cookie store that cannot be read leaves the answer unknown.
    const QString folder = manager->store().userDataFolder(desk.id);
    QDir().mkpath(folder);
    // writeFile() takes a path relative to the fake home, so the absolute folder from the store is
    // converted first. The file must be in place before detail(), since the view checks the
    // sign-in as it opens.
    fake.home.writeFile(QDir(fake.home.path()).relativeFilePath(folder + QStringLiteral("/Cookies")), "not sqlite");
    auto view = detail(desk);
    EXPECT_EQ(value(*view, "Status"), QStringLiteral("Unknown"));
    EXPECT_EQ(&view->rowValue(QStringLiteral("Status"))->color(), &KelvoColor::textPrimary());
}

TEST_F(AccountDetailTest, TheProcessRowFollowsTheInstance)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = detail(desk);
    // The row is absent, not empty, while no instance runs.
    EXPECT_EQ(view->rowValue(QStringLiteral("Process")), nullptr);
    ASSERT_TRUE(finishes(manager->open(desk)));
    // The pid differs on each run, so the expected text is built from the manager's own record of
    // the instance.
    const int pid = int(manager->running().value(desk.id).pid());
    EXPECT_EQ(value(*view, "Process"), QStringLiteral("PID %1").arg(pid));
    EXPECT_NE(value(*view, "Last used"), QStringLiteral("Never"));
    EXPECT_EQ(view->statusIndicator()->text(), QStringLiteral("Running"));
    ASSERT_TRUE(finishes(manager->stop(desk)));
    // The row may outlast the finished stop by a few events, so its removal is polled for instead
    // of being expected at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowValue(QStringLiteral("Process")) == nullptr; }, 10000));
}

TEST_F(AccountDetailTest, ClosingTheFailureNoticeRemovesTheManagersEntry)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    auto view = detail(desk);
    EXPECT_EQ(view->failureToast(), nullptr);
    // The failure is armed after the view is open, so the notice has to appear on a detail that
    // started without one.
    log->failGenerate = QStringLiteral("no room");
    manager->createApp(desk);
    // No events are run between createApp() and this line, so both the error and the notice it
    // causes must be there when the call returns.
    ASSERT_TRUE(view->failureToast());
    ASSERT_TRUE(view->failureToast()->closeButton());
    // Closing goes through the manager: its entry for the account disappears and the notice with
    // it. A toast that only hid itself would leave the error to come back in the next view.
    QTest::mouseClick(view->failureToast()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(manager->errors().contains(desk.id));
    EXPECT_EQ(view->failureToast(), nullptr);
}

TEST(AdaptiveCardGrid, OneColumnBelow656TwoUpToTheDetailsWidestContent)
{
    // Two cards of 320 and one gap of 16 need 2 * 320 + 16 = 656, so 655 is one short and stays at
    // one column. At 1000 - 64 = 936 a third card does not fit either, since it would need 3 * 320
    // + 2 * 16 = 992. A width of 100, less than a single card, still gives one column and not
    // zero.
    EXPECT_EQ(AdaptiveCardGrid::columnsFor(655, 320, 16), 1);
    EXPECT_EQ(AdaptiveCardGrid::columnsFor(656, 320, 16), 2);
    EXPECT_EQ(AdaptiveCardGrid::columnsFor(1000 - 2 * 32, 320, 16), 2);
    EXPECT_EQ(AdaptiveCardGrid::columnsFor(100, 320, 16), 1);
}

TEST_F(AccountDetailTest, TheCardsFollowTheWidth)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    // 600 is under the 656 that two columns need, even before the margins are taken off.
    auto narrow = detail(desk, 600);
    EXPECT_EQ(narrow->cardGrid()->columns(), 1);
    // Without the limit of 1000, the 1736 left between the margins would hold five columns; with
    // it the grid gets 936 and two.
    auto wide = detail(desk, 1800);
    EXPECT_EQ(wide->cardGrid()->width(), 1000 - 2 * 32) << "the column stops at 1000";
    EXPECT_EQ(wide->cardGrid()->columns(), 2);
}

// The page beside the sidebar of a window 760 wide, and narrower still: the badge and the
// status share a line only where they have room, and the detail never scrolls sideways.
TEST_F(AccountDetailTest, TheDetailFitsANarrowWindow)
{
    for (const AIProvider provider : {AIProvider::claudeDesktop, AIProvider::claudeCode}) {
        const Profile profile = addAccount(*manager, QStringLiteral("Side projects"), provider);
        for (const int width : {528, 448}) {
            // Names the client and the width in each failure, since the same expectations run for
            // four combinations.
            SCOPED_TRACE(toRaw(provider).toStdString() + ' ' + std::to_string(width));
            auto view = detail(profile, width);
            // The finished check can change the row texts and with them the widths, so measuring
            // waits for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->checkingConnection().contains(profile.id); }, 10000));
            // Layout changes are posted as events; sending them now makes the size hint below
            // describe the final rows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Compares the least width the content accepts with the room there is, which catches
            // an overflow even if the scroll bar itself is kept hidden.
            EXPECT_LE(view->widget()->minimumSizeHint().width(), view->viewport()->width());
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        }
    }
}

TEST_F(AccountDetailTest, EachNewDetailChecksItsAccount)
{
    const Profile code = addAccount(*manager, QStringLiteral("Code"), AIProvider::claudeCode);
    // The time before any detail was opened; if the manager has no entry yet, value() gives a
    // default, invalid QDateTime, which differs from any real time.
    QDateTime before = manager->lastConnectionCheck().value(code.id);
    for (int round = 0; round < 2; ++round) {
        // The view dies at the end of each round, so the second round opens a new one for the same
        // account.
        auto view = detail(code);
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager->lastConnectionCheck().value(code.id) != before; }, 10000));
        // Moves the mark forward. Otherwise the second round would be satisfied at once by the
        // first round's check.
        before = manager->lastConnectionCheck().value(code.id);
    }
}

TEST(StandaloneAppName, SlashesAndColonsBecomeDashes)
{
    Profile profile;
    profile.name = QStringLiteral("Work/Home: 2");
    // Each slash or colon becomes one dash and the rest stays, so "Work/Home: 2" turns into
    // "Work-Home- 2" with its space kept, after the "Claude " prefix.
    EXPECT_EQ(StandaloneAppSection::nameLine(profile, std::nullopt), QStringLiteral("Claude Work-Home- 2"));
    // Once an app exists its file name decides, without folder and ".app"; the profile's current
    // name plays no part.
    EXPECT_EQ(StandaloneAppSection::nameLine(profile, QStringLiteral("/home/u/Applications/Claude Work.app")),
              QStringLiteral("Claude Work"));
}

TEST(AccountDetailTexts, TheClaudeCodeUsageCardPointsToTheAnalyticsPage)
{
    // usageText() is static and depends on the client alone, so no manager or view is needed.
    const QString code = AccountDetailView::usageText(AIProvider::claudeCode);
    EXPECT_EQ(code, QStringLiteral("Claude Code keeps local session logs; the Analytics page shows the real token counts "
                                   "read from them."));
    EXPECT_FALSE(code.contains(QStringLiteral("planned")));
    EXPECT_TRUE(AccountDetailView::usageText(AIProvider::claudeDesktop).startsWith(QStringLiteral("Not available.")));
}
