/*
 * Checks the two upgrades done at start: copying preferences from the former application's
 * settings, and rebuilding the launcher apps of accounts that have one. Both record in the current
 * settings that they are done, and that record decides whether a later call does anything. The
 * settings are INI files in a temporary home, so a test can prepare them, run the migration and
 * open them again to see what was stored. The launcher tests read the order of rebuilds from a log
 * shared with the fake that generates the apps.
 */
#include "Accounts/Migration.h"

#include "Accounts/ManagerTestSupport.h"
#include "Common/TestHome.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace KelvoTest;

namespace {

using Values = QMap<QString, QVariant>;

// Without values the file is opened as it stands, which is how the tests read back what the
// migration stored. Given values are written out before the object is returned.
std::unique_ptr<QSettings> settings(const TestHome &home, const QString &name, const Values &values = {})
{
    auto file = std::make_unique<QSettings>(home.configHome() + u'/' + name + QStringLiteral(".conf"), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        file->setValue(it.key(), it.value());
    file->sync();
    return file;
}

TEST(Migration, PreferencesAreCopiedOnceAndNeverOverAValueAlreadyThere)
{
    struct Case
    {
        const char *what;
        std::optional<Values> former; // nothing: no previous application
        Values current;
        // Compared as a list, so the order of the names counts too: appearance comes before
        // stopInstancesOnQuit.
        QStringList copied;
        Values after;
    };
    const QString dark = QStringLiteral("dark");
    const QList<Case> cases {
        {"nothing to copy", Values {}, {}, {}, {}},
        {"no previous application", std::nullopt, {}, {}, {}},
        {"first start",
         Values {{QStringLiteral("stopInstancesOnQuit"), true}, {QStringLiteral("appearance"), dark},
                 {QStringLiteral("other"), 1}},
         {},
         {QStringLiteral("appearance"), QStringLiteral("stopInstancesOnQuit")},
         {{QStringLiteral("appearance"), dark}, {QStringLiteral("stopInstancesOnQuit"), true}}},
        {"values already here win, even false or empty",
         Values {{QStringLiteral("appearance"), dark}, {QStringLiteral("stopInstancesOnQuit"), true},
                 {QStringLiteral("lastSeenClaudeVersion"), QStringLiteral("1.2")}},
         {{QStringLiteral("appearance"), QStringLiteral("light")}, {QStringLiteral("stopInstancesOnQuit"), false},
          {QStringLiteral("lastSeenClaudeVersion"), QString()}},
         {},
         {{QStringLiteral("appearance"), QStringLiteral("light")}, {QStringLiteral("stopInstancesOnQuit"), false},
          {QStringLiteral("lastSeenClaudeVersion"), QString()}}},
    };
    for (const Case &c : cases) {
        const TestHome home;
        // A missing former application is a null pointer, while an empty value map gives a
        // settings object without keys. The first two cases need this difference.
        const auto former = c.former ? settings(home, QStringLiteral("Dunlith"), *c.former) : nullptr;
        const auto current = settings(home, QStringLiteral("KelvoAI"), c.current);

        EXPECT_EQ(Migration::migratePreferences(former.get(), *current), c.copied) << c.what;

        const auto reread = settings(home, QStringLiteral("KelvoAI"));
        // The marker is expected in each case, also when nothing was copied or there was nothing
        // to copy from.
        EXPECT_TRUE(reread->value(QStringLiteral("migratedPreferencesFromDunlith")).toBool()) << c.what;
        // Presence is compared apart from the value: a stored empty string and a missing key would
        // otherwise look the same. Values are compared as text, so a boolean read from the INI
        // file as "true" still matches.
        for (const QString &key : Migration::migratedPreferenceKeys()) {
            EXPECT_EQ(reread->contains(key), c.after.contains(key)) << c.what << " " << key;
            if (c.after.contains(key)) {
                EXPECT_EQ(reread->value(key).toString(), c.after.value(key).toString()) << c.what << " " << key;
            }
        }
        // Only the third case has this key in the former settings; it isn't among the migrated
        // ones and must stay behind.
        EXPECT_FALSE(reread->contains(QStringLiteral("other"))) << c.what;
    }
}

TEST(Migration, ASecondStartCopiesNothingEvenWhenTheOldPreferencesChanged)
{
    const TestHome home;
    const auto former = settings(home, QStringLiteral("Dunlith"), {{QStringLiteral("appearance"), QStringLiteral("dark")}});
    const auto current = settings(home, QStringLiteral("KelvoAI"));
    EXPECT_EQ(Migration::migratePreferences(former.get(), *current), QStringList {QStringLiteral("appearance")});

    // Two temptations for the second run: a key that was copied and then removed here, and a key
    // that is new in the former settings. Neither may be copied, because the marker from the first
    // run is still set.
    current->remove(QStringLiteral("appearance"));
    former->setValue(QStringLiteral("lastSeenClaudeVersion"), QStringLiteral("2.0"));
    EXPECT_EQ(Migration::migratePreferences(former.get(), *current), QStringList());
    EXPECT_FALSE(current->contains(QStringLiteral("appearance")));
    EXPECT_FALSE(current->contains(QStringLiteral("lastSeenClaudeVersion")));
}

// Three accounts, two of them with an app. The name differs from the Migration suite because
// GoogleTest doesn't allow TEST and TEST_F in one suite.
class MigrationUpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = startManager(home.dataHome() + QStringLiteral("/Dunlith"), log);
        first = addAccount(*manager, QStringLiteral("First"));
        addAccount(*manager, QStringLiteral("Without app"));
        second = addAccount(*manager, QStringLiteral("Second"));
        // Created in the reverse of the list order, so a rebuild in list order can be told from
        // one in creation order.
        manager->createApp(second);
        manager->createApp(first);
        // The apps made above are not part of an upgrade and must not show up in rebuilt().
        log->generated.clear();
    }

