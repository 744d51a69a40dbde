/*
 * Runs backup and restore against real stores in a temporary home. Each `Installation` has its own
 * memory, accounts and layouts, and a test backs up the source, then restores into the source or
 * into a separate target. Actions answer with a future, which `outcomeOf()` waits for before the
 * text, error flag and files are examined. A restore first saves the current memory under a safety
 * name, then replaces the memory, then, for the scope `everything`, adds accounts and layouts.
 */
#include "Settings/BackupActions.h"

#include "Accounts/ManagerTestSupport.h"
#include "Dashboards/DashboardStore.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"

#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// A fixed clock, so that the names derived from the time can be computed again in the
// expectations, and two backups get the same name.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000);

// The outcome of an action, once it has landed.
BackupActions::Outcome outcomeOf(QFuture<BackupActions::Outcome> done)
{
    // Waiting this way keeps the event loop running, which lets work that has to land on this
    // thread finish. Blocking on the future could wait forever.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 20000));
    // After a timeout, or when the future ended without a result, `result()` must not be called;
    // the test goes on with an empty outcome and the failed expectation above.
    return done.isFinished() && done.resultCount() > 0 ? done.result() : BackupActions::Outcome {};
}

// One installation in a folder: memory, accounts, layouts, and the actions on them.
struct Installation
{
    // `actions` takes pointers to the other three members, so it is declared last: it is built
    // after them and destroyed before them.
    explicit Installation(const QString &root)
        : kelvo(root + "/kelvo.sqlite")
        , manager(startManager(root + "/Dunlith"))
        , layouts(root + "/layouts.json")
        , actions(&kelvo, manager.get(), &layouts, root + "/Backups", [] { return kNow; })
    {
    }

    // Writes straight to the store, past the hub's counts, so `projects()` may lag until
    // `refreshCounts()` has run.
    void addProject(const QString &name) { kelvo.store()->setupProject(name, std::nullopt, {}); }
    qint64 projects() const { return kelvo.counts().projects; }

    KelvoHub kelvo;
    std::unique_ptr<ProfileManager> manager;
    DashboardStore layouts;
    BackupActions actions;
};

struct BackupFixture
{
    // Declared first because the paths below come from it, and so that the home outlives both
    // installations.
    TestHome t;
    Installation source {t.path() + "/source"};
    Installation target {t.path() + "/target"};
    QString destination = t.path() + "/Backups by hand";

    // A backup of the source with its accounts and a saved layout.
    QString backUpSource()
    {
        // The added layout gives the backup something besides the defaults, which the tests
        // comparing layout counts rely on.
        source.layouts.newLayout("Focus");
        QDir().mkpath(destination);
        const BackupActions::Outcome outcome = outcomeOf(source.actions.backUp(destination));
        EXPECT_FALSE(outcome.isError) << outcome.text;
        return outcome.folder;
    }
};

QString safetyLine()
{
    return "Memory restored. The previous memory was saved as " + BackupActions::safetyFileName(kNow) + ".";
}

} // namespace

TEST(BackupActions, ARoundTripGivesTheOldMemoryBackAfterASafetyCopy)
{
    BackupFixture f;
    f.source.addProject("Atlas");
    const QString backup = f.backUpSource();
    EXPECT_EQ(QFileInfo(backup).fileName(), KelvoBackup::defaultName(kNow) + ".kelvobackup");

    // Added after the backup, so it must be gone again after the restore: the count goes from 2
    // back to 1.
    f.source.addProject("Later");
    f.source.kelvo.refreshCounts();
    // The counts arrive later than the call that asks for them, hence the wait. It also proves
    // that 2 was reached, without which the later 1 would mean little.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.source.projects() == 2; }));
    const BackupActions::Outcome outcome = outcomeOf(f.source.actions.restore(backup, BackupActions::RestoreScope::memory));
    EXPECT_FALSE(outcome.isError);
    EXPECT_EQ(outcome.text, safetyLine());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.source.projects() == 1; })) << "the counts were taken again";
    EXPECT_TRUE(QFileInfo::exists(f.t.path() + "/source/Backups/" + BackupActions::safetyFileName(kNow)));
}

TEST(BackupActions, TwoBackupsInOneMinuteFailTheSecond)
{
    BackupFixture f;
    const QString first = f.backUpSource();
    // The clock has not moved, so this backup gets the name of the first, and the existing one is
    // not overwritten.
    const BackupActions::Outcome second = outcomeOf(f.source.actions.backUp(f.destination));
    EXPECT_TRUE(second.isError);
    EXPECT_EQ(second.text, "Backup failed: “" + QFileInfo(first).fileName() + "” already exists.");
}

