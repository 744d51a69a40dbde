// The program's own state files replaced by what a hostile or broken home holds: nothing
// blocks, runs out of memory or replaces the thing that is there, nothing outside the
// program's folders is written, and what could not be read is kept aside and said.
#include "Accounts/ProfileManager.h"
#include "App/SingleInstance.h"
#include "KelvoCore/AutoBackup.h"
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStore.h"
#include "Accounts/ProfileStore.h"
#include "Dashboards/DashboardStore.h"
#include "Motion/SpeechKeyFiles.h"
#include "Platform/AppPaths.h"
#include "Platform/Preferences.h"
#include "Speech/MotionKeys.h"
#include "Usage/UsageIndex.h"
#include "UsageLogs/UsageLogLines.h"
#include "Common/SpecialFiles.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimeZone>

#include <gtest/gtest.h>

using KelvoTest::SpecialFile;
using KelvoTest::TestHome;

namespace {

// One state file: where it lives, and the program opening it as at start and then writing
// it once as after a change. `told` is what the user is told about the file at start.
struct StateFile
{
    const char *name;
    QString (*path)();
    std::function<QString()> openAndChange;
    // Whether an unreadable file is renamed aside before the first write (else the write is
    // skipped, for a cache that is only ever rebuilt).
    bool setAside;
    // Whether the user is told at start.
    bool told;
};

QString profilesPath() { return ProfileStore::defaultRoot() + QStringLiteral("/profiles.json"); }
QString layoutsPath() { return DashboardStore::defaultPath(); }
QString cachePath() { return UsageIndex::cachePath(); }
QString confPath() { return AppPaths::preferencesFile(); }
QString keysPath() { return SpeechKeyFiles::motionKeys(); }

const StateFile stateFiles[] = {
    {"profiles", profilesPath,
     [] {
         QSettings preferences(AppPaths::configHome() + QStringLiteral("/other.conf"), QSettings::IniFormat);
         ProfileManager manager(ProfileStore(ProfileStore::defaultRoot()), nullptr, preferences);
         const QString told = manager.globalError().value_or(QString());
         manager.add(QStringLiteral("Work"), AIProvider::claudeCode, ProfileColor::blue, QStringLiteral("person.fill"));
         return told;
     },
     true, true},
    {"layouts", layoutsPath,
     [] {
         DashboardStore store(DashboardStore::defaultPath());
         const QString told = store.readError().value_or(QString());
         store.newLayout(QStringLiteral("Mine"));
         return told;
     },
     true, true},
    {"usageCache", cachePath,
     [] {
         UsageIndex::load({}, UsageIndex::cachePath(), QTimeZone::utc());
         return QString();
     },
     false, false},
    {"preferences", confPath,
     [] {
         const std::unique_ptr<QSettings> preferences = Preferences::open();
         preferences->setValue(QStringLiteral("sidebarCollapsed"), true);
         preferences->sync();
         return QString();
     },
     true, false},
    {"speechKeys", keysPath,
     [] {
         MotionKeys {{{QStringLiteral("OPENAI_API_KEY"), QStringLiteral("sk-new")}}}.save(SpeechKeyFiles::motionKeys());
         return QString();
     },
     true, false},
};

struct Home
{
    const StateFile *file;
    SpecialFile kind;
};

std::vector<Home> homes()
{
    std::vector<Home> list;
    for (const StateFile &file : stateFiles) {
        for (SpecialFile kind : {SpecialFile::fifo, SpecialFile::deviceCopy, SpecialFile::deviceLink, SpecialFile::folder,
                                 SpecialFile::danglingLink, SpecialFile::outsideLink, SpecialFile::oversized}) {
            // 200 MB is a cache of a few years of heavy use: it is read and rebuilt.
            if (kind == SpecialFile::oversized && !file.setAside)
                continue;
            list.push_back({&file, kind});
        }
    }
    return list;
}

std::string homeName(const testing::TestParamInfo<Home> &info)
{
    return std::string(info.param.file->name) + "_" + KelvoTest::nameOf(info.param.kind);
}

class StateFiles : public testing::TestWithParam<Home>
{
};

} // namespace

TEST_P(StateFiles, AreNeverReplacedWhenSpecialAndAreKeptAsideAndSaid)
{
    TestHome home;
    const Home h = GetParam();
    const QString path = h.file->path();
    const QString outside = home.path() + QStringLiteral("/elsewhere");
    if (!KelvoTest::makeSpecialFile(h.kind, path, outside))
        GTEST_SKIP() << "this system does not let the test make a " << KelvoTest::nameOf(h.kind);

    const QString told = h.file->openAndChange();

    const QString kept = KelvoTest::whereNow(path);
    EXPECT_TRUE(KelvoTest::isUntouched(h.kind, kept, outside))
        << "what was there, or the file outside, was changed: " << kept.toStdString();
    if (h.file->setAside) {
        EXPECT_NE(kept, path) << "kept aside before the first write";
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << "the new state is a regular file";
    }
    if (h.file->told) {
        EXPECT_FALSE(told.isEmpty()) << "the user is told the file could not be read";
    }
}

