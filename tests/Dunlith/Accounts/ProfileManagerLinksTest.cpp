#include "Accounts/ClaudeActivationWatcher.h"
#include "Platform/AppPaths.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeProcessMonitor.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Accounts/ManagerTestSupport.h"
#include "Common/EventWaits.h"
#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Collects what the relay logs, for the duration of a test.
class RelayLog
{
public:
    // The handler and the lines are process-wide, so only one RelayLog may live at a time: the end
    // of an inner one would clear what the outer one had collected.
    RelayLog() { previous = qInstallMessageHandler(&RelayLog::handle); }
    ~RelayLog()
    {
        // The old handler goes back before the lines are cleared. In the other order a message
        // between the two steps would stay in the static list and turn up in the next test.
        qInstallMessageHandler(previous);
        QMutexLocker lock(&mutex);
        lines.clear();
    }
    // Returns a copy taken under the lock, since Qt calls the handler on whichever thread logs.
    static QStringList all()
    {
        QMutexLocker lock(&mutex);
        return lines;
    }
    static QString joined() { return all().join('\n'); }

private:
    // Qt takes a plain function pointer here, so the handler has no object to write to; that is
    // why the mutex and the lines are static.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker lock(&mutex);
        // The category is a C string. Wrapping it compares the text, where a bare == would compare
        // addresses. Messages of other categories are dropped, not passed on to the previous
        // handler.
        if (QByteArray(context.category) == "ai.kelvo.relay")
            lines.append(message);
    }
    static inline QMutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous = nullptr;
};

// The reclaim delays are spread out because a test changes the handler only after a launch: at
// least one check has to come later than that change.
ProfileManager::Timing relayTiming()
{
    ProfileManager::Timing timing = fastTiming();
    timing.reclaimDelays = {50ms, 150ms, 300ms, 600ms};
    timing.linkReplyLimit = 2000ms;
    return timing;
}

// Desktop entries of Kelvo AI and of the fake Claude Desktop; xdg-mime in its generic
// mode, on the test's mimeapps.list.
void installDesktopEntries(const FakeClaudeDesktop &fake)
{
    // With a desktop named in these variables xdg-mime would turn to that desktop's own tool, and
    // the file that claimedAgain reads might stay as it was.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    // writeFile wants a path relative to the home. With a home of /tmp/t, 6 characters, and a data
    // home of /tmp/t/home/.local/share, mid(7) drops the slash too and leaves home/.local/share.
    const QString applications = fake.home.dataHome().mid(fake.home.path().size() + 1) + "/applications/";
    fake.home.writeFile(applications + "kelvo-ai.desktop",
                        "[Desktop Entry]\nType=Application\nName=Kelvo AI\nExec=/usr/bin/true %u\n"
                        "MimeType=x-scheme-handler/claude;\n");
    // Both entries list the same scheme, so either can be its handler and mimeapps.list decides
    // between them. The quotes keep an executable path with spaces in one piece.
    fake.home.writeFile(applications + "claude.desktop",
                        "[Desktop Entry]\nType=Application\nName=Claude\nExec=\"" + fake.executable.toUtf8()
                            + "\" %u\nMimeType=x-scheme-handler/claude;\n");
}

// A missing file reads as an empty string, so a folder that got no link compares equal to
// QString() and a poll may start before the first link has arrived.
QString activations(const QString &folder)
{
    QFile file(folder + "/fake-claude-desktop.activations");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool waitForInstance(const QString &folder)
{
    // Looks at the content and not only for the file, which could be seen between its creation and
    // its first write. The 5000 ms are a limit; the wait ends with the first match.
    return QTest::qWaitFor([&] {
        QFile file(folder + "/fake-claude-desktop.txt");
        return file.open(QIODevice::ReadOnly) && file.readAll().startsWith("pid ");
    }, 5000);
}

// Until the relay holds the scheme again. Reads the file xdg-mime writes: running
// xdg-mime itself on every look would hold up the event loop the relay runs on.
bool claimedAgain()
{
    // Returns true at once if the entry is already there, so a caller must first have set
    // claude.desktop or have made no successful claim.
    return QTest::qWaitFor([] {
        QFile file(AppPaths::configHome() + "/mimeapps.list");
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("x-scheme-handler/claude=kelvo-ai.desktop");
    }, 30000);
}

// The query has a recognisable code and state: they must reach the instance but must not appear in
// the log.
const QString signInLink = "claude://claude.ai/login/callback?code=SECRET-CODE&state=s7";

} // namespace

