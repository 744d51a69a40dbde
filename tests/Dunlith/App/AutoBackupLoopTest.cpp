/*
 * Runs automatic backups in a test home, on a clock the tests control, and checks what reaches the
 * backup folder and the preferences. Most tests store settings under the loop's preference keys,
 * run a check and wait for its checked signal, because a due backup is finished after the call
 * returns. Results are then read back from the same preferences (the last time and the error text)
 * and from a listing of the backup folder. Later tests go through the loop's own timer, a busy
 * copier or a locked database to see when a check starts and when it has to wait.
 */
#include "App/AutoBackupLoop.h"

#include "Platform/AppPaths.h"
#include "KelvoCore/AutoBackup.h"
#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreCopier.h"
#include "Platform/Preferences.h"
#include "Common/TestHome.h"
#include "RawDatabase/RawDatabase.h"

#include "Common/EventWaits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

// A fixed instant in UTC, so the expected times do not depend on when or where the tests run.
const QDateTime now(QDate(2026, 12, 16), QTime(9, 30), QTimeZone::utc());
const double nowSeconds = AutoBackupLoop::secondsSinceReferenceDate(now);

// A key that is not stored gives an invalid QVariant; the tests take that to mean that no error is
// recorded.
QVariant preference(const char *key)
{
    return Preferences::open()->value(QLatin1String(key));
}

void setPreference(const char *key, const QVariant &value)
{
    Preferences::open()->setValue(QLatin1String(key), value);
}

// Counts directories alone, sorted by name so that lists can be compared in order. A folder that
// does not exist gives an empty list.
QStringList backupsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.kelvobackup")}, QDir::Dirs, QDir::Name);
}

// A memory and a loop on it whose clock the test moves.
struct BackupFixture
{
    // One check, to its end: a due backup lands after runCheck() has returned.
    void check()
    {
        // The spy has to listen before runCheck(): a check with nothing to copy may signal before
        // it returns, and waiting for a second signal would then run into the timeout.
        QSignalSpy checked(&loop, &AutoBackupLoop::checked);
        loop.runCheck();
        if (checked.isEmpty()) {
            // On a timeout this returns from check() alone; the calling test records the failure
            // and goes on.
            ASSERT_TRUE(checked.wait(20000));
        }
    }

    // Members are built in this order and destroyed in reverse. The home comes first because the
    // store path and the preferences are looked up after it, and the loop comes last because its
    // functions read the members above it.
    KelvoTest::TestHome home;
    KelvoHub kelvo {KelvoStore::defaultPath()};
    QDateTime clock = now;
    QStringList extraFiles;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    // Both functions read the members when they are called, so a test can change clock or
    // extraFiles after construction. They capture this, so the fixture must not be moved or
    // copied.
    AutoBackupLoop loop {kelvo, [this] { return extraFiles; }, *preferences, [this] { return clock; }};
};

} // namespace

TEST(AutoBackupLoop, DueRule)
{
    using F = AutoBackup::Frequency;
    // last counts seconds from the reference date, with 0 for a memory that was never backed up.
    struct Case
    {
        const char *name;
        F frequency;
        double last;
        bool due;
    };
    // Daily falls due after 23 hours and weekly after 6 days 23 hours, limit included: 82800
    // seconds is due, 82799 is not. In the last row 82799.5 seconds have passed, so rounding the
    // difference up would fail it.
    const Case cases[] = {
        {"daily, never backed up", F::Daily, 0, true},
        {"daily, exactly 23 hours ago", F::Daily, nowSeconds - 82800, true},
        {"daily, one second short of 23 hours", F::Daily, nowSeconds - 82799, false},
        {"weekly, 6 days 22 hours ago", F::Weekly, nowSeconds - (6 * 86400 + 22 * 3600), false},
        {"weekly, 6 days 23 hours ago", F::Weekly, nowSeconds - (6 * 86400 + 23 * 3600), true},
        {"weekly, never backed up", F::Weekly, 0, true},
        {"off, never backed up", F::Off, 0, false},
        {"daily, last time in the future", F::Daily, nowSeconds + 3600, false},
        {"daily, a future time 23 hours past", F::Daily, nowSeconds - 82800 + 0.5, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutoBackupLoop::isDue(c.frequency, c.last, now), c.due) << c.name;
    // One day past the reference date gives 86400, which puts zero at midnight UTC on 1 January
    // 2001.
    EXPECT_EQ(AutoBackupLoop::secondsSinceReferenceDate(QDateTime(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc())),
              86400.0);
}

TEST(AutoBackupLoop, ADueCheckWritesABackupWithTheExtraFilesThatExist)
{
    BackupFixture f;
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("daily"));
    setPreference(AutoBackupLoop::folderKey, QString()); // empty: the default folder
    // Planted so that its absence at the end shows that a successful backup clears it.
    setPreference(AutoBackupLoop::errorKey, QStringLiteral("an older failure"));
    f.extraFiles = {f.home.writeFile(QStringLiteral("profiles.json"), "[]"),
                    f.home.path() + QStringLiteral("/layouts.json")}; // no layouts yet
    // Moved after the loop was built: the backup's name and the stored time must both come from
    // the clock as it stands at the check.
    f.clock = now.addSecs(5);

    f.check();

    const QStringList backups = backupsIn(AutoBackup::defaultFolder());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups.at(0), KelvoBackup::defaultName(now.addSecs(5)) + QStringLiteral(".kelvobackup"));
    const QString backup = AutoBackup::defaultFolder() + QLatin1Char('/') + backups.at(0);
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/memory.sqlite")));
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/profiles.json")));
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("/layouts.json")));
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds + 5);
    EXPECT_FALSE(preference(AutoBackupLoop::errorKey).isValid());
}