    // Hands out the names generated since the last call and empties the log, so each call covers
    // only what came after the previous one. It can be const because only the object behind the
    // pointer changes.
    QStringList rebuilt() const
    {
        QStringList names;
        for (const Profile &profile : log->generated)
            names.append(profile.name);
        log->generated.clear();
        return names;
    }

    // Declared first: the initializer of defaults uses it, and it is destroyed after the members
    // that work in its folder.
    TestHome home;
    std::shared_ptr<FakeLauncherApps::Log> log = std::make_shared<FakeLauncherApps::Log>();
    std::unique_ptr<ProfileManager> manager;
    Profile first;
    Profile second;
    std::unique_ptr<QSettings> defaults = settings(home, QStringLiteral("KelvoAI"));
};

TEST_F(MigrationUpgradeTest, LaunchersAreRebuiltInListOrderUntilAllSucceedThenNeverAgain)
{
    const QStringList both {QStringLiteral("First"), QStringLiteral("Second")};

    log->failGenerate = QStringLiteral("disk full");
    Migration::upgradeGeneratedApps(*manager, *defaults);
    EXPECT_EQ(manager->errors().value(first.id), QStringLiteral("Couldn't create the app: disk full"));
    // With no version stored, the next call tries again.
    EXPECT_FALSE(defaults->contains(QStringLiteral("generatedAppsLauncherVersion")));

    log->failGenerate.clear();
    EXPECT_EQ(Migration::appsNeedingUpgrade(*manager, *defaults).size(), 2);
    Migration::upgradeGeneratedApps(*manager, *defaults);
    // Each name appears once, so the failed round must not have left entries in the log.
    EXPECT_EQ(rebuilt(), both);
    EXPECT_TRUE(manager->errors().isEmpty());
    EXPECT_EQ(settings(home, QStringLiteral("KelvoAI"))->value(QStringLiteral("generatedAppsLauncherVersion")).toInt(), 3);

    Migration::upgradeGeneratedApps(*manager, *defaults);
    EXPECT_EQ(rebuilt(), QStringList());
}

TEST_F(MigrationUpgradeTest, OnlyAStoredVersionOfTwoOrLessRebuilds)
{
    // The 2 after the 3 shows that the stored number alone decides, not what an earlier round did.
    // A 4 rebuilds nothing, yet the version is written back as 3.
    for (const auto &[stored, rebuilds] : QList<QPair<QVariant, bool>> {{0, true}, {2, true}, {3, false}, {2, true}, {4, false}}) {
        defaults->setValue(QStringLiteral("generatedAppsLauncherVersion"), stored);
        Migration::upgradeGeneratedApps(*manager, *defaults);
        EXPECT_EQ(rebuilt().size(), rebuilds ? 2 : 0) << stored.toInt();
        EXPECT_EQ(defaults->value(QStringLiteral("generatedAppsLauncherVersion")).toInt(), 3);
    }
}

// With no app to rebuild nothing can fail, so version 3 is stored on the first call.
TEST(Migration, AnInstallationWithoutLaunchersRecordsTheVersionAtOnce)
{
    const TestHome home;
    const auto manager = startManager(home.dataHome() + QStringLiteral("/Dunlith"),
                                      std::make_shared<FakeLauncherApps::Log>());
    const auto defaults = settings(home, QStringLiteral("KelvoAI"));
    Migration::upgradeGeneratedApps(*manager, *defaults);
    EXPECT_EQ(defaults->value(QStringLiteral("generatedAppsLauncherVersion")).toInt(), 3);
}

} // namespace
