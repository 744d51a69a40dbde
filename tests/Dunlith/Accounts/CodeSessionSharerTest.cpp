/*
 * Checks which folders the session sharer merges and when it does so. The first test passes fixed
 * profiles to the static store list and compares roots and running flags. The second runs a
 * manager against a fake Claude Desktop, puts one entry into the default folder and watches
 * whether it reaches an idle and a busy account. Its order matters: the folders are laid out
 * first, the sharer starts while sharing is off, and the busy account is opened before the setting
 * is switched on.
 */
#include "Platform/AppPaths.h"
#include "Accounts/CodeSessionSharer.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Accounts/ManagerTestSupport.h"
#include "Platform/Preferences.h"
#include "Common/EventWaits.h"
#include "Common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QDirIterator>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace std::chrono_literals;
using Store = CodeSessionSync::Store;

namespace {

Profile profile(const char *id, AIProvider provider)
{
    Profile p;
    p.id = QUuid::fromString(QLatin1String(id));
    p.name = QStringLiteral("p");
    p.provider = provider;
    return p;
}

QByteArray entry(const QString &id)
{
    return QStringLiteral(R"({"sessionId":"local_%1","cliSessionId":"c-%1","cwd":"/home/me"})").arg(id).toUtf8();
}

// Dates everything in the folder an hour back, as if it had been written long ago.
void age(const QString &folder)
{
    // The first element leaves the access time alone; the second sets the modification time to
    // 3600 seconds before now.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext())
        ::utimensat(AT_FDCWD, QFile::encodeName(entries.next()).constData(), times, 0);
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
}

// The index folder of a data folder, two levels down.
QString index(const QString &dataFolder) { return dataFolder + "/claude-code-sessions/acct/org"; }

} // namespace

TEST(CodeSessionSharer, TakesTheDefaultFolderAndTheClaudeDesktopAccounts)
{
    KelvoTest::TestHome t;
    const ProfileStore store(t.path() + "/Dunlith");
    const Profile desk = profile("{0f8fad5b-d9cb-469f-a165-70867728950e}", AIProvider::claudeDesktop);
    const Profile code = profile("{7c9e6679-7425-40de-944b-e07fc1f90ae7}", AIProvider::claudeCode);
    const Profile busy = profile("{16fd2706-8baf-433b-82eb-8c7fada847da}", AIProvider::claudeDesktop);

    // Only the third profile's id is in the running set. The default folder takes its flag from
    // the last argument instead, and the Claude Code profile yields no store.
    const QList<Store> stores = CodeSessionSharer::stores({desk, code, busy}, store, {busy.id},
                                                          CodeSessionSharer::DefaultInstance::running);
    EXPECT_EQ(stores, (QList<Store> {
                          {.root = t.configHome() + "/Claude/claude-code-sessions", .running = true},
                          {.root = store.userDataFolder(desk.id) + "/claude-code-sessions", .running = false},
                          {.root = store.userDataFolder(busy.id) + "/claude-code-sessions", .running = true},
                      }));
    // The id was given in lower case with braces; the folder name has it in upper case without
    // them.
    EXPECT_TRUE(stores.at(1).root.contains("/profiles/0F8FAD5B-D9CB-469F-A165-70867728950E/user-data/"));
}

TEST(CodeSessionSharer, SharesWhileSwitchedOnAndNeverIntoARunningAccount)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + "/Dunlith");
    const Profile idle = *manager->add("Idle", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill");
    const Profile busy = *manager->add("Busy", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill");
    const QString defaultFolder = AppPaths::claudeDesktopConfigFolder();
    const QString idleFolder = manager->store().userDataFolder(idle.id);
    const QString busyFolder = manager->store().userDataFolder(busy.id);
    // writeFile takes a path below the home folder, so the home's own path and the slash after it
    // are cut off.
    fake.home.writeFile(index(defaultFolder).mid(fake.home.path().size() + 1) + "/local_a.json", entry("a"));
    QDir().mkpath(index(idleFolder));
    QDir().mkpath(index(busyFolder));
    // Folders made a moment ago could pass for writes of the instance and end its isolation check
    // early.
    age(busyFolder);

    const std::unique_ptr<QSettings> preferences = Preferences::open();
    CodeSessionSharer sharer(manager.get(), *preferences, 50ms);
    KelvoTest::TimerLooks looks(&sharer);
    sharer.start();
    // Gives the sharer time to act; a look right after start would find no file whether sharing
    // was off or not.
    ASSERT_TRUE(looks.waitFor(2));
    EXPECT_FALSE(QFileInfo::exists(index(idleFolder) + "/local_a.json")) << "sharing is off";

    // The busy account's instance is starting and does not write into its folder: its
    // isolation check is under way.
    qputenv("FAKE_CLAUDE_DESKTOP_OPTIONS", ("--fake-write-to=" + fake.home.path() + "/elsewhere").toUtf8());
    const QFuture<void> opening = manager->open(busy);
    ASSERT_TRUE(manager->busy().contains(busy.id));

    preferences->setValue(CodeSessionSharer::settingKey, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(index(idleFolder) + "/local_a.json"); }, 30000));
    // One merge writes every folder it takes: once the one that wrote the idle account's is
    // over, the busy account's was passed over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sharer.syncing(); }, 30000));
    EXPECT_FALSE(QFileInfo::exists(index(busyFolder) + "/local_a.json"));
    // Waits out the check before the manager and the fake go out of scope.
    ASSERT_TRUE(finishes(opening));
}