TEST(AutoBackupLoop, NothingHappensWhileBackupsAreOffOrNotDue)
{
    BackupFixture f;
    setPreference(AutoBackupLoop::errorKey, QStringLiteral("an older failure"));
    // The frequency is matched exactly, so "Daily" with a capital and an unknown word count as
    // off, like the empty text. The old error survives here, unlike after a check that is on but
    // not due.
    for (const char *frequency : {"", "off", "Daily", "hourly"}) {
        setPreference(AutoBackupLoop::frequencyKey, QLatin1String(frequency));
        f.check();
        EXPECT_EQ(preference(AutoBackupLoop::errorKey).toString(), QStringLiteral("an older failure")) << frequency;
    }
    EXPECT_FALSE(QDir(AutoBackup::defaultFolder()).exists());

    // Not due: the check ends without failure, which clears the old text.
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("weekly"));
    // One hour since the last backup, far short of the 6 days 23 hours that weekly asks for.
    setPreference(AutoBackupLoop::lastKey, nowSeconds - 3600);
    f.check();
    EXPECT_FALSE(preference(AutoBackupLoop::errorKey).isValid());
    EXPECT_FALSE(QDir(AutoBackup::defaultFolder()).exists());
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds - 3600);
}

TEST(AutoBackupLoop, AFailureIsStoredAndTheBackupStaysDue)
{
    BackupFixture f;
    // A file where the backup folder should be: it cannot be created.
    const QString blocked = f.home.writeFile(QStringLiteral("blocked"), "not a folder") + QStringLiteral("/Backups");
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("daily"));
    setPreference(AutoBackupLoop::folderKey, blocked);
    // 90000 seconds is 25 hours, past the 23 that daily needs, so the check really attempts a
    // backup.
    setPreference(AutoBackupLoop::lastKey, nowSeconds - 90000);

    f.check();
    EXPECT_TRUE(preference(AutoBackupLoop::errorKey).toString().contains(blocked))
        << preference(AutoBackupLoop::errorKey).toString().toStdString();
    // The last time moves on success alone. If a failure moved it, the next attempt would have to
    // wait another 23 hours.
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds - 90000);

    // The export refuses a backup of the same name that is already there.
    const QString folder = f.home.path() + QStringLiteral("/Backups");
    setPreference(AutoBackupLoop::folderKey, folder);
    // The clock still stands at now, so the loop will pick this very name; an empty directory is
    // enough to collide with it.
    QDir().mkpath(folder + QLatin1Char('/') + KelvoBackup::defaultName(now) + QStringLiteral(".kelvobackup"));
    f.check();
    EXPECT_TRUE(preference(AutoBackupLoop::errorKey).toString().contains(QStringLiteral("already exists")))
        << preference(AutoBackupLoop::errorKey).toString().toStdString();
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds - 90000);

    // An hour later the check tries again, and succeeds.
    f.clock = now.addSecs(3600);
    f.check();
    EXPECT_FALSE(preference(AutoBackupLoop::errorKey).isValid());
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds + 3600);
    // Two entries: the empty directory made above and the new backup, whose name differs because
    // the clock has moved.
    EXPECT_EQ(backupsIn(folder).size(), 2);
}

TEST(AutoBackupLoop, KeepsTheSevenNewestAutomaticBackups)
{
    BackupFixture f;
    const QString folder = f.home.path() + QStringLiteral("/Backups");
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("daily"));
    setPreference(AutoBackupLoop::folderKey, folder);
    QStringList made;
    // The days lie 24 hours apart, past the 23-hour limit, so each pass makes a backup. The eighth
    // is one more than is kept and pushes out the first.
    for (int day = 0; day < 8; ++day) {
        f.clock = now.addDays(day);
        f.check();
        made.append(KelvoBackup::defaultName(f.clock) + QStringLiteral(".kelvobackup"));
    }
    // made.mid(1) holds days 1 to 7. The lists match only if sorting the names also sorts them by
    // time. Day 0 is expected in the trash, so it was moved there and not deleted.
    EXPECT_EQ(backupsIn(folder), made.mid(1));
    EXPECT_EQ(backupsIn(AppPaths::trashFolder() + QStringLiteral("/files")), made.mid(0, 1));
    EXPECT_FALSE(preference(AutoBackupLoop::errorKey).isValid());
}

