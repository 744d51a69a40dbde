/*
 * Checks the memory, sync and context sections against a real database in a temporary home. A
 * KelvoHub opens the file at databasePath(), and a section gets a plain pointer to it, so the hub
 * is declared first and outlives the section. Tests change data through the hub's store or through
 * a second, raw connection to the same file. Counting and writing end later than the call that
 * starts them, so tests wait for a shown value, for awaitWrites() or for the written signal before
 * they check the outcome.
 */
#include "Pages/Settings/ContextSettings.h"
#include "Pages/Settings/MemorySettings.h"
#include "Pages/Settings/SyncSettings.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "SettingsTesting.h"
#include "RawDatabase/RawDatabase.h"

#include "Common/QtPrinters.h"
#include "MemoryWrites/AwaitWrites.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;
using KelvoTest::awaitWrites;
using SettingsTesting::valueOf;

namespace {

// The hub and the raw connections both take this path, so they work on one file and compete for
// the same locks.
QString databasePath(const TestHome &t)
{
    return t.dataHome() + "/KelvoAI/kelvo.sqlite";
}

} // namespace

TEST(MemorySettings, AnEmptyMemoryShowsZerosAndNoChange)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    MemorySettings section({.kelvo = &kelvo});
    EXPECT_EQ(valueOf(&section, "Projects"), "0");
    EXPECT_EQ(valueOf(&section, "Memories"), "0");
    EXPECT_EQ(valueOf(&section, "Sessions"), "0");
    EXPECT_EQ(valueOf(&section, "Last change"), "—");
}

TEST(MemorySettings, ArchivedMemoriesAreDatedButNotCountedAndTheSizeAddsTheLog)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    KelvoStore &store = *kelvo.store();
    const QString project = store.setupProject("Atlas", std::nullopt, {}).project.id;
    store.remember(std::nullopt, project, NodeKind::Note, "Kept", "", Reliability::Verified, std::nullopt, "test");
    const KelvoNode archived =
        store.remember(std::nullopt, project, NodeKind::Note, "Gone", "", Reliability::Verified, std::nullopt, "test");
    // Of the two memories one is now archived, so Memories must show 1, while the date of the last
    // change still comes from the store's own last update.
    store.setArchived(archived.id, true);

    MemorySettings section({.kelvo = &kelvo});
    // Counted off the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(&section, "Projects") == QStringLiteral("1"); }));
    EXPECT_EQ(valueOf(&section, "Memories"), "1");
    EXPECT_EQ(valueOf(&section, "Last change"), KelvoFormat::dayTime(*store.lastMemoryUpdate()));
    EXPECT_EQ(section.findChild<QLineEdit *>()->text(), store.path());

    const qint64 database = QFileInfo(store.path()).size();
    // SQLite's write-ahead log lies beside the database and can hold changes that haven't reached
    // the main file yet. QFileInfo gives 0 for a missing file, so the sum also holds without a
    // log.
    const qint64 log = QFileInfo(store.path() + "-wal").size();
    EXPECT_EQ(valueOf(&section, "Size"), KelvoFormat::byteCount(database + log));
}

TEST(MemorySettings, WithoutADatabaseOnlyTheReasonShowsInRed)
{
    TestHome t;
    // A folder where the database file should be: it cannot be opened.
    QDir().mkpath(databasePath(t));
    KelvoHub kelvo(databasePath(t));
    // The hub is still created when the file can't be opened; it then has no store, but a reason
    // in openError(), which the section must repeat word for word.
    ASSERT_FALSE(kelvo.store());
    MemorySettings section({.kelvo = &kelvo});
    const auto *reason = section.findChild<KelvoLabel *>("memoryUnavailable");
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->text(), *kelvo.openError());
    EXPECT_EQ(reason->color(), KelvoColor::error());
    EXPECT_EQ(valueOf(&section, "Projects"), QString()) << "no counts without a database";
}

TEST(SyncSettings, AnEmptyMemoryHasNoLastChange)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    // Only the hub is passed in, and the section must still fill each of these rows.
    SyncSettings section({.kelvo = &kelvo});
    EXPECT_EQ(valueOf(&section, "Last memory change"), "—");
    EXPECT_EQ(valueOf(&section, "Cloud sync"), "None");
    EXPECT_EQ(valueOf(&section, "Clients connected"), "0");
}

TEST(ContextSettings, AFreshMemoryShowsTheDefaultAndWritesNothing)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    ContextSettings section({.kelvo = &kelvo});
    EXPECT_EQ(section.budgetPicker()->selection(), 4000);
    EXPECT_EQ(section.budgetPicker()->currentText(), "~4,000 tokens");
    // The default is only shown. The setting stays unset until somebody picks a value.
    EXPECT_FALSE(kelvo.store()->setting("context_budget"));
}

