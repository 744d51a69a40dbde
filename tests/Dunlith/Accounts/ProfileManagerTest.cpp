/*
 * Checks how a ProfileManager adds, edits, removes and restores accounts, keeps profiles.json in
 * step with its list and reports steps that fail. After a change the file is read through a fresh
 * ProfileStore, so a test sees what is on disk and not what the manager remembers. Launcher
 * applications come from a fake whose log the test shares: it records what was built and removed
 * and can make a build fail. Only the last test starts a process, to see that instances are
 * noticed without a refresh.
 */
#include "ClaudeDesktop/ClaudeApp.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Accounts/ManagerTestSupport.h"
#include "Platform/Preferences.h"
#include "Accounts/ProfileStoreError.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using KelvoTest::readAll;

using KelvoTest::TestHome;

namespace {

// The id is given by the caller, so a test can build two accounts with the same one. Fields not
// set here keep their defaults.
Profile account(const char *id, const char *name)
{
    Profile profile;
    profile.id = QUuid::fromString(QLatin1String(id));
    profile.name = QLatin1String(name);
    profile.createdAt = QDateTime(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC);
    return profile;
}

// Keeps the order of the list, so a comparison also checks where an account stands.
QStringList names(const QList<Profile> &profiles)
{
    QStringList result;
    for (const Profile &profile : profiles)
        result.append(profile.name);
    return result;
}

// Every entry of the freedesktop trash of the test's home.
QStringList trashed(const TestHome &home)
{
    // Entries whose names begin with a dot are listed only with the Hidden flag. A Trash that does
    // not exist yet gives an empty list.
    return QDir(home.dataHome() + "/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TEST(ProfileManager, AnUnreadableAccountsFileIsReportedAndSurvivesTheNextSave)
{
    TestHome home;
    const QString root = home.path() + "/Dunlith";
    // This is valid JSON with a bad id, so the failure comes from reading the account and not from
    // parsing the text.
    const QByteArray broken = "[{\"id\": \"not a uuid\", \"name\": \"Work\", \"createdAt\": \"2025-03-01T10:15:00Z\"}]";
    home.writeFile("Dunlith/profiles.json", broken);

    auto manager = startManager(root);
    ASSERT_TRUE(manager->globalError().has_value());
    EXPECT_TRUE(manager->globalError()->startsWith("Couldn't read profiles.json: ")) << *manager->globalError();
    // The lead alone would pass the check above; a longer message shows that a reason follows it.
    EXPECT_GT(manager->globalError()->size(), QString("Couldn't read profiles.json: ").size()) << "with the reason";
    EXPECT_TRUE(manager->profiles().isEmpty());
    EXPECT_EQ(readAll(root + "/profiles.json"), broken) << "starting leaves the file as it was";

    // The first save is the moment that could destroy the unreadable file, so it has to be moved
    // away before the new one is written.
    ASSERT_TRUE(manager->add("Personal", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill"));
    const QStringList aside = QDir(root).entryList({"profiles.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the unreadable file is set aside, not overwritten";
    EXPECT_EQ(readAll(root + "/" + aside.first()), broken);
    EXPECT_EQ(names(ProfileStore(root).load()), QStringList {"Personal"});

    // By now profiles.json is the manager's own readable file, so a further save must not set it
    // aside again.
    ASSERT_TRUE(manager->add("Second", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill"));
    EXPECT_EQ(QDir(root).entryList({"profiles.json.unreadable-*"}, QDir::Files), aside) << "set aside once";
}

TEST(ProfileManager, RaisesTheUpdateNoticeOnlyWhenTheInstalledVersionChanged)
{
    TestHome home;
    const QString executable = home.writeFile("opt/claude/claude-desktop", "#!/bin/sh\n");
    QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
    // Points the lookup of Claude Desktop at the script above, so the version is read from the
    // package.json written next to it and not from an installed program.
    qputenv(ClaudeApp::overrideVariable, executable.toUtf8());
    const auto installVersion = [&](const char *version) {
        home.writeFile("opt/claude/resources/app/package.json",
                       QByteArray("{\"name\": \"claude\", \"version\": \"") + version + "\"}");
    };
    // Opens the preferences anew on each call, to see what was stored and not an earlier copy.
    const auto lastSeen = [] { return Preferences::open()->value("lastSeenClaudeVersion").toString(); };

    installVersion("0.9.1");
    // The manager is a temporary and is gone at the end of the line, so each call stands for a new
    // start of the program. Only the stored version links one start to the next.
    EXPECT_FALSE(startManager(home.path() + "/Dunlith")->claudeUpdateNotice().has_value()) << "first run";
    EXPECT_EQ(lastSeen(), "0.9.1");
    EXPECT_FALSE(startManager(home.path() + "/Dunlith")->claudeUpdateNotice().has_value()) << "same version";

    // Read as text, 0.10.0 sorts before 0.9.1, so a notice that relied on text order would be
    // missed here.
    installVersion("0.10.0");
    const auto manager = startManager(home.path() + "/Dunlith");
    EXPECT_EQ(manager->claudeUpdateNotice(),
              QString("Claude Desktop was updated from 0.9.1 to 0.10.0. Each account's isolation is checked again "
                      "on its next launch."));
    // The new version is stored before the notice is dismissed, so the next start would not raise
    // it again.
    EXPECT_EQ(lastSeen(), "0.10.0");
    manager->dismissClaudeUpdateNotice();
    EXPECT_FALSE(manager->claudeUpdateNotice().has_value());
    qunsetenv(ClaudeApp::overrideVariable);
}

TEST(ProfileManager, AddTrimsTheNameAndRefusesABlankOne)
{
    TestHome home;
    const QString root = home.path() + "/Dunlith";
    auto manager = startManager(root);
    // Connected after the start, so only signals caused by the calls below are counted.
    QSignalSpy changes(manager.get(), &ProfileManager::profilesChanged);

    for (const char *blank : {"", "   ", " \n\t "}) {
        EXPECT_FALSE(manager->add(blank, AIProvider::claudeCode, ProfileColor::red, "leaf.fill")) << blank;
    }
    EXPECT_EQ(changes.size(), 0);
    // A refused name must stop before the save: an existing file would mean that the empty list
    // had been written.
    EXPECT_FALSE(QFile::exists(root + "/profiles.json")) << "nothing saved";

    // The space and the line break around the name go, and the account returned already has the
    // trimmed name.
    const auto added = manager->add("  Work \n", AIProvider::claudeCode, ProfileColor::red, "leaf.fill");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, "Work");
    EXPECT_EQ(added->provider, AIProvider::claudeCode);
    EXPECT_EQ(added->color, ProfileColor::red);
    EXPECT_EQ(added->symbol, "leaf.fill");
    EXPECT_FALSE(added->lastUsedAt.has_value());
    EXPECT_EQ(manager->profiles(), QList<Profile> {*added});
    EXPECT_EQ(ProfileStore(root).load().value(0).id, added->id);
    // Folders come later, for instance with createApp, so an account that is never used leaves
    // nothing but its entry in profiles.json.
    EXPECT_FALSE(QFileInfo::exists(root + "/profiles")) << "adding creates no folder";
}

TEST(ProfileManager, UpdateKeepsProviderAndDatesAndRebuildsAnExistingLauncher)
{
    TestHome home;
    const QString root = home.path() + "/Dunlith";
    // The manager gets the fake launchers and the test keeps this shared log, through which it can
    // still see what they did.
    auto log = std::make_shared<FakeLauncherApps::Log>();
    auto manager = startManager(root, log);
    const Profile withApp = addAccount(*manager, "With app");
    const Profile without = addAccount(*manager, "Without");
    manager->createApp(withApp);
    ASSERT_EQ(log->generated.size(), 1);
    // Building the launcher also creates the data folder.
    EXPECT_TRUE(QFileInfo(root + "/profiles/" + withApp.idString() + "/user-data").isDir());

    Profile edited = withApp;
    edited.name = "  Renamed ";
    edited.color = ProfileColor::green;
    edited.symbol = "moon.fill";
    // The provider and the creation date are changed on purpose: update has to take name, color
    // and symbol from the edited copy and these two from the stored account.
    edited.provider = AIProvider::claudeCode;
    edited.createdAt = edited.createdAt.addDays(-3);
    manager->update(edited);
    const Profile stored = manager->profiles().at(0);
    EXPECT_EQ(stored.name, "Renamed");
    EXPECT_EQ(stored.color, ProfileColor::green);
    EXPECT_EQ(stored.symbol, "moon.fill");
    EXPECT_EQ(stored.provider, AIProvider::claudeDesktop) << "the provider never changes";
    EXPECT_EQ(stored.createdAt, withApp.createdAt);
    ASSERT_EQ(log->generated.size(), 2) << "the launcher carries the new name";
    EXPECT_EQ(log->generated.last(), stored);
    // The path follows the trimmed new name, so the entry made for "With app" has been replaced.
    EXPECT_EQ(manager->generatedApps().value(withApp.id), "/apps/Claude Renamed.app");
    EXPECT_EQ(names(ProfileStore(root).load()), (QStringList {"Renamed", "Without"}));

    Profile other = without;
    other.name = "Other";
    // Only an account that already has a launcher gets it rebuilt; saving this one must not create
    // its first.
    manager->update(other);
    EXPECT_EQ(log->generated.size(), 2) << "no launcher, none built";

    other.name = "   ";
    manager->update(other);
    EXPECT_EQ(manager->profiles().at(1).name, "Other") << "a blank name is not stored";
}

TEST(ProfileManager, LauncherFailuresShowOnTheAccount)
{
    TestHome home;
    auto log = std::make_shared<FakeLauncherApps::Log>();
    auto manager = startManager(home.path() + "/Dunlith", log);
    const Profile desktop = addAccount(*manager, "Desk");
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);

    // The call is ignored without an error, so callers need not check the provider first.
    manager->createApp(code);
    EXPECT_TRUE(log->generated.isEmpty()) << "Claude Code accounts have no launcher";

    // The fake fails with this text, which has to appear as the reason after the manager's own
    // lead.
    log->failGenerate = "disk full";
    manager->createApp(desktop);
    EXPECT_EQ(manager->errors().value(desktop.id), "Couldn't create the app: disk full");
    log->failGenerate.clear();
    manager->createApp(desktop);
    EXPECT_FALSE(manager->errors().contains(desktop.id)) << "a successful build clears the error";
    EXPECT_EQ(manager->generatedApps().keys(), QList<QUuid> {desktop.id});

    manager->removeApp(desktop);
    EXPECT_TRUE(manager->generatedApps().isEmpty());
}

TEST(ProfileManager, RemoveMovesTheFolderToTheTrashButDeletesTheSignInToken)
{
    TestHome home;
    const QString root = home.path() + "/Dunlith";
    auto log = std::make_shared<FakeLauncherApps::Log>();
    auto manager = startManager(root, log);
    const Profile code = addAccount(*manager, "Code", AIProvider::claudeCode);
    const Profile kept = addAccount(*manager, "Kept", AIProvider::claudeCode);
    const QString folder = root + "/profiles/" + code.idString();
    // writeFile takes a path relative to the home, so the home's path and the slash after it are
    // cut off.
    home.writeFile(folder.mid(home.path().size() + 1) + "/claude-code/.credentials.json", "{\"token\": \"secret\"}");
    home.writeFile(folder.mid(home.path().size() + 1) + "/claude-code/settings.json", "{}");
    // Entered straight into the fake's list, because createApp builds nothing for a Claude Code
    // account. It shows that the removal takes along whatever launcher is registered.
    log->apps.insert(code.id, "/apps/Claude Code.app");

    manager->remove(code);
    EXPECT_FALSE(QFileInfo::exists(folder));
    ASSERT_EQ(trashed(home), QStringList {code.idString()});
    // The folder arrives under the account's id, with its inner layout unchanged, so the settings
    // can still be recovered from there.
    const QString inTrash = home.dataHome() + "/Trash/files/" + code.idString() + "/claude-code";
    EXPECT_TRUE(QFile::exists(inTrash + "/settings.json"));
    EXPECT_FALSE(QFile::exists(inTrash + "/.credentials.json")) << "the live token is not kept in the Trash";
    EXPECT_EQ(log->removed, QList<QUuid> {code.id});
    EXPECT_TRUE(manager->generatedApps().isEmpty());
    EXPECT_EQ(names(manager->profiles()), QStringList {"Kept"});
    EXPECT_EQ(names(ProfileStore(root).load()), QStringList {"Kept"});

    // This account has no folder on disk. A missing one must not count as a failed move, or the
    // account could never be removed.
    manager->remove(kept);
    EXPECT_TRUE(manager->profiles().isEmpty()) << "an account that never had a folder goes too";
}

TEST(ProfileManager, RestoreAppendsOnlyNewAccountsEachOnce)
{
    TestHome home;
    const QString root = home.path() + "/Dunlith";
    const Profile present = account("{11111111-1111-1111-1111-111111111111}", "Present");
    // Saved before the manager starts, so this account is already known when the backups are read.
    ProfileStore(root).save({present});
    auto manager = startManager(root);

    const QString onlyPresent = home.path() + "/backup-present.json";
    QFile::copy(root + "/profiles.json", onlyPresent);
    // With the file gone, any save would bring it back. That makes its absence below a sign that
    // nothing was written.
    QFile::remove(root + "/profiles.json");
    EXPECT_EQ(manager->restoreProfiles(onlyPresent), 0);
    EXPECT_FALSE(QFile::exists(root + "/profiles.json")) << "nothing to add, nothing saved";

    const Profile first = account("{22222222-2222-2222-2222-222222222222}", "First");
    const Profile second = account("{33333333-3333-3333-3333-333333333333}", "Second");
    // Same id, other name: identity goes by the id, and the entry that comes first in the backup
    // wins.
    Profile repeated = first;
    repeated.name = "First again";
    // Of the four entries First and Second are added. Present is in the list already and First
    // again repeats an id just taken, so the result is 2, in the order of the backup.
    const QString backup = home.writeFile("backup.json", ProfileStore::encode({first, present, second, repeated}));
    EXPECT_EQ(manager->restoreProfiles(backup), 2);
    EXPECT_EQ(names(manager->profiles()), (QStringList {"Present", "First", "Second"}));
    EXPECT_EQ(names(ProfileStore(root).load()), (QStringList {"Present", "First", "Second"}));

    const QString garbage = home.writeFile("garbage.json", "{not json");
    // Here the error goes to the caller as an exception, and the list stays at its three accounts.
    EXPECT_THROW(manager->restoreProfiles(garbage), ProfileStoreError);
    EXPECT_EQ(manager->profiles().size(), 3);
}

TEST(ProfileManager, FindsAnInstanceStartedByHandThroughALinkAndNoticesItsEnd)
{
    FakeClaudeDesktop fake;
    const QString root = fake.home.path() + "/Dunlith";
    auto manager = startManager(root);
    const Profile desk = addAccount(*manager, "Desk");
    const QString folder = root + "/profiles/" + desk.idString() + "/user-data";
    QDir().mkpath(folder);
    // The process is started with the link's path while the account has the real one. The two
    // texts differ, so they match only once the link is resolved.
    ASSERT_TRUE(QFile::link(folder, fake.home.path() + "/link"));
    // Connected before the start, so the one change counted below is the arrival of this instance.
    QSignalSpy runningChanges(manager.get(), &ProfileManager::runningChanged);

    const ClaudeInstance instance = fake.start({"--user-data-dir=" + fake.home.path() + "/link"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->running().value(desk.id) == instance; }, 30000))
        << "noticed without anyone calling refresh";
    EXPECT_EQ(manager->running().size(), 1);
    // The default is true, so only a stored false passes: the state was read when the instance was
    // noticed, without a call from the test.
    EXPECT_EQ(manager->desktopSignedIn().value(desk.id, true), false) << "no Cookies file: not signed in";

    // The same instance is found again both times. A signal for an equal map would make listeners
    // redo their work for nothing.
    manager->refresh();
    manager->refresh();
    EXPECT_EQ(runningChanges.size(), 1) << "an unchanged map is not announced again";

    // The instance is ended from outside the manager, so its entry can only go away through the
    // manager's own watching.
    instance.forceTerminate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty(); }, 30000));
}
