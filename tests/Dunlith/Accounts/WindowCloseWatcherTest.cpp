/*
 * Checks the rule by which WindowCloseWatcher asks an account's instance to quit once its last
 * window is gone, first as a plain function and then with a running timer. The table gives
 * decide() the state before one tick and compares the state after it. The timed cases open an
 * account through a ProfileManager on a FakeClaudeDesktop and give the watcher a FakeWindowList.
 * The test keeps the Screen behind that list and changes it while the watcher runs.
 */
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Accounts/ManagerTestSupport.h"
#include "Platform/Preferences.h"
#include "Common/EventWaits.h"
#include "Common/QtPrinters.h"
#include "Accounts/WindowCloseWatcher.h"

#include <QSettings>

#include <gtest/gtest.h>

using Decision = WindowCloseWatcher::Decision;

namespace {

// The window system as the test sets it.
struct Screen
{
    // No value means that no program is in front.
    std::optional<pid_t> front;
    // No value means that the count is unknown, which is not the same as zero windows: only a
    // known zero adds a strike.
    std::optional<int> windows;
    // Goes up with each windowCount() call, so a test can tell whether the watcher looked at all.
    int counted = 0;
};

// Answers from a Screen shared with the test, which can still change it after the watcher has
// taken over the list. The pid is ignored: whichever process is asked about, the count is the
// same.
class FakeWindowList : public WindowList
{
public:
    explicit FakeWindowList(std::shared_ptr<Screen> screen) : m_screen(std::move(screen)) {}
    std::optional<pid_t> frontmostPid() override { return m_screen->front; }
    std::optional<int> windowCount(pid_t) override
    {
        ++m_screen->counted;
        return m_screen->windows;
    }

private:
    std::shared_ptr<Screen> m_screen;
};

// An account whose Claude Desktop instance runs.
struct RunningAccount
{
    RunningAccount()
    {
        // A fatal ASSERT returns from the function, which a constructor does not allow, so EXPECT
        // is used.
        EXPECT_TRUE(finishes(manager->open(desk)));
        instance = manager->running().value(desk.id);
        EXPECT_FALSE(instance.isTerminated());
    }

    // The members are built in this order because the manager needs the home of the fake and the
    // account needs the manager. On the way out the manager goes before the fake.
    FakeClaudeDesktop fake;
    std::unique_ptr<ProfileManager> manager = startManager(fake.home.path() + "/Dunlith");
    const Profile desk = addAccount(*manager, "Desk");
    ClaudeInstance instance;
};

// Builds a Decision from whether to quit, the strikes of each pid, and the pids that have been
// seen with a window.
Decision decision(bool quit, QMap<pid_t, int> strikes, QSet<pid_t> hadWindow)
{
    return {quit, std::move(strikes), std::move(hadWindow)};
}

} // namespace

