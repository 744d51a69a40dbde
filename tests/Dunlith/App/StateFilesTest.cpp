// The program's own state files replaced by what a hostile or broken home holds: nothing
// blocks, runs out of memory or replaces the thing that is there, nothing outside the
// program's folders is written, and what could not be read is kept aside and said.
#include "Accounts/ProfileManager.h"
#include "Accounts/ProfileStore.h"
#include "Dashboards/DashboardStore.h"
#include "Motion/SpeechKeyFiles.h"
#include "Platform/AppPaths.h"
#include "Platform/Preferences.h"
#include "Speech/MotionKeys.h"
#include "Usage/UsageIndex.h"
#include "Common/SpecialFiles.h"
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