// Home is opened last but Work is reported as active, so a relay that went by the latest launch
// would pick the wrong instance and fail here.
TEST(LinkRelay, ALinkGoesToTheLastActiveInstanceAndItsQueryIsNeverLogged)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    const Profile work = *manager->add("Work", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill");
    const Profile home = *manager->add("Home", AIProvider::claudeDesktop, ProfileColor::green, "star.fill");
    const QString workFolder = manager->store().userDataFolder(work.id);
    const QString homeFolder = manager->store().userDataFolder(home.id);
    ASSERT_TRUE(finishes(manager->open(work)));
    ASSERT_TRUE(finishes(manager->open(home)));
    ASSERT_TRUE(waitForInstance(workFolder) && waitForInstance(homeFolder));
    RelayLog log;

    const ClaudeInstance workInstance = manager->running().value(work.id);
    // The event is sent by hand, in place of a window of Work coming to the front.
    manager->claudeEvent(ProfileManager::ClaudeEvent::activated, workInstance);
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl(signInLink))));

    // The link travels by a second start of Claude Desktop. The target's own --user-data-dir has
    // to stand before the link, or that start would not find the instance of this folder.
    EXPECT_TRUE(activations(workFolder).contains(" --user-data-dir=" + workFolder + " " + signInLink))
        << activations(workFolder);
    EXPECT_EQ(activations(homeFolder), QString());
    EXPECT_EQ(manager->globalError(), std::nullopt);
    // The log keeps host, path and the target's pid; the link is cut at the question mark, which
    // leaves claude.ai/login/callback.
    EXPECT_TRUE(log.all().contains(QStringLiteral("url claude.ai/login/callback -> pid %1").arg(workInstance.pid())))
        << log.joined();
    EXPECT_FALSE(log.joined().contains("SECRET")) << log.joined();
    EXPECT_FALSE(log.joined().contains("state=")) << log.joined();
}

// Walks the fallback order from its end: first nothing runs, then a default instance runs while
// the last active one has quit.
TEST(LinkRelay, WithoutTheLastActiveInstanceTheDefaultOneTakesTheLinkElseANewOne)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    const QString defaultFolder = fake.home.configHome() + "/Claude";

    // Nothing runs: Claude Desktop is started with the link.
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl(signInLink))));
    // Polls, because a finished hand-over does not yet mean that the new process can be found.
    ASSERT_TRUE(QTest::qWaitFor([] { return ClaudeApp::defaultInstance().has_value(); }, 30000));
    const ClaudeInstance started = *ClaudeApp::defaultInstance();
    // With no instance to take it, the link is one of the new process's own arguments. The later
    // link goes to a running instance and is looked for in its activations file instead.
    EXPECT_TRUE(ClaudeApp::arguments(started.pid())->contains(signInLink));
    ASSERT_TRUE(waitForInstance(defaultFolder));

    // The last active instance has quit: the default instance takes the next link.
    const ClaudeInstance gone = fake.start({"--user-data-dir=" + fake.home.path() + "/gone"});
    // Recorded as last active while it still runs and only then ended. Without the wait for its
    // end the next link could still go to it.
    manager->claudeEvent(ProfileManager::ClaudeEvent::activated, gone);
    ASSERT_TRUE(gone.terminate());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isTerminated(); }, 30000));
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl("CLAUDE://claude.ai/second?x=1"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations(defaultFolder).contains("claude://claude.ai/second?x=1"); }, 30000))
        << activations(defaultFolder);
    EXPECT_EQ(manager->globalError(), std::nullopt);
}

// The four refused links are another scheme, a scheme that merely begins with claude, and two
// texts without a scheme. A prefix test or a search for the word claude would let some of them
// through.
TEST(LinkRelay, OnlyClaudeLinksAreForwarded)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    const ClaudeInstance instance = fake.start({});
    const QString defaultFolder = fake.home.configHome() + "/Claude";
    ASSERT_TRUE(waitForInstance(defaultFolder));
    RelayLog log;
    for (const char *link : {"https://claude.ai/login?code=1", "claudex://claude.ai/x", "claude.ai/login", "/claude/x"})
        ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl(QString::fromLatin1(link))))) << link;
    // A Claude link handed after them arrives alone: any of them would have come first.
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl("claude://claude.ai/after"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations(defaultFolder).contains("claude://claude.ai/after"); }, 30000));
    // Each activation is one line, so a single line break together with the match above means that
    // nothing but the last link arrived.
    EXPECT_EQ(activations(defaultFolder).count('\n'), 1) << activations(defaultFolder);
    // The whole list is compared: a refused link leaves no log line either. That is why the log
    // starts only once the instance is ready.
    EXPECT_EQ(log.all(), QStringList {QStringLiteral("url claude.ai/after -> pid %1").arg(instance.pid())});
    EXPECT_FALSE(instance.isTerminated());
}

