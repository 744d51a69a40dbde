// Draws the account views from small fixtures, light and dark, into PNG files under
// screenshots/ in the build folder, and fails when one of them draws nothing.
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/AccountActions.h"
#include "Pages/Accounts/AdaptiveCardGrid.h"
#include "Pages/Accounts/ClaudeAccountPicker.h"

#include "Accounts/FixedClaudeAccounts.h"
#include "Accounts/ManagerTestSupport.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "FakeClaudeTool/FakeClaudeTool.h"
#include "Widgets/WidgetTesting.h"

#include <QDir>

using namespace WidgetTesting;

namespace {

// KELVO_TEST_BINARY_DIR has to be a string literal supplied by the build, because QStringLiteral
// accepts nothing else.
const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");

// The manager is declared last because it is started inside the fake home and reports launcher
// work to the log; both must exist before it and outlive it.
class AccountViewsScreenshots : public ComponentTest
{
protected:
    FakeClaudeDesktop fake;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"), log);
};

} // namespace

TEST_F(AccountViewsScreenshots, CardsInEachState)
{
    makeExecutable(installFakeClaudeTool(fake.home));
    // The environment is passed on to the tool's process, so the variable must be set before the
    // first connection check starts and stay until the last has finished. It is removed right
    // after them so that later tests in this process do not inherit it.
    qputenv("FAKE_OUT", R"({"loggedIn":true,"email":"dev@example.com","subscriptionType":"max"})");
    const Profile closed = addAccount(*manager, QStringLiteral("Personal"));
    const Profile running = manager->add(QStringLiteral("Work — Acme Corporation with a long name"),
                                         AIProvider::claudeDesktop, ProfileColor::purple,
                                         QStringLiteral("briefcase.fill")).value();
    const Profile failed = manager->add(QStringLiteral("Studio"), AIProvider::claudeDesktop, ProfileColor::green,
                                        QStringLiteral("paintbrush.fill")).value();
    const Profile code = manager->add(QStringLiteral("Code"), AIProvider::claudeCode, ProfileColor::orange,
                                      QStringLiteral("cpu.fill")).value();
    // Each step that changes an account is awaited before any card is built, so the picture shows
    // settled states and not a check in progress.
    ASSERT_TRUE(finishes(manager->open(running)));
    ASSERT_TRUE(finishes(manager->refreshConnection(closed)));
    ASSERT_TRUE(finishes(manager->refreshConnection(code)));
    qunsetenv("FAKE_OUT");
    // Only the createApp() call that follows meets this failure, so one card of the four carries
    // an error, with a text long enough to need wrapping.
    log->failGenerate = QStringLiteral("The applications folder is read-only, so the launcher could not be written there.");
    manager->createApp(failed);

    AdaptiveCardGrid grid(320, 16);
    for (const Profile &profile : {closed, running, failed, code})
        grid.addCard(new AIAccountCard(manager.get(), profile, {}));
    // 2 * 340 + 16 = 696 is over the 656 that two columns of 320 need and under the 992 for three,
    // so the four cards form two rows of two.
    const int width = 2 * 340 + 16;
    // The height follows from the width, because the row count and the wrapped texts depend on it.
    grid.resize(width, grid.heightForWidth(width));
    grid.show();
    QCoreApplication::processEvents();
    saveLightAndDark(&grid, folder, QStringLiteral("account-cards"));
}

TEST_F(AccountViewsScreenshots, ActionsInBothForms)
{
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    // Opened first, so that both forms are drawn for a running instance.
    ASSERT_TRUE(finishes(manager->open(desk)));
    for (const auto &[form, name] : {std::pair {AccountActions::Form::compact, "account-actions-compact"},
                                     std::pair {AccountActions::Form::full, "account-actions-full"}}) {
        AccountActions actions(manager.get(), desk, form);
        // Both forms get the same width but their own natural height, so neither picture is cut
        // off or padded.
        actions.resize(320, actions.sizeHint().height());
        actions.show();
        saveLightAndDark(&actions, folder, QString::fromLatin1(name));
    }
}

TEST_F(AccountViewsScreenshots, PickerSelectableAndReadOnly)
{
    const Profile work = addAccount(*manager, QStringLiteral("Work"), AIProvider::claudeCode);
    addAccount(*manager, QStringLiteral("Side project"), AIProvider::claudeCode);
    // Only the first account gets its folder on disk; the second stays without one, so the two
    // rows come from different states.
    QDir().mkpath(manager->store().claudeCodeFolder(work.id));
    // One model serves both pickers, so it is declared outside the loop and outlives each of them.
    ClaudeAccountsModel model(fixedClaudeAccountServices());

    for (const auto &[choice, name] : {std::pair {ClaudeAccountPicker::Choice::selectable, "picker-selectable"},
                                       std::pair {ClaudeAccountPicker::Choice::readOnly, "picker-read-only"}}) {
        ClaudeAccountPicker picker(manager.get(), &model, choice, QStringLiteral("Runs use the chosen account."));
        picker.setSelection(work.idString());
        picker.resize(480, 300);
        picker.show();
        // The model loads in the background; a picture taken earlier could show a list that is
        // still refreshing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.refreshing(); }, 30000));
        QCoreApplication::processEvents();
        // The height is taken a second time after the load, because the 300 set before was chosen
        // without knowing the rows.
        picker.resize(480, picker.sizeHint().height());
        saveLightAndDark(&picker, folder, QString::fromLatin1(name));
    }
}
