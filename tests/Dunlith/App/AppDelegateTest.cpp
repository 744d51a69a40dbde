/*
 * Drives AppDelegate through construction, launch, automatic backup and quit, and checks what each
 * leaves in the preferences, on disk and in the shared objects. A test first writes the
 * preferences, accounts or fake Claude Desktop processes it needs, then builds the delegate, and
 * where launch matters calls willFinishLaunching before didFinishLaunching. Work that finishes off
 * the window's thread is awaited with a signal spy or a timed poll. The tests use the default
 * paths, and checks such as "exactly one backup" hold only when those folders start out empty.
 */
#include "App/AppDelegate.h"

#include "DesignSystem/Tokens/AppAppearance.h"
#include "Platform/AppPaths.h"
#include "Platform/ChildProcess.h"
#include "App/AutoBackupLoop.h"
#include "Settings/AutoBackupStatus.h"
#include "Dashboards/DashboardStore.h"
#include "KelvoCore/AutoBackup.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "MemoryHub/KelvoHub.h"
#include "KelvoCore/KelvoStore.h"
#include "Accounts/Migration.h"
#include "Platform/Preferences.h"
#include "Platform/PreferencesSaveCheck.h"
#include "Shell/Model/ShellModel.h"
#include "App/SoftwareUpdater.h"
#include "Usage/UsageHub.h"

#include "Common/EventWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUuid>

TEST(AppDelegate, TakesOnlyWellFormedClaudeLinks)
{
    struct Case
    {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"claude://x", true},
        {"CLAUDE://login/callback?code=abc", true},
        {"Claude://x", true},
        {"https://claude.ai/login", false},
        {"claudex://x", false},
        {"file:///etc/passwd", false},
        {"claude://a b", false},
        {"not a link", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppDelegate::acceptedLink(QString::fromUtf8(c.text)).has_value(), c.accepted);
    }
    // An accepted link comes back with its scheme in lower case and its query untouched.
    EXPECT_EQ(AppDelegate::acceptedLink(QStringLiteral("CLAUDE://x?y=1"))->toString(),
              QStringLiteral("claude://x?y=1"));
}