// The second start never reaches the first instance and does not exit, so only linkReplyLimit can
// end the wait. It is cut from 2000 ms to 300 ms to keep the test short.
TEST(LinkRelay, ALinkNotTakenInTimeIsReported)
{
    FakeClaudeDesktop fake;
    ProfileManager::Timing timing = relayTiming();
    timing.linkReplyLimit = 300ms;
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, timing);
    const QString folder = fake.home.path() + "/account";
    const ClaudeInstance instance = fake.start({"--user-data-dir=" + folder});
    ASSERT_TRUE(waitForInstance(folder));
    manager->claudeEvent(ProfileManager::ClaudeEvent::activated, instance);
    // The second start writes elsewhere, finds no instance there and stays.
    qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", ("--fake-write-to=" + fake.home.path() + "/elsewhere").toUtf8());
    RelayLog log;
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl(signInLink))));
    // The future finishes normally even when the delivery fails; the failure has to be read from
    // globalError. The user's message and the log line end in the same reason and differ in their
    // lead.
    ASSERT_TRUE(manager->globalError().has_value());
    EXPECT_EQ(*manager->globalError(),
              "The sign-in link couldn't be passed to Claude: Claude Desktop didn't take the link in time.");
    EXPECT_TRUE(log.all().contains("url delivery failed: Claude Desktop didn't take the link in time.")) << log.joined();
}

TEST(LinkRelay, ClaimsAndTakesTheSchemeBackAfterALaunch)
{
    FakeClaudeDesktop fake;
    installDesktopEntries(fake);
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    RelayLog log;

    ASSERT_TRUE(finishes(manager->claimURLHandler()));
    EXPECT_EQ(ClaudeApp::currentURLHandler(), "kelvo-ai.desktop");
    EXPECT_TRUE(log.all().contains("claude:// handler claimed: kelvo-ai.desktop")) << log.joined();

    // A Claude Desktop that starts takes the scheme; the checks after its launch take it back.
    fake.start({});
    // The test takes the scheme itself once the start has returned. A check that ran right at the
    // launch would have come too early, so one of the delayed checks has to find the change.
    ClaudeApp::setURLHandler("claude.desktop");
    EXPECT_TRUE(claimedAgain());
}

// No launch here, so every claim comes from the events themselves.
TEST(LinkRelay, AnyActivationTakesTheSchemeBackUntilReleased)
{
    FakeClaudeDesktop fake;
    installDesktopEntries(fake);
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    RelayLog log;
    ASSERT_TRUE(finishes(manager->claimURLHandler()));

    ClaudeApp::setURLHandler("claude.desktop");
    // A deactivation with an empty instance is enough: the event is the trigger, whichever process
    // it names.
    manager->claudeEvent(ProfileManager::ClaudeEvent::deactivated, ClaudeInstance());
    EXPECT_TRUE(claimedAgain());

    ASSERT_TRUE(finishes(manager->releaseURLHandler()));
    // Releasing hands the scheme to Claude Desktop's entry rather than leaving it without a
    // handler.
    EXPECT_EQ(ClaudeApp::currentURLHandler(), "claude.desktop");
    const qsizetype released = log.all().count("claude:// handler released");
    ASSERT_TRUE(finishes(manager->releaseURLHandler()));
    EXPECT_EQ(log.all().count("claude:// handler released"), released) << "nothing to hand back";

    // Released, the relay leaves the scheme alone.
    manager->claudeEvent(ProfileManager::ClaudeEvent::activated, ClaudeInstance());
    // Nothing is supposed to happen here, so the queued work has to run first; otherwise the
    // handler would be read before the event could have had an effect.
    ASSERT_TRUE(KelvoTest::drainQueued());
    EXPECT_EQ(ClaudeApp::currentURLHandler(), "claude.desktop");
}