TEST(BackupActions, ASafetyCopyThatCannotBeWrittenLeavesTheMemoryAsItWas)
{
    BackupFixture f;
    const QString backup = f.backUpSource();
    f.target.addProject("Mine");
    f.target.kelvo.refreshCounts();
    // A file where the safety folder should be.
    QDir().mkpath(f.t.path() + "/target");
    // A plain file with the folder's name keeps the folder from being created, so the safety copy
    // fails and the restore has to stop before touching the memory.
    QFile blocker(f.t.path() + "/target/Backups");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const BackupActions::Outcome outcome = outcomeOf(f.target.actions.restore(backup, BackupActions::RestoreScope::memory));
    EXPECT_TRUE(outcome.isError);
    EXPECT_TRUE(outcome.text.startsWith("Restore failed: ")) << outcome.text.toStdString();
    // Asks the store itself, since the hub's counts could be out of date.
    EXPECT_EQ(f.target.kelvo.store()->projects(Archived::excluded).size(), 1);
    EXPECT_EQ(f.target.kelvo.store()->projects(Archived::excluded).constFirst().name, "Mine");
}

TEST(BackupActions, AFolderOfAnotherKindIsNoBackup)
{
    BackupFixture f;
    QDir().mkpath(f.t.path() + "/photos");
    const BackupActions::Outcome outcome = outcomeOf(f.target.actions.restore(f.t.path() + "/photos", BackupActions::RestoreScope::memory));
    EXPECT_EQ(outcome.text, "Restore failed: This folder isn't a Kelvo AI backup.");
    // The folder is checked before the safety copy is made, so a refused restore leaves no copy
    // behind.
    EXPECT_FALSE(QFileInfo::exists(f.t.path() + "/target/Backups/" + BackupActions::safetyFileName(kNow)));
}

TEST(BackupActions, EverythingAddsBackTheMissingAccountsAndTheLayouts)
{
    // The sentence differs for several, one and no accounts. In the last case the account is
    // already present in the installation being restored.
    const struct
    {
        int accounts;
        const char *sentence;
    } cases[] = {
        {2, " 2 accounts added back."},
        {1, " 1 account added back."},
        {0, " No account was missing."},
    };
    for (const auto &c : cases) {
        BackupFixture f;
        for (int i = 0; i < c.accounts; ++i)
            addAccount(*f.source.manager, QString("Account %1").arg(i));
        // With no account the source itself is restored: nothing of its list is missing.
        Installation &into = c.accounts > 0 ? f.target : f.source;
        // Added before the backup, so the account is both in the backup and in the manager.
        if (c.accounts == 0)
            addAccount(*f.source.manager, "Present");
        const QString backup = f.backUpSource();

        const BackupActions::Outcome outcome = outcomeOf(into.actions.restore(backup, BackupActions::RestoreScope::everything));
        EXPECT_FALSE(outcome.isError);
        EXPECT_EQ(outcome.text, safetyLine() + c.sentence + " Dashboard layouts restored.");
        // With 2 or 1 accounts the empty target ends up with as many; with 0 the source keeps its
        // one "Present", hence the lower bound of 1.
        EXPECT_EQ(into.manager->profiles().size(), qMax(c.accounts, 1));
        EXPECT_EQ(into.layouts.layouts().size(), f.source.layouts.layouts().size());
    }
}

TEST(BackupActions, ABrokenAccountsFileIsToldAfterTheMemoryAndTheLayoutsStillCome)
{
    BackupFixture f;
    addAccount(*f.source.manager, "Work");
    const QString backup = f.backUpSource();
    // Only the accounts file is damaged, so memory and layouts can still be restored from the same
    // backup.
    QFile profiles(backup + "/profiles.json");
    ASSERT_TRUE(profiles.open(QIODevice::WriteOnly | QIODevice::Truncate));
    profiles.write("{ broken");
    profiles.close();

    const BackupActions::Outcome outcome = outcomeOf(f.target.actions.restore(backup, BackupActions::RestoreScope::everything));
    EXPECT_TRUE(outcome.isError);
    // The parts of the text follow the steps: memory first, then the accounts' failure, then the
    // layouts. One failed part marks the whole outcome as an error without undoing the others.
    EXPECT_TRUE(outcome.text.startsWith(safetyLine() + " The accounts couldn't be added back: ")) << outcome.text.toStdString();
    EXPECT_TRUE(outcome.text.endsWith(". Dashboard layouts restored.")) << outcome.text.toStdString();
    EXPECT_TRUE(f.target.manager->profiles().isEmpty());
    EXPECT_EQ(f.target.layouts.layouts().size(), f.source.layouts.layouts().size());
}

TEST(BackupActions, EverythingIsOfferedOnlyWhenTheBackupHoldsMoreThanTheMemory)
{
    // The decision rests on the listed file names alone; either layouts or profiles next to the
    // memory is enough.
    KelvoBackup::Manifest manifest;
    manifest.files = {"memory.sqlite"};
    EXPECT_FALSE(BackupActions::offersEverything(manifest));
    manifest.files = {"memory.sqlite", "layouts.json"};
    EXPECT_TRUE(BackupActions::offersEverything(manifest));
    manifest.files = {"memory.sqlite", "profiles.json"};
    EXPECT_TRUE(BackupActions::offersEverything(manifest));
}