TEST(AppDelegate, ThePreviousApplicationsPreferencesAreCopiedBeforeTheAppearanceIsApplied)
{
    Preferences::openLegacy()->setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
    AppDelegate delegate;
    delegate.willFinishLaunching(nullptr);
    EXPECT_EQ(Preferences::open()->value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
    // The copied value alone would not prove the order: had the appearance been applied before the
    // copy, the line above would still pass and this one would fail.
    EXPECT_EQ(AppAppearance::instance()->setting(), AppearanceSetting::Dark);
}

TEST(AppDelegate, IsTheSharedDelegateOnceLaunchBegins)
{
    AppDelegate delegate;
    // Construction alone does not publish the delegate; code that asks for the shared one before
    // willFinishLaunching gets null.
    EXPECT_EQ(AppDelegate::shared(), nullptr);
    delegate.willFinishLaunching(nullptr);
    EXPECT_EQ(AppDelegate::shared(), &delegate);
}

namespace {

// A window system with no windows that counts how often it is asked.
class CountingWindowList : public WindowList
{
public:
    // The count lives outside the object because the setup's factory gives the list away as a
    // unique_ptr, so the test keeps only the counter. It is atomic so that it may be raised on one
    // thread and read on another.
    explicit CountingWindowList(std::shared_ptr<std::atomic_int> looks) : m_looks(std::move(looks)) {}
    std::optional<pid_t> frontmostPid() override
    {
        ++*m_looks;
        return std::nullopt;
    }
    // Not counted: only questions about the frontmost process raise the number.
    std::optional<int> windowCount(pid_t) override { return std::nullopt; }

private:
    std::shared_ptr<std::atomic_int> m_looks;
};

} // namespace

TEST(AppDelegate, LaunchStartsTheRealGraphWithEveryTimerRunning)
{
    // An idle Claude Desktop account, a Code conversation of the default installation to
    // share with it, and daily backups: each timer leaves a trace of having run.
    const ProfileStore accounts(ProfileStore::defaultRoot());
    Profile idle;
    idle.id = QUuid::createUuid();
    idle.name = QStringLiteral("Idle");
    idle.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Saved before the delegate is built, so the account is already in the file when launch reads
    // it.
    accounts.save({idle});
    const QString sessions = QStringLiteral("/claude-code-sessions/acct/org");
    ASSERT_TRUE(QDir().mkpath(AppPaths::claudeDesktopConfigFolder() + sessions));
    QFile conversation(AppPaths::claudeDesktopConfigFolder() + sessions + QStringLiteral("/local_a.json"));
    ASSERT_TRUE(conversation.open(QIODevice::WriteOnly));
    conversation.write(R"({"sessionId":"local_a","cliSessionId":"c-a","cwd":"/home/me"})");
    conversation.close();
    // The account gets the same acct/org folder but no conversation, so a local_a.json found there
    // at the end can only have been put there by the sharing.
    ASSERT_TRUE(QDir().mkpath(accounts.userDataFolder(idle.id) + sessions));
    // The settings object lives only for this statement; its destructor writes the value out, so
    // the delegate finds it when it opens the preferences itself.
    Preferences::open()->setValue(QLatin1String(CodeSessionSharer::settingKey), true);
    Preferences::open()->setValue(QLatin1String(AutoBackupLoop::frequencyKey), QStringLiteral("daily"));

    const auto looks = std::make_shared<std::atomic_int>(0);
    AppDelegate::Setup setup;
    // The pointer is captured by value, so every list the factory makes adds to the same counter.
    setup.windows = [looks] { return std::make_unique<CountingWindowList>(looks); };
    // Short intervals let several rounds pass within the waits below: for a single watcher, six
    // looks at 20 ms take about 120 ms.
    setup.windowPoll = std::chrono::milliseconds(20);
    setup.sessionSharePoll = std::chrono::milliseconds(50);
    AppDelegate delegate(setup);
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();

    // Written off the window's thread.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QFile::exists(AppPaths::desktopEntriesFolder() + QStringLiteral("/kelvo-ai.desktop")); }));
    EXPECT_TRUE(Preferences::open()->contains(QLatin1String(Migration::launcherVersionKey)))
        << "the launcher upgrade ran";
    EXPECT_TRUE(delegate.updater()->isStarted());
    ASSERT_NE(delegate.closeWatcher(), nullptr);
    ASSERT_NE(delegate.sessionSharer(), nullptr);
    EXPECT_TRUE(delegate.autoBackups()->isStarted());
    // The backup is copied on a thread of its own.
    EXPECT_TRUE(QTest::qWaitFor([] {
        return QDir(AutoBackup::defaultFolder()).entryList({QStringLiteral("*.kelvobackup")}, QDir::Dirs).size() == 1;
    })) << "the start's backup check made the due backup";
    // Both window watchers poll: several looks within a fraction of a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return *looks >= 6; }, 30000)) << looks->load();
    // Waits for the file under the idle account's own data folder, not the one written above in
    // the default installation.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(accounts.userDataFolder(idle.id) + sessions + QStringLiteral("/local_a.json")); },
        10000))
        << "the session sharing ran";
}

TEST(AppDelegate, TheQuitIsAnsweredLaterAndOnce)
{
    // This delegate is never launched, so the quit has to be answered without anything that launch
    // sets up.
    AppDelegate delegate;
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    delegate.applicationShouldTerminate();
    // Asked again while the first request is still pending; this must not lead to a second answer.
    delegate.applicationShouldTerminate();
    EXPECT_TRUE(delegate.isTerminating());
    // The answer is not sent from inside the call, so a caller can still connect to
    // terminationReplied after asking.
    EXPECT_EQ(replied.count(), 0);
    ASSERT_TRUE(replied.wait(2000));
    // wait() returns at the first signal, so the queue is emptied before counting; otherwise a
    // second answer still queued would go unseen.
    ASSERT_TRUE(KelvoTest::drainQueued()) << "a second answer would have been queued by now";
    EXPECT_EQ(replied.count(), 1);
}