TEST(LinkRelay, WithoutClaudeDesktopTheReleaseChangesNothing)
{
    FakeClaudeDesktop fake;
    installDesktopEntries(fake);
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    ASSERT_TRUE(finishes(manager->claimURLHandler()));
    // Claude Desktop disappears only after the claim, so the relay holds the scheme when it is
    // told to release it. The claude.desktop entry is still on disk: the missing executable is
    // what decides.
    qputenv(ClaudeApp::overrideVariable, (fake.home.path() + "/not-installed").toUtf8());
    ASSERT_TRUE(finishes(manager->releaseURLHandler()));
    EXPECT_EQ(ClaudeApp::currentURLHandler(), "kelvo-ai.desktop");
    // Nothing runs and nothing can be started, so the link is dropped without an error.
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl(signInLink))));
    EXPECT_EQ(manager->globalError(), std::nullopt) << "no target and no Claude Desktop: nothing to do";
}

TEST(LinkRelay, AFailedClaimIsReportedAndKeepsTrying)
{
    FakeClaudeDesktop fake;
    installDesktopEntries(fake);
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    const QByteArray path = qgetenv("PATH");
    // This folder was never created, so xdg-mime cannot be found and the claim fails.
    qputenv("PATH", QFile::encodeName(fake.home.path() + "/empty-bin"));
    RelayLog log;
    ASSERT_TRUE(finishes(manager->claimURLHandler()));
    // Put back before the next attempt, which needs xdg-mime again.
    qputenv("PATH", path);
    ASSERT_TRUE(manager->globalError().has_value());
    EXPECT_TRUE(manager->globalError()->startsWith("Couldn't receive claude:// sign-in links: ")) << *manager->globalError();
    EXPECT_TRUE(log.joined().startsWith("claim failed: ")) << log.joined();

    // A failed claim must not count as a release: after a release the relay leaves the scheme
    // alone, and this call would change nothing.
    ASSERT_TRUE(finishes(manager->ensureURLHandler()));
    EXPECT_TRUE(claimedAgain())
        << "the relay stays on after a failed claim";
}

TEST(LinkRelay, AnAccountInstanceStartedElsewhereIsCheckedOnce)
{
    FakeClaudeDesktop fake;
    ProfileManager::Timing timing = relayTiming();
    timing.isolationLooks = 20;
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, timing);
    const Profile work = *manager->add("Work", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill");
    const Profile side = *manager->add("Side", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill");
    // Empty before the launch, so a time found later can only come from the launch being noticed.
    ASSERT_FALSE(manager->profiles().at(0).lastUsedAt.has_value());

    // Started from its launcher application: noticed, marked busy, stamped, checked.
    QList<bool> busy;
    // Records the state at every busyChanged, whichever account caused it, and so catches states
    // too short for a poll. One check gives exactly true, then false; a second one would add
    // further entries.
    QObject::connect(manager.get(), &ProfileManager::busyChanged, manager.get(),
                     [&] { busy.append(manager->busy().contains(work.id)); });
    const ClaudeInstance instance = fake.start({"--user-data-dir=" + manager->store().userDataFolder(work.id)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.size() == 2; }, 30000)) << busy.size();
    EXPECT_EQ(busy, QList<bool>({true, false}));
    EXPECT_TRUE(manager->profiles().at(0).lastUsedAt.has_value());
    EXPECT_FALSE(manager->errors().contains(work.id));
    EXPECT_FALSE(instance.isTerminated());

    // Handing a link to it starts Claude Desktop again on its folder for a moment; that
    // is no launch.
    const QDateTime stamped = *manager->profiles().at(0).lastUsedAt;
    // Makes this instance the last active one, so the link goes to it and not to a default
    // instance.
    manager->noteActivation(instance);
    QSignalSpy polls(manager->processMonitor(), &ClaudeProcessMonitor::polled);
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl(signInLink))));
    // Counted after the hand-over. Two more polls are awaited because the first may already have
    // been under way while the second start was ending.
    const qsizetype pollsBefore = polls.count();
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls.count() >= pollsBefore + 2; }, 30000))
        << "the process list has been looked at since";
    EXPECT_EQ(busy, QList<bool>({true, false}));
    EXPECT_EQ(manager->profiles().at(0).lastUsedAt, stamped);

    // One that keeps its data elsewhere is stopped; a second launch event while its check
    // runs starts no second check.
    QList<bool> sideBusy;
    QObject::connect(manager.get(), &ProfileManager::busyChanged, manager.get(),
                     [&] { sideBusy.append(manager->busy().contains(side.id)); });
    // Set only now, so that Work ran with its own folder and just the instance of Side keeps its
    // data elsewhere.
    qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", ("--fake-write-to=" + fake.home.path() + "/elsewhere").toUtf8());
    const ClaudeInstance stray = fake.start({"--user-data-dir=" + manager->store().userDataFolder(side.id)});
    // The monitor has to notice the launch and begin the check first; only then is the event sent
    // below a second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->busy().contains(side.id); }, 30000));
    manager->claudeEvent(ProfileManager::ClaudeEvent::launched, stray);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stray.isTerminated(); }, 10000));
    // Waited for separately, since the instance may be gone before its account stops being busy.
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->busy().isEmpty(); }, 30000));
    EXPECT_EQ(sideBusy, QList<bool>({true, false}));
    EXPECT_TRUE(manager->errors().value(side.id).startsWith("Claude didn't use this account's folder"));

    // The default instance is no account's.
    busy.clear();
    qunsetenv("FAKE_CLAUDE_DESKTOP_OPTIONS");
    QList<pid_t> launches;
    // Qt calls slots in the order they were connected. Once the pid is in this list, the manager,
    // connected earlier, has been told of the launch as well.
    QObject::connect(manager->processMonitor(), &ClaudeProcessMonitor::launched, manager.get(),
                     [&](const ClaudeInstance &launched) { launches.append(launched.pid()); });
    const ClaudeInstance plain = fake.start({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return launches.contains(plain.pid()); }, 30000))
        << "the manager has handled its launch";
    EXPECT_TRUE(busy.isEmpty());
}

