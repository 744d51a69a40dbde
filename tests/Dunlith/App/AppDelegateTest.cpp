#include "App/AppDelegate.h"

#include "DesignSystem/Tokens/AppAppearance.h"
#include "Platform/AppPaths.h"
#include "App/AutoBackupLoop.h"
#include "Dashboards/DashboardStore.h"
#include "KelvoCore/AutoBackup.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "MemoryHub/KelvoHub.h"
#include "KelvoCore/KelvoStore.h"
#include "Accounts/Migration.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"
#include "App/SoftwareUpdater.h"
#include "Usage/UsageHub.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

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
    EXPECT_EQ(AppDelegate::acceptedLink(QStringLiteral("CLAUDE://x?y=1"))->toString(),
              QStringLiteral("claude://x?y=1"));
}

TEST(AppDelegate, ThePreviousApplicationsPreferencesAreCopiedBeforeTheAppearanceIsApplied)
{
    Preferences::openLegacy()->setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
    AppDelegate delegate;
    delegate.willFinishLaunching(nullptr);
    EXPECT_EQ(Preferences::open()->value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
    EXPECT_EQ(AppAppearance::instance()->setting(), AppearanceSetting::Dark);
}

TEST(AppDelegate, IsTheSharedDelegateOnceLaunchBegins)
{
    AppDelegate delegate;
    EXPECT_EQ(AppDelegate::shared(), nullptr);
    delegate.willFinishLaunching(nullptr);
    EXPECT_EQ(AppDelegate::shared(), &delegate);
}

TEST(AppDelegate, UnderATestHarnessNoBackgroundWorkStarts)
{
    struct Case
    {
        bool harness;
        bool updaterStarted;
    };
    for (const Case c : {Case {true, false}, Case {false, true}}) {
        SCOPED_TRACE(c.harness);
        if (c.harness)
            qputenv(AppDelegate::testHarnessVariable, "");
        else
            qunsetenv(AppDelegate::testHarnessVariable);
        AppDelegate delegate;
        delegate.willFinishLaunching(nullptr);
        delegate.didFinishLaunching();
        EXPECT_EQ(delegate.underTestHarness(), c.harness);
        EXPECT_EQ(delegate.updater()->isStarted(), c.updaterStarted);
        EXPECT_EQ(delegate.closeWatcher() != nullptr, c.updaterStarted);
        EXPECT_EQ(delegate.sessionSharer() != nullptr, c.updaterStarted);
        EXPECT_EQ(delegate.autoBackups()->isStarted(), c.updaterStarted);
        // The launcher upgrade ran (with no accounts it only records the version) or not.
        EXPECT_EQ(Preferences::open()->contains(QLatin1String(Migration::launcherVersionKey)), c.updaterStarted);
        Preferences::open()->remove(QLatin1String(Migration::launcherVersionKey));
        // The claim's part runs either way.
        EXPECT_TRUE(QFile::exists(AppPaths::desktopEntriesFolder() + QStringLiteral("/kelvo-ai.desktop")));
    }
    qunsetenv(AppDelegate::testHarnessVariable);
}

TEST(AppDelegate, TheQuitIsAnsweredLaterAndOnce)
{
    AppDelegate delegate;
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    delegate.applicationShouldTerminate();
    delegate.applicationShouldTerminate();
    EXPECT_TRUE(delegate.isTerminating());
    EXPECT_EQ(replied.count(), 0);
    ASSERT_TRUE(replied.wait(2000));
    QTest::qWait(50);
    EXPECT_EQ(replied.count(), 1);
}

TEST(AppDelegate, BuildsTheSharedObjectsInOrder)
{
    AppDelegate delegate;
    QStringList made;
    for (QObject *child : delegate.children())
        made.append(QString::fromLatin1(child->metaObject()->className()));
    EXPECT_EQ(made, (QStringList {"ProfileManager", "ClaudeActivationWatcher", "ShellModel", "SoftwareUpdater",
                                  "KelvoHub", "ClaudeAccountsModel", "UsageHub", "DashboardStore"}));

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
    for (const qsizetype index : {0, 2}) {
        const QString folder = store.userDataFolder(profiles.at(index).id);
        instances.append(fake.start({QStringLiteral("--user-data-dir=") + folder}));
        EXPECT_TRUE(FakeClaudeDesktop::waitForFile(folder));
    }
    return profiles;
}

// xdg-mime in its generic mode, and a desktop entry of the fake Claude Desktop to give the
// scheme back to.
void givesTheSchemeToFakeClaudeDesktop(FakeClaudeDesktop &fake)
{
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    const QString applications = AppPaths::desktopEntriesFolder().mid(fake.home.path().size() + 1);
    fake.home.writeFile(applications + QStringLiteral("/claude.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Claude\nExec=" + fake.executable.toUtf8()
                            + " %u\nMimeType=x-scheme-handler/claude;\n");
}

// The scheme's handler as mimeapps.list holds it.
QString schemeHandler()
{
    QFile list(AppPaths::configHome() + QStringLiteral("/mimeapps.list"));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.startsWith("x-scheme-handler/claude="))
            return QString::fromUtf8(line.mid(24)).section(QLatin1Char(';'), 0, 0);
    }
    return {};
}