// The value shown is the stored one as the memory server reads it; showing it writes nothing
// back, not even a value held in range.
TEST(ContextSettings, AStoredBudgetIsShownHeldInRangeAndAVisitWritesNothing)
{
    // The picker has five standard entries and gains a sixth when the value to show isn't among
    // them. 8000 is one of the five. 5000 is in range but not standard, so it is added. 50 is
    // raised to the minimum of 1000, which isn't standard either, and 99999 is lowered to 32000,
    // which is.
    const struct
    {
        const char *stored;
        qint64 shown;
        int entries;
    } cases[] = {
        {"8000", 8000, 5},
        {"5000", 5000, 6},
        {"50", 1000, 6},
        {"99999", 32000, 5},
    };
    for (const auto &c : cases) {
        TestHome t;
        KelvoHub kelvo(databasePath(t));
        kelvo.store()->setSetting("context_budget", c.stored);
        // The spy is attached after setSetting() and still expects that write's signal, so the hub
        // reports a write later, not during the call.
        QSignalSpy written(&kelvo, &KelvoHub::written);
        ContextSettings section({.kelvo = &kelvo});
        EXPECT_EQ(section.budgetPicker()->selection(), c.shown) << c.stored;
        EXPECT_EQ(section.budgetPicker()->count(), c.entries) << c.stored;
        // Gives a write started by the section the time to finish; without the wait, an unwanted
        // one could go unnoticed.
        awaitWrites(kelvo);
        EXPECT_EQ(kelvo.store()->setting("context_budget"), QString(c.stored)) << c.stored;
        EXPECT_EQ(written.count(), 1) << "only the test's own write";
    }
}

TEST(ContextSettings, APickIsStoredAsItsNumber)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    ContextSettings section({.kelvo = &kelvo});
    // The last entry is the largest budget, 32000. It is stored as plain digits, without the "~"
    // and the grouping of its title, so contextBudget() can read it back as a number.
    section.budgetPicker()->setCurrentIndex(section.budgetPicker()->count() - 1);
    awaitWrites(kelvo);
    EXPECT_EQ(kelvo.store()->setting("context_budget"), "32000");
    EXPECT_EQ(kelvo.store()->contextBudget(), 32000);
}

// Another program holds the memory's write lock: the pick shows at once, and is stored once the
// lock is gone.
TEST(ContextSettings, APickWhileAnotherProgramWritesIsStoredOnceItsTurnComes)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    ContextSettings section({.kelvo = &kelvo});
    auto holder = std::make_unique<RawDatabase>(databasePath(t));
    // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps it until COMMIT, so the
    // section's write can't go through in between.
    holder->exec("BEGIN IMMEDIATE");
    holder->exec("INSERT INTO settings (key, value) VALUES ('other', 'x')");
    section.budgetPicker()->setCurrentIndex(3);
    EXPECT_EQ(section.budgetPicker()->selection(), 16000);
    // Attached before the lock is released, so the signal of the delayed write can't be missed.
    QSignalSpy written(&kelvo, &KelvoHub::written);
    holder->exec("COMMIT");
    ASSERT_TRUE(written.wait());
    EXPECT_EQ(kelvo.store()->setting("context_budget"), "16000");
    EXPECT_FALSE(section.error()->isVisibleTo(&section));
}

TEST(ContextSettings, WithoutADatabaseThePickerIsOff)
{
    TestHome t;
    ContextSettings section({});
    EXPECT_FALSE(section.budgetPicker()->isEnabled());
    // Without a hub there is nothing to read, so the picker shows the default although it can't be
    // used.
    EXPECT_EQ(section.budgetPicker()->selection(), 4000);
}

TEST(ContextSettings, TheBudgetIsGroupedAsTheInterfaceLanguageGroupsNumbers)
{
    EXPECT_EQ(ContextSettings::budgetTitle(16000, QLocale("en_GB")), "~16,000 tokens");
    // French groups digits with U+202F, a narrow no-break space, written by its code because it
    // looks like a normal space in the source.
    EXPECT_EQ(ContextSettings::budgetTitle(16000, QLocale("fr_FR")), "~16" + QString(QChar(0x202F)) + "000 tokens");
}

TEST(ContextSettings, AFailedWriteShowsItsErrorInRedUntilOneSucceeds)
{
    TestHome t;
    KelvoHub kelvo(databasePath(t));
    // The hub has already opened the database, so only later access to the settings table fails.
    // The raw connection is a temporary that closes at the end of the statement and holds no lock
    // afterwards.
    RawDatabase(databasePath(t)).exec("ALTER TABLE settings RENAME TO settings_away");
    ContextSettings section({.kelvo = &kelvo});
    section.budgetPicker()->setCurrentIndex(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.error()->isVisibleTo(&section); }));
    EXPECT_TRUE(section.error()->text().startsWith("Memory database error: ")) << section.error()->text().toStdString();
    EXPECT_EQ(section.error()->color(), KelvoColor::error());

    RawDatabase(databasePath(t)).exec("ALTER TABLE settings_away RENAME TO settings");
    // A different entry from the failed pick, so this is a new choice and starts a new write, now
    // that the table is back.
    section.budgetPicker()->setCurrentIndex(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.error()->isVisibleTo(&section); }));
    EXPECT_EQ(kelvo.store()->setting("context_budget"), "16000");
}