namespace {

// The active window's process, as a test sets it.
class FakeWindows : public WindowList
{
public:
    // The watcher owns this object, so the test keeps the other end of the pointer and moves the
    // front by writing through it. An empty optional stands for no known front process.
    explicit FakeWindows(std::shared_ptr<std::optional<pid_t>> front) : m_front(std::move(front)) {}
    std::optional<pid_t> frontmostPid() override { return *m_front; }
    std::optional<int> windowCount(pid_t) override { return std::nullopt; }

private:
    std::shared_ptr<std::optional<pid_t>> m_front;
};

} // namespace

TEST(LinkRelay, TheInstanceInFrontIsTheOneThatGetsTheLink)
{
    FakeClaudeDesktop fake;
    installDesktopEntries(fake);
    auto manager = startManager(fake.home.path() + "/Dunlith", {}, relayTiming());
    // Neither folder belongs to an account: links follow the instance, whether or not an account
    // is behind it.
    const QString first = fake.home.path() + "/first", second = fake.home.path() + "/second";
    QList<pid_t> launches;
    QObject::connect(manager->processMonitor(), &ClaudeProcessMonitor::launched, manager.get(),
                     [&](const ClaudeInstance &launched) { launches.append(launched.pid()); });
    const ClaudeInstance a = fake.start({"--user-data-dir=" + first});
    const ClaudeInstance b = fake.start({"--user-data-dir=" + second});
    ASSERT_TRUE(waitForInstance(first) && waitForInstance(second));
    // Both launches are reported before a front is set, so a late launch event cannot mix with the
    // choice of the target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launches.contains(a.pid()) && launches.contains(b.pid()); }, 30000));

    auto front = std::make_shared<std::optional<pid_t>>(a.pid());
    // Declared after the manager it points to, and therefore destroyed before it.
    ClaudeActivationWatcher watcher(manager.get(), std::make_unique<FakeWindows>(front), 20ms);
    // Attached before the start, so that the first look is counted too.
    KelvoTest::TimerLooks looks(&watcher);
    watcher.start();
    ASSERT_TRUE(looks.waitFor(1)) << "the watcher has seen the first instance in front";
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl("claude://claude.ai/one"))));
    EXPECT_TRUE(activations(first).contains("claude://claude.ai/one"));

    // Another program in front changes nothing; the other instance in front takes over.
    ASSERT_TRUE(finishes(manager->claimURLHandler()));
    // The scheme is taken before the front changes. The check comes with that change, and if it
    // came first it would find nothing to take back.
    ClaudeApp::setURLHandler("claude.desktop");
    *front = ::getpid();
    EXPECT_TRUE(claimedAgain())
        << "leaving the front is a moment to check the scheme";
    // The test's own process is no Claude instance, so the first one is still the last active.
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl("claude://claude.ai/two"))));
    EXPECT_TRUE(activations(first).contains("claude://claude.ai/two"));
    *front = b.pid();
    // One look has to pass after the change; until then the watcher still takes the first instance
    // to be in front.
    ASSERT_TRUE(looks.waitFor(1));
    ASSERT_TRUE(finishes(manager->handleOpenURL(QUrl("claude://claude.ai/three"))));
    EXPECT_TRUE(activations(second).contains("claude://claude.ai/three"));
    EXPECT_FALSE(activations(first).contains("claude://claude.ai/three"));
}