TEST(AppDelegate, BuildsTheSharedObjectsInOrder)
{
    AppDelegate delegate;
    QStringList made;
    // children() lists direct children in the order they were given their parent, which here
    // stands for the order of construction. A new child object of the delegate, or a changed
    // order, has to be entered in the list below.
    for (QObject *child : delegate.children())
        made.append(QString::fromLatin1(child->metaObject()->className()));
    EXPECT_EQ(made, (QStringList {"ProfileManager", "ClaudeActivationWatcher", "ShellModel", "SoftwareUpdater",
                                  "KelvoHub", "ClaudeAccountsModel", "UsageHub", "DashboardStore",
                                  "PromptEngineSettings", "AutoBackupStatus",
                                  "PreferencesSaveCheck"}));

    // The environment has to hand out the delegate's own objects: pages that read it and code that
    // asks the delegate must see the same state, so pointers are compared.
    const AppEnvironment environment = delegate.environment();
    EXPECT_EQ(environment.manager, delegate.manager());
    EXPECT_EQ(environment.shell, delegate.shell());
    EXPECT_EQ(environment.kelvo, delegate.kelvo());
    EXPECT_EQ(environment.claudeAccounts, delegate.claudeAccounts());
    EXPECT_EQ(environment.dashboards, delegate.dashboards());
    EXPECT_EQ(delegate.dashboards()->url(), AppPaths::dataHome() + "/KelvoAI/layouts.json");
    EXPECT_EQ(environment.usage, delegate.usage());
    ASSERT_NE(delegate.kelvo()->store(), nullptr);
    EXPECT_EQ(delegate.kelvo()->store()->path(), KelvoStore::defaultPath());
    EXPECT_EQ(delegate.manager()->store().root(), ProfileStore::defaultRoot());
    EXPECT_FALSE(delegate.usage()->loaded()) << "no log is read while the graph is built";
    EXPECT_FALSE(delegate.usage()->loading());
}

namespace {

// Three Claude Desktop accounts in the accounts file; fake instances run on the first and
// the third. Returns the accounts.
QList<Profile> threeAccountsTwoRunning(FakeClaudeDesktop &fake, QList<ClaudeInstance> &instances)
{
    // The accounts are saved before any process starts, because the data folders passed to the
    // fakes are derived from the ids. Callers build their delegate afterwards, so launch meets
    // processes that are already running.
    const ProfileStore store(ProfileStore::defaultRoot());
    QList<Profile> profiles;
    for (const char *name : {"First", "Second", "Third"}) {
        Profile profile;
        profile.id = QUuid::createUuid();
        profile.name = QLatin1String(name);
        profile.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        profiles.append(profile);
    }
    store.save(profiles);
    // The second account stays stopped, so a check of the list order also shows that an account
    // without a process is passed over.
    for (const qsizetype index : {0, 2}) {
        const QString folder = store.userDataFolder(profiles.at(index).id);
        // The data folder on the command line is what ties a process to its account.
        instances.append(fake.start({QStringLiteral("--user-data-dir=") + folder}));
        // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns the accounts.
        EXPECT_TRUE(FakeClaudeDesktop::waitForFile(folder));
    }
    return profiles;
}

// xdg-mime in its generic mode, and a desktop entry of the fake Claude Desktop to give the
// scheme back to.
void givesTheSchemeToFakeClaudeDesktop(FakeClaudeDesktop &fake)
{
    // xdg-mime chooses its desktop-specific tools from these variables. With them unset it edits
    // mimeapps.list itself, the file schemeHandler() reads. Child processes inherit the
    // environment, so this has to come before launch claims the scheme.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    // writeFile is given a path relative to the fake home, so the home and the slash after it are
    // cut off: with a home of /tmp/h, /tmp/h/.local/share/applications becomes
    // .local/share/applications. The entries folder must therefore lie inside that home.
    const QString applications = AppPaths::desktopEntriesFolder().mid(fake.home.path().size() + 1);
    fake.home.writeFile(applications + QStringLiteral("/claude.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Claude\nExec=" + fake.executable.toUtf8()
                            + " %u\nMimeType=x-scheme-handler/claude;\n");
}

// The scheme's handler as mimeapps.list holds it.
QString schemeHandler()
{
    QFile list(AppPaths::configHome() + QStringLiteral("/mimeapps.list"));
    // A missing file gives an empty string, which equals no handler's name, so the polls that call
    // this simply go on.
    if (!list.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : list.readAll().split('\n')) {
        // The prefix is 24 characters long and the value may be a list ending in semicolons:
        // x-scheme-handler/claude=kelvo-ai.desktop; gives kelvo-ai.desktop. The first matching
        // line decides, whichever group of the file it stands in.
        if (line.startsWith("x-scheme-handler/claude="))
            return QString::fromUtf8(line.mid(24)).section(QLatin1Char(';'), 0, 0);
    }
    return {};
}

AppDelegate::Setup fastSetup()
{
    AppDelegate::Setup setup;
    // Stopping and process detection are polled quickly, so that the quit tests spend little time
    // between a process ending and the delegate noticing it.
    setup.timing.stopInterval = std::chrono::milliseconds(25);
    setup.timing.processPoll = std::chrono::milliseconds(100);
    // xdg-mime is a shell script of several processes: on a loaded machine it can take longer
    // than the quit's usual limit, and these tests are about the scheme being given back.
    setup.releaseLimit = std::chrono::seconds(30);
    return setup;
}

} // namespace

TEST(AppDelegate, QuittingStopsTheRunningAccountsInListOrderThenGivesTheSchemeBack)
{
    FakeClaudeDesktop fake;
    givesTheSchemeToFakeClaudeDesktop(fake);
    QList<ClaudeInstance> instances;
    const QList<Profile> profiles = threeAccountsTwoRunning(fake, instances);
    // Set before the delegate exists; the test after this one leaves it out and expects the
    // processes to survive.
    Preferences::open()->setValue(QStringLiteral("stopInstancesOnQuit"), true);

    AppDelegate delegate(fastSetup());
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();
    // Launch claims the scheme in the background. Quitting before that is done would leave nothing
    // to give back, and the handler recorded at each stop would mean nothing.
    ASSERT_TRUE(QTest::qWaitFor([] { return schemeHandler() == QStringLiteral("kelvo-ai.desktop"); }, 10000));
    ProfileManager *manager = delegate.manager();
    // Both processes must be in the running table before the snapshot below is taken, or a stop
    // could go unrecorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().size() == 2; }, 10000));
    // Which account left the running table, and who held the scheme at that moment.
    QList<std::pair<QUuid, QString>> stopped;
    QSet<QUuid> before(manager->running().keyBegin(), manager->running().keyEnd());
    QObject::connect(manager, &ProfileManager::runningChanged, manager, [&] {
        // An account counts as stopped when it was in the last snapshot and is gone now: from
        // {first, third} to {third} records the first. Two accounts leaving in one signal would be
        // recorded in the set's own order, which is unspecified, so the list order shows only when
        // they leave one at a time.
        for (const QUuid &id : std::as_const(before)) {
            if (!manager->running().contains(id))
                stopped.append({id, schemeHandler()});
        }
        // Without a new snapshot, an account that has stopped would be recorded again at every
        // later change.
        before = QSet<QUuid>(manager->running().keyBegin(), manager->running().keyEnd());
    });
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);