AppDelegate::Setup fastSetup()
{
    AppDelegate::Setup setup;
    setup.timing.stopInterval = std::chrono::milliseconds(25);
    setup.timing.processPoll = std::chrono::milliseconds(100);
    return setup;
}

} // namespace

TEST(AppDelegate, QuittingStopsTheRunningAccountsInListOrderThenGivesTheSchemeBack)
{
    FakeClaudeDesktop fake;
    givesTheSchemeToFakeClaudeDesktop(fake);
    QList<ClaudeInstance> instances;
    const QList<Profile> profiles = threeAccountsTwoRunning(fake, instances);
    Preferences::open()->setValue(QStringLiteral("stopInstancesOnQuit"), true);
    qputenv(AppDelegate::testHarnessVariable, "1");

    AppDelegate delegate(fastSetup());
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor([] { return schemeHandler() == QStringLiteral("kelvo-ai.desktop"); }, 10000));
    ProfileManager *manager = delegate.manager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().size() == 2; }, 10000));
    // Which account left the running table, and who held the scheme at that moment.
    QList<std::pair<QUuid, QString>> stopped;
    QSet<QUuid> before(manager->running().keyBegin(), manager->running().keyEnd());
    QObject::connect(manager, &ProfileManager::runningChanged, manager, [&] {
        for (const QUuid &id : std::as_const(before)) {
            if (!manager->running().contains(id))
                stopped.append({id, schemeHandler()});
        }
        before = QSet<QUuid>(manager->running().keyBegin(), manager->running().keyEnd());
    });
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);

    delegate.applicationShouldTerminate();
    ASSERT_TRUE(replied.wait(20000));

    const QString ours = QStringLiteral("kelvo-ai.desktop");
    EXPECT_EQ(stopped, (QList<std::pair<QUuid, QString>> {{profiles.at(0).id, ours}, {profiles.at(2).id, ours}}));
    for (const ClaudeInstance &instance : instances)
        EXPECT_TRUE(instance.isTerminated());
    EXPECT_EQ(schemeHandler(), QStringLiteral("claude.desktop"));
    qunsetenv(AppDelegate::testHarnessVariable);
}

TEST(AppDelegate, QuittingLeavesTheInstancesRunningByDefaultAndStillGivesTheSchemeBack)
{
    FakeClaudeDesktop fake;
    givesTheSchemeToFakeClaudeDesktop(fake);
    QList<ClaudeInstance> instances;
    threeAccountsTwoRunning(fake, instances);
    qputenv(AppDelegate::testHarnessVariable, "1");

    AppDelegate delegate(fastSetup());
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor([] { return schemeHandler() == QStringLiteral("kelvo-ai.desktop"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.manager()->running().size() == 2; }, 10000));
    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    delegate.applicationShouldTerminate();
    ASSERT_TRUE(replied.wait(5000));
    for (const ClaudeInstance &instance : instances)
        EXPECT_FALSE(instance.isTerminated());
    EXPECT_EQ(schemeHandler(), QStringLiteral("claude.desktop"));
    qunsetenv(AppDelegate::testHarnessVariable);
}

TEST(AppDelegate, AnAutomaticBackupHoldsTheLayoutsFileOnceSaved)
{
    Preferences::open()->setValue(QLatin1String(AutoBackupLoop::frequencyKey), QStringLiteral("daily"));
    AppDelegate delegate;
    delegate.dashboards()->add(WidgetKind::activeProjects);
    ASSERT_TRUE(QFile::exists(delegate.dashboards()->url()));
    delegate.runAutoBackup();

    const QString folder = AutoBackup::defaultFolder();
    const QStringList backups = QDir(folder).entryList({QStringLiteral("*.kelvobackup")}, QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    const QString copy = folder + "/" + backups.first() + "/layouts.json";
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    QFile original(delegate.dashboards()->url());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll());
}

TEST(AppDelegate, AMemoryDatabaseThatCannotOpenLeavesARunningApplicationWithTheReason)
{
    // A folder where the database file belongs.
    ASSERT_TRUE(QDir().mkpath(KelvoStore::defaultPath()));
    AppDelegate delegate;
    delegate.willFinishLaunching(nullptr);
    delegate.didFinishLaunching();
    EXPECT_EQ(delegate.kelvo()->store(), nullptr);
    ASSERT_TRUE(delegate.kelvo()->openError().has_value());
    EXPECT_TRUE(delegate.kelvo()->openError()->startsWith(QStringLiteral("Memory database error: ")))
        << delegate.kelvo()->openError()->toStdString();
    EXPECT_EQ(delegate.environment().kelvo, delegate.kelvo());
    delegate.runAutoBackup(); // nothing to back up, nothing fails

    QSignalSpy replied(&delegate, &AppDelegate::terminationReplied);
    delegate.applicationShouldTerminate();
    EXPECT_TRUE(replied.wait(5000));
}