INSTANTIATE_TEST_SUITE_P(Homes, StateFiles, testing::ValuesIn(homes()), homeName);

namespace {

// A file the program writes for itself: `make` makes it and hands its path to `look` while
// what made it still runs (a lock file goes with its holder).
using Look = std::function<void(const QString &path)>;
struct OwnFile
{
    const char *name;
    std::function<void(const Look &look)> make;
};

QString memory()
{
    KelvoStore store(KelvoStore::defaultPath());
    store.setupProject(QStringLiteral("Shop"), std::nullopt, {});
    return store.path();
}

void stateFile(const StateFile &file, const Look &look)
{
    file.openAndChange();
    look(file.path());
}

const OwnFile ownFiles[] = {
    {"profiles", [](const Look &look) { stateFile(stateFiles[0], look); }},
    {"layouts", [](const Look &look) { stateFile(stateFiles[1], look); }},
    {"usageCache",
     [](const Look &look) {
         const QString logs = AppPaths::home() + QStringLiteral("/.claude/projects");
         QDir().mkpath(logs + QStringLiteral("/p"));
         QFile log(logs + QStringLiteral("/p/s.jsonl"));
         ASSERT_TRUE(log.open(QIODevice::WriteOnly));
         log.write(UsageLogLines::assistant + '\n');
         log.close();
         UsageIndex::load({{QStringLiteral("default"), logs}}, UsageIndex::cachePath(), QTimeZone::utc());
         UsageIndex::waitForCacheWrite(UsageIndex::cachePath());
         look(UsageIndex::cachePath());
     }},
    {"speechKeys", [](const Look &look) { stateFile(stateFiles[4], look); }},
    {"memory", [](const Look &look) { look(memory()); }},
    {"memory's write-ahead log",
     [](const Look &look) {
         KelvoStore store(KelvoStore::defaultPath());
         store.setupProject(QStringLiteral("Shop"), std::nullopt, {});
         look(store.path() + QStringLiteral("-wal"));
         look(store.path() + QStringLiteral("-shm"));
     }},
    {"instance lock",
     [](const Look &look) {
         SingleInstance instance(AppPaths::instanceSocket(), AppPaths::instanceLock());
         ASSERT_EQ(instance.claim({}), SingleInstance::Outcome::primary);
         look(AppPaths::instanceLock());
     }},
    {"automatic backup",
     [](const Look &look) {
         KelvoStore store(KelvoStore::defaultPath());
         const QString backup = KelvoBackup::exportBackup(store, {memory()}, AutoBackup::defaultFolder(),
                                                          QStringLiteral("Auto"), QDateTime::currentDateTimeUtc(),
                                                          KelvoBackup::Origin::automatic)
                                    .folder;
         for (const QString &name : {QStringLiteral("memory.sqlite"), QStringLiteral("kelvo.sqlite"),
                                     QStringLiteral("manifest.json")})
             look(backup + u'/' + name);
     }},
};

} // namespace

// What the program keeps of the user's work (the memory, the accounts, usage, backups) is
// the user's alone from its first moment: the files it creates 0600, the folders it makes for
// them 0700, however wide the umask lets them be.
TEST(OwnFiles, AreTheUsersAloneAndTheFoldersMadeForThemToo)
{
    for (const OwnFile &file : ownFiles) {
        SCOPED_TRACE(file.name);
        TestHome home;
        file.make([&home](const QString &path) {
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            EXPECT_EQ(KelvoTest::unixMode(path), 0600) << path.toStdString();
            for (QString folder = QFileInfo(path).absolutePath(); folder != home.dataHome();
                 folder = QFileInfo(folder).absolutePath()) {
                EXPECT_EQ(KelvoTest::unixMode(folder), 0700) << folder.toStdString();
            }
        });
    }
}

// A data folder the user made, or an earlier version made, keeps the mode it has; the files
// made in it are the user's alone all the same.
TEST(OwnFiles, AFolderThatWasThereKeepsItsMode)
{
    TestHome home;
    for (const QString &folder : {AppPaths::kelvoDataFolder(), AppPaths::dunlithDataFolder()}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    }
    for (const OwnFile &file : ownFiles)
        file.make([&file](const QString &path) { EXPECT_EQ(KelvoTest::unixMode(path), 0600) << file.name; });
    EXPECT_EQ(KelvoTest::unixMode(AppPaths::kelvoDataFolder()), 0750);
    EXPECT_EQ(KelvoTest::unixMode(AppPaths::dunlithDataFolder()), 0750);
}