    delegate.applicationShouldTerminate();
    // Longer than the 30 seconds fastSetup() allows for the release, so a slow xdg-mime does not
    // fail the test by itself.
    ASSERT_TRUE(replied.wait(40000));

    const QString ours = QStringLiteral("kelvo-ai.desktop");
    // The scheme is still ours at both stops, so it is given back only after the last account has
    // ended.
    EXPECT_EQ(stopped, (QList<std::pair<QUuid, QString>> {{profiles.at(0).id, ours}, {profiles.at(2).id, ours}}));
    for (const ClaudeInstance &instance : instances)
        EXPECT_TRUE(instance.isTerminated());
    // Read right after the reply: the release has to be complete before the quit is answered.
    EXPECT_EQ(schemeHandler(), QStringLiteral("claude.desktop"));
}

TEST(AppDelegate, QuittingLeavesTheInstancesRunningByDefaultAndStillGivesTheSchemeBack)
{
    FakeClaudeDesktop fake;
    givesTheSchemeToFakeClaudeDesktop(fake);
    QList<ClaudeInstance> instances;
    // Only the processes matter here, so the returned accounts are not kept.
    threeAccountsTwoRunning(fake, instances);

    AppDelegate delegate(fastSetup());
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor([] { return schemeHandler() == QStringLiteral("kelvo-ai.desktop"); }, 10000));
    // The accounts must be known as running first; otherwise their survival would show only that
    // the quit had not found them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.manager()->running().size() == 2; }, 10000));
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    delegate.applicationShouldTerminate();
    ASSERT_TRUE(replied.wait(40000));
    for (const ClaudeInstance &instance : instances)
        EXPECT_FALSE(instance.isTerminated());
    EXPECT_EQ(schemeHandler(), QStringLiteral("claude.desktop"));
}