TEST(WindowCloseWatcher, DecidesAfterTwoTicksWithoutAWindowOnlyForAnInstanceSeenWithOne)
{
    // In the table 10 and 20 are account instances, while 30 and 99 are other processes.
    const QSet<pid_t> accounts {10, 20};
    const struct
    {
        const char *what;
        std::optional<pid_t> front;
        std::optional<int> windows;
        // Empty braces are the state of a watcher that has seen nothing yet. An instance without a
        // window adds no strike to it, so one that is still starting is not asked to quit. Once 10
        // has been seen with a window, its strikes go from 0 to 1 to 2, and 2 means quit.
        Decision before, after;
    } cases[] = {
        {"a window is seen", 10, 2, {}, decision(false, {{10, 0}}, {10})},
        {"first tick without a window", 10, 0, decision(false, {{10, 0}}, {10}), decision(false, {{10, 1}}, {10})},
        {"second tick: quit", 10, 0, decision(false, {{10, 1}}, {10}), decision(true, {{10, 2}}, {10})},
        {"never seen with a window (still starting)", 10, 0, {}, {}},
        {"a window again resets the strikes", 10, 1, decision(false, {{10, 1}}, {10}), decision(false, {{10, 0}}, {10})},
        {"another program in front clears all strikes", 99, std::nullopt, decision(false, {{10, 1}, {20, 1}}, {10, 20}),
         decision(false, {}, {10, 20})},
        {"nothing in front clears them", std::nullopt, std::nullopt, decision(false, {{10, 1}}, {10}),
         decision(false, {}, {10})},
        {"an unknown count clears them", 10, std::nullopt, decision(false, {{10, 1}}, {10}), decision(false, {}, {10})},
        {"the other instance's strikes stay while one with a known count is in front", 20, 0,
         decision(false, {{10, 1}, {20, 0}}, {10, 20}), decision(false, {{10, 1}, {20, 1}}, {10, 20})},
        {"processes that are no instance any more drop out", 10, 1, decision(true, {{10, 1}, {30, 1}}, {10, 30}),
         decision(false, {{10, 0}}, {10})},
        {"a non-account process is never counted", 30, 0, decision(false, {{30, 1}}, {30}), decision(false, {}, {})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowCloseWatcher::decide(c.front, accounts, c.windows, c.before), c.after) << c.what;
}

TEST(WindowCloseWatcher, AsksAnAccountInstanceToQuitWhenItsLastWindowCloses)
{
    RunningAccount account;
    const ClaudeInstance instance = account.instance;
    // Started past the manager and with a data folder of no account, so it runs like the other
    // instance but belongs to no account.
    const ClaudeInstance stranger = account.fake.start({"--user-data-dir=" + account.fake.home.path() + "/not-an-account"});

    auto screen = std::make_shared<Screen>();
    // The watcher asks the lambda again while it runs, so changing this variable later switches it
    // on without a restart.
    bool enabled = false;
    WindowCloseWatcher watcher(account.manager.get(), std::make_unique<FakeWindowList>(screen), [&] { return enabled; },
                               std::chrono::milliseconds(20));
    KelvoTest::TimerLooks looks(&watcher);
    watcher.start();

    // Switched off: nothing is looked at, whatever the windows.
    screen->front = instance.pid();
    screen->windows = 1;
    ASSERT_TRUE(looks.waitFor(2));
    EXPECT_EQ(screen->counted, 0);
    EXPECT_EQ(watcher.state(), Decision());

    enabled = true;
    // The window must have been seen before it is taken away. Without the pid in hadWindow the
    // zero count below would add no strikes and the instance would keep running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.state().hadWindow.contains(instance.pid()); }, 30000));
    // A program that is not an account's own, frontmost without a window, is left alone.
    screen->front = stranger.pid();
    screen->windows = 0;
    // Copied after the change of the front program, so earlier looks at the account's instance do
    // not disturb the comparison.
    const int counted = screen->counted;
    ASSERT_TRUE(looks.waitFor(2));
    EXPECT_EQ(screen->counted, counted) << "not an account instance: its windows are not counted";
    EXPECT_FALSE(stranger.isTerminated());

    // The window count is still 0 from the step above, so bringing the instance to the front is
    // enough to start its strikes.
    screen->front = instance.pid();
    EXPECT_TRUE(QTest::qWaitFor([&] { return instance.isTerminated(); }, 30000));
    EXPECT_FALSE(stranger.isTerminated());
    // A look may count the quitting instance once more before it ends; the next one forgets it.
    ASSERT_TRUE(looks.waitFor(1));
    EXPECT_FALSE(watcher.state().strikes.contains(instance.pid())) << "its strikes go with the quit request";
}

TEST(WindowCloseWatcher, ThePreferenceSwitchReadsTheGivenPreferences)
{
    RunningAccount account;
    // Declared before the watcher and so destroyed after it, because the watcher's switch reads
    // from this object.
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    const ClaudeInstance instance = account.instance;

    auto screen = std::make_shared<Screen>();
    // The screen is ready to be counted from the start, so a count of zero can be put down to the
    // switch alone.
    screen->front = instance.pid();
    screen->windows = 1;
    WindowCloseWatcher watcher(account.manager.get(), std::make_unique<FakeWindowList>(screen),
                               WindowCloseWatcher::preferenceSwitch(*preferences), std::chrono::milliseconds(20));
    KelvoTest::TimerLooks looks(&watcher);
    watcher.start();
    ASSERT_TRUE(looks.waitFor(2));
    EXPECT_EQ(screen->counted, 0) << "off while the preference is absent";

    preferences->setValue(WindowCloseWatcher::preferenceKey, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->counted > 0; }, 30000));
}