// The loop compares wall-clock times: a check comes once an hour has passed on the clock,
// however long the timer itself was stopped.
TEST(AutoBackupLoop, ChecksWhenAnHourOfWallClockTimeHasPassed)
{
    BackupFixture f;
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("daily"));
    KelvoTest::TimerLooks looks(&f.loop);
    QSignalSpy checked(&f.loop, &AutoBackupLoop::checked);
    // The timer looks at the clock every 5 milliseconds, which keeps the test quick; the hour
    // itself is measured on the test's clock.
    f.loop.start(std::chrono::milliseconds(5));
    ASSERT_TRUE(checked.wait(20000)) << "the first check runs at once";
    ASSERT_EQ(backupsIn(AutoBackup::defaultFolder()).size(), 1);

    // A check that is not due removes the error text: that shows when one has run.
    setPreference(AutoBackupLoop::errorKey, QStringLiteral("marker"));
    f.clock = now.addSecs(3599);
    // At 3599 seconds the timer has looked but the hour is one second short, so the marker must
    // still be there.
    ASSERT_TRUE(looks.waitFor(2));
    EXPECT_TRUE(preference(AutoBackupLoop::errorKey).isValid());

    f.clock = now.addSecs(3600);
    // At 3600 seconds a check runs. The backup is just an hour old, so nothing is written and the
    // marker is cleared.
    EXPECT_TRUE(QTest::qWaitFor([] { return !preference(AutoBackupLoop::errorKey).isValid(); }, 2000));

    // After a day asleep the next look backs up.
    f.clock = now.addSecs(3600 + 86400);
    // The last backup is now 90000 seconds old, past the daily limit of 82800, so this check
    // writes the second one.
    EXPECT_TRUE(QTest::qWaitFor([] { return backupsIn(AutoBackup::defaultFolder()).size() == 2; }, 2000));
}

// The backup is written away from the window's thread, behind any other copy of the memory;
// the window's thread goes on meanwhile. A check asked for during it (a change in the
// settings) follows it instead of running beside it.
TEST(AutoBackupLoop, ABackupRunsBehindOtherCopiesAndAskedAgainFollows)
{
    BackupFixture f;
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("daily"));
    // The copy's function holds its own share, so the semaphore lives until both it and the test
    // are done with it.
    auto gate = std::make_shared<QSemaphore>();
    // Occupies the copier until the gate opens, so the backup has to queue.
    f.kelvo.copier()->run(StoreCopier::Kind::restore, [gate](KelvoStore &) { gate->acquire(); });

    QSignalSpy checked(&f.loop, &AutoBackupLoop::checked);
    // Neither call may block: the gate is opened further down on this same thread, so waiting here
    // for the copy would never end.
    f.loop.runCheck();
    f.loop.runCheck();
    EXPECT_TRUE(f.loop.isChecking());
    EXPECT_EQ(checked.count(), 0);
    EXPECT_FALSE(QDir(AutoBackup::defaultFolder()).exists()) << "nothing written while the other copy runs";

    gate->release();
    // The first signal ends the queued backup, the second the check that was asked for meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 2; }, 20000));
    EXPECT_FALSE(f.loop.isChecking());
    EXPECT_EQ(backupsIn(AutoBackup::defaultFolder()).size(), 1) << "the second check found the backup made";
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds);
}

// Another program held the memory locked when the application started: the start's check
// found no memory, and runs once the memory opens.
TEST(AutoBackupLoop, TheStartsCheckRunsWhenTheMemoryOpensLate)
{
    KelvoTest::TestHome home;
    // The temporary store creates the memory and is destroyed at the end of the statement, before
    // the lock below is requested.
    KelvoStore(KelvoStore::defaultPath()).setupProject(QStringLiteral("Shop"), std::nullopt, {});
    auto holder = std::make_unique<RawDatabase>(KelvoStore::defaultPath());
    holder->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // Exclusive locking mode makes SQLite keep its locks, but it takes them when the database is
    // next used; this statement takes them now.
    holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // The short attempt lets the constructor return while the memory is still locked, which is the
    // state the test needs.
    KelvoHub kelvo(KelvoStore::defaultPath(), [] { return std::nullopt; }, {.openAttempt = std::chrono::milliseconds(10)});
    ASSERT_TRUE(kelvo.isOpening());
    setPreference(AutoBackupLoop::frequencyKey, QStringLiteral("daily"));
    std::unique_ptr<QSettings> preferences = Preferences::open();
    AutoBackupLoop loop(kelvo, [] { return QStringList(); }, *preferences, [] { return now; });
    QSignalSpy checked(&loop, &AutoBackupLoop::checked);

    // With an hour between looks, the timer cannot bring the second check within the 20-second
    // wait; it has to come from the memory opening.
    loop.start(std::chrono::hours(1));
    // start() may signal before it returns, so the count is looked at before waiting.
    ASSERT_TRUE(checked.count() == 1 || checked.wait(20000));
    EXPECT_FALSE(QDir(AutoBackup::defaultFolder()).exists());

    holder.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked.count() == 2; }, 20000));
    EXPECT_EQ(backupsIn(AutoBackup::defaultFolder()).size(), 1);
    EXPECT_EQ(preference(AutoBackupLoop::lastKey).toDouble(), nowSeconds);
}