// An xdg-mime that never ends does not hold the quit: the window's thread keeps answering
// while the scheme is given back, and the quit goes on after the release limit.
TEST(AppDelegate, AReleaseOfTheSchemeThatHangsHoldsTheQuitOnlyForItsLimit)
{
    FakeClaudeDesktop fake;
    givesTheSchemeToFakeClaudeDesktop(fake);
    const QString tools = fake.home.path() + QStringLiteral("/tools");
    // A query answers at once that the scheme is ours, so there is something to give back; any
    // other call hangs. exec puts sleep in place of the shell, so ending the child ends the sleep
    // too, with no process left behind it.
    fake.home.writeFile(QStringLiteral("tools/xdg-mime"), "#!/bin/sh\n"
                                                          "[ \"$1\" = query ] && echo kelvo-ai.desktop && exit 0\n"
                                                          "exec sleep 60\n");
    QFile::setPermissions(tools + QStringLiteral("/xdg-mime"), QFile::ReadOwner | QFile::ExeOwner);
    // Put first in PATH so that this script is found before the system's xdg-mime, and set before
    // launch so that each child started from then on inherits it.
    qputenv("PATH", (tools + u':' + qEnvironmentVariable("PATH")).toUtf8());
    AppDelegate::Setup setup = fastSetup();
    // Replaces the 30 seconds of fastSetup(), which would outlast the wait for the reply below.
    setup.releaseLimit = std::chrono::milliseconds(300);
    AppDelegate delegate(setup);
    delegate.willFinishLaunching(nullptr);
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    int answered = 0;
    QTimer ticks;
    // Only ticks before the reply count. At 10 ms a tick, a 300 ms limit leaves room for about 30,
    // so asking for more than 3 still holds on a busy machine, while a blocked event loop would
    // give none.
    QObject::connect(&ticks, &QTimer::timeout, &delegate, [&] { answered += replied.isEmpty() ? 1 : 0; });
    ticks.start(10);

    delegate.applicationShouldTerminate();
    // Five seconds is far less than the script's sleep of 60, so a reply in this time means the
    // quit stopped waiting for it.
    ASSERT_TRUE(replied.wait(5000));
    EXPECT_GT(answered, 3) << "the window's thread answered meanwhile";
    // The hanging script can outlast the quit, so the test ends the child processes itself.
    ChildProcess::endAll(std::chrono::milliseconds(300));
}

TEST(AppDelegate, AnAutomaticBackupHoldsTheLayoutsFileOnceSaved)
{
    Preferences::open()->setValue(QLatin1String(AutoBackupLoop::frequencyKey), QStringLiteral("daily"));
    AppDelegate delegate;
    // Adding a widget writes the layouts file at once, as the next check requires; the backup
    // needs that file to have something to copy.
    delegate.dashboards()->add(WidgetKind::activeProjects);
    ASSERT_TRUE(QFile::exists(delegate.dashboards()->url()));
    // Both spies are attached before the backup starts, so neither signal can be missed. The
    // status must change within the same check, since it is counted as soon as checked arrives.
    QSignalSpy statusChanges(delegate.environment().autoBackup, &AutoBackupStatus::changed);
    QSignalSpy checked(delegate.autoBackups(), &AutoBackupLoop::checked);
    delegate.runAutoBackup();
    ASSERT_TRUE(checked.wait(20000)) << "the backup is written away from the window's thread";
    EXPECT_EQ(statusChanges.size(), 1) << "the settings learn of the backup";
    EXPECT_TRUE(delegate.environment().autoBackup->lastBackup().has_value());

    const QString folder = AutoBackup::defaultFolder();
    const QStringList backups = QDir(folder).entryList({QStringLiteral("*.kelvobackup")}, QDir::Dirs);
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(backups.size(), 1);
    const QString copy = folder + "/" + backups.first() + "/layouts.json";
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    QFile original(delegate.dashboards()->url());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Compared byte for byte: the backup holds a plain copy of the file, not a layout written
    // anew.
    EXPECT_EQ(copied.readAll(), original.readAll());
}

TEST(AppDelegate, AMemoryDatabaseThatCannotOpenLeavesARunningApplicationWithTheReason)
{
    // A folder where the database file belongs.
    ASSERT_TRUE(QDir().mkpath(KelvoStore::defaultPath()));
    AppDelegate delegate;
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();
    // Only the store is missing. The hub itself exists and carries the reason, so code that uses
    // the hub has to check store() for null.
    EXPECT_EQ(delegate.kelvo()->store(), nullptr);
    ASSERT_TRUE(delegate.kelvo()->openError().has_value());
    EXPECT_TRUE(delegate.kelvo()->openError()->startsWith(QStringLiteral("Memory database error: ")))
        << delegate.kelvo()->openError()->toStdString();
    EXPECT_EQ(delegate.environment().kelvo, delegate.kelvo());
    delegate.runAutoBackup(); // nothing to back up, nothing fails

    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    // The quit must be answered without a store as well, or the application could not be closed in
    // this state.
    delegate.applicationShouldTerminate();
    EXPECT_TRUE(replied.wait(5000));
}

// Settings that cannot be written (here the preferences' folder is a file) are said once, as
// a notice; launch writes preferences, so it is known once launch has completed.
TEST(AppDelegate, PreferencesThatCannotBeSavedAreSaidOnceAsANotice)
{
    // The file takes the very path the preferences' folder would have, so neither the folder nor a
    // file in it can be created. Its parent is made first, and the folder must not exist yet, or
    // the open below fails.
    QFile blocker(QFileInfo(AppPaths::preferencesFile()).path());
    ASSERT_TRUE(QDir().mkpath(AppPaths::configHome()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppDelegate delegate;
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();

    ASSERT_NE(delegate.environment().preferencesSaved, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.environment().preferencesSaved->failure().has_value(); }));
    const auto unsaved = [&] {
        // Counted by id, so notices about other matters do not affect the result.
        return std::count_if(delegate.shell()->notices().cbegin(), delegate.shell()->notices().cend(),
                             [](const ShellNotification &n) { return n.id == QStringLiteral("preferences-unsaved"); });
    };
    EXPECT_EQ(unsaved(), 1);
    delegate.shell()->setSidebarCollapsed(true);
    // Attached after the sidebar change, so only notices caused by the explicit check are counted.
    QSignalSpy noticed(delegate.shell(), &ShellModel::noticesChanged);
    // The folder is still blocked, so this check meets the same failure again and must not add a
    // second notice.
    delegate.environment().preferencesSaved->check();
    EXPECT_EQ(noticed.count(), 0) << "said once";
    EXPECT_EQ(unsaved(), 1);
}

// The memory is backed up even when a side file cannot be read; the file is named in a
// notice and in what the automatic backup remembers.
TEST(AppDelegate, AnAutomaticBackupWithAnUnreadableLayoutsFileHoldsTheMemoryAndNamesTheFile)
{
    Preferences::open()->setValue(QLatin1String(AutoBackupLoop::frequencyKey), QStringLiteral("daily"));
    // A folder cannot be opened as a file even by a user whom file permissions do not stop, so the
    // read fails wherever the test runs.
    ASSERT_TRUE(QDir().mkpath(DashboardStore::defaultPath())); // a folder where the file belongs
    AppDelegate delegate;
    QSignalSpy checked(delegate.autoBackups(), &AutoBackupLoop::checked);
    delegate.runAutoBackup();
    ASSERT_TRUE(checked.wait(20000));

    const QString folder = AutoBackup::defaultFolder();
    const QStringList backups = QDir(folder).entryList({QStringLiteral("*.kelvobackup")}, QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(QFile::exists(folder + "/" + backups.first() + "/memory.sqlite"));
    // The file is left out altogether, with no empty or partial copy that a restore could take for
    // real layouts.
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + backups.first() + "/layouts.json"));
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    // A file left out is kept apart from a failed backup: the error key stays unset, and the other
    // key holds the file's name followed by an opening bracket and further text.
    EXPECT_FALSE(preferences->contains(QLatin1String(AutoBackupLoop::errorKey)));
    EXPECT_TRUE(preferences->value(QLatin1String(AutoBackupLoop::leftOutKey)).toString().startsWith("layouts.json ("))
        << preferences->value(QLatin1String(AutoBackupLoop::leftOutKey)).toString().toStdString();
    const QList<ShellNotification> &notices = delegate.shell()->notices();
    // One file left out gives one notice; the check is fatal because first() below needs an entry.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().id, QStringLiteral("backup-left-out"));
    EXPECT_TRUE(notices.first().message.contains("layouts.json")) << notices.first().message.toStdString();
}
