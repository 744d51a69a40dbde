// Whole-database copies: the backup file and the checked restore.
#include "DatabaseContent.h"
#include "ErrorText.h"
#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"
#include "RawDatabase/RawDatabase.h"
#include "Common/TestHome.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// A digest of a file's bytes.
QString bytesOf(const QString &path)
{
    // A missing file gets a mark of its own instead of the digest of no bytes, so a file that
    // appears or vanishes shows as a change too.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// The live database's files, byte for byte.
QStringList filesOf(const KelvoStore &store)
{
    // In WAL mode recent commits stay in the -wal file until a checkpoint, so the main file alone
    // could look unchanged after a write. The -shm file isn't compared, because mere reading can
    // alter it.
    return {bytesOf(store.path()), bytesOf(store.path() + "-wal")};
}

} // namespace

TEST(KelvoStoreBackup, RestoringABackupGivesBackEveryTable)
{
    TestHome t;
    KelvoStore original(t.path() + "/a/kelvo.sqlite");
    fillEveryTable(original.path(), "a");
    const QString copy = t.path() + "/copy.sqlite";
    original.backup(copy);
    EXPECT_EQ(contentOf(copy), contentOf(original.path()));

    KelvoStore other(t.path() + "/b/kelvo.sqlite");
    fillEveryTable(other.path(), "b");
    other.restore(copy);
    const QStringList restored = contentOf(other.path());
    EXPECT_EQ(restored, contentOf(original.path())) << "the other program's connection sees the copy";
    // Equality alone would also hold if contentOf found nothing; these two lines show that the
    // fills differ and that the old content is gone.
    EXPECT_TRUE(restored.contains("match: n-a"));
    EXPECT_FALSE(restored.contains("match: n-b"));
    // The store's own connection reads the restored content without reopening.
    EXPECT_EQ(other.setting("context_budget"), "8000");
    ASSERT_EQ(other.sessions(std::nullopt, 10).size(), 1);
    EXPECT_EQ(other.sessions(std::nullopt, 10).first().summary, "worked on a");
}

TEST(KelvoStoreBackup, BackupReplacesAnOlderFileAndFailsWithoutItsFolder)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite");
    const QString target = t.writeFile("old.sqlite", "an older file");
    store.backup(target);
    EXPECT_EQ(RawDatabase(target).userVersion(), 3);
    EXPECT_EQ(RawDatabase(target).column("PRAGMA journal_mode"), QStringList {"delete"})
        << "a backup file is one self-contained file";

    const QString message = shownError([&] { store.backup(t.path() + "/missing/copy.sqlite"); });
    EXPECT_TRUE(message.startsWith("Memory database error: ")) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(t.path() + "/missing"));
}

TEST(KelvoStoreBackup, RestoringAnOlderMemoryBringsItToTheCurrentSchema)
{
    TestHome t;
    const QString old = t.path() + "/old.sqlite";
    {
        KelvoStore store(old);
    }
    fillEveryTable(old, "a");
    {
        RawDatabase raw(old);
        // Leaving WAL mode needs the only connection to the file, which is why the block above
        // closes the store first.
        raw.exec("DROP TABLE prompts; DROP TABLE settings; PRAGMA user_version = 1; PRAGMA journal_mode = DELETE;");
    }
    KelvoStore store(t.path() + "/kelvo.sqlite");
    fillEveryTable(store.path(), "b");
    store.restore(old);

    RawDatabase raw(store.path());
    EXPECT_EQ(raw.userVersion(), 3);
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM prompts"), 0);
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM settings"), 0);
    EXPECT_EQ(raw.column("SELECT id FROM nodes"), QStringList {"n-a"});
    // The live store was filled with settings of its own, so nullopt shows that the table was made
    // anew and not kept from before the restore.
    EXPECT_EQ(store.setting("context_budget"), std::nullopt);
    EXPECT_EQ(RawDatabase(old).userVersion(), 1) << "the backup file itself is never changed";
}

TEST(KelvoStoreBackup, RefusedFilesLeaveTheLiveDatabaseUntouched)
{
    TestHome t;
    const QString notAMemory = "This file isn't a Kelvo AI memory.";
    const QString cannotOpen = "The backup's memory file can't be opened.";
    const QString newer = "This backup comes from a newer Kelvo AI. Update the app first.";

    // Makes a memory file, then lets the case spoil it.
    const auto memoryFile = [&](const QString &name, const QString &sql) {
        const QString path = t.path() + "/" + name;
        {
            KelvoStore made(path);
        }
        // The journal mode goes last, so that the case's changes end up in one file with nothing
        // left in a -wal file. The sql text comes without a final semicolon, which is added here.
        RawDatabase(path).exec(sql + "; PRAGMA journal_mode = DELETE;");
        return path;
    };
    const auto corruptFile = [&] {
        const QString path = memoryFile("corrupt.sqlite", "SELECT 1");
        {
            RawDatabase raw(path);
            // 2000 rows of 200 characters are 400000 bytes, about 98 pages of 4096, so the end of
            // the file is filler. With WAL off the rows go straight into the main file.
            raw.exec("CREATE TABLE filler (x TEXT); "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO filler SELECT printf('%0200d', i) FROM n;");
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites four pages, from the eighth to the fifth from the end. The file header stays
        // whole, so only a look at the pages finds the damage. ReadWrite keeps the other bytes,
        // where WriteOnly would empty the file.
        file.seek(file.size() - 8 * 4096);
        file.write(QByteArray(4 * 4096, '\x5a'));
        return path;
    };

    // An empty file opens as a valid SQLite database without tables, so it's refused for its
    // content and not as unreadable. The current schema is version 3, which makes 4 newer.
    const struct
    {
        const char *what;
        QString path;
        QString message;
    } cases[] {
        {"missing file", t.path() + "/nothing-here.sqlite", cannotOpen},
        {"text file", t.writeFile("notes.txt", QByteArray("just some text\n").repeated(300)), notAMemory},
        {"empty file", t.writeFile("empty.sqlite", ""), notAMemory},
        {"no nodes table", memoryFile("no-nodes.sqlite", "DROP TABLE nodes_fts; DROP TABLE nodes"), notAMemory},
        {"version 0", memoryFile("version-0.sqlite", "PRAGMA user_version = 0"), notAMemory},
        {"version 4", memoryFile("version-4.sqlite", "PRAGMA user_version = 4"), newer},
        {"damaged pages", corruptFile(), cannotOpen},
    };

    KelvoStore store(t.path() + "/live/kelvo.sqlite");
    fillEveryTable(store.path(), "live");
    const QStringList content = contentOf(store.path());
    const QStringList files = filesOf(store);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownError([&] { store.restore(c.path); }), c.message);
        EXPECT_EQ(filesOf(store), files);
        EXPECT_EQ(contentOf(store.path()), content);
        // The store's own connection has to go on working after a refusal, not just the file.
        EXPECT_EQ(store.setting("context_budget"), "2000");
    }
}

TEST(KelvoStoreBackup, AnOlderMemoryThatCannotBeMigratedChangesNothing)
{
    TestHome t;
    // A version 2 file whose prompts table lacks the column that the index needs.
    const QString broken = t.path() + "/broken.sqlite";
    {
        KelvoStore made(broken);
    }
    // The file has a nodes table and a version that is accepted, so the failure comes only while
    // migrating and gives a database error instead of one of the refusal messages.
    RawDatabase(broken).exec("DROP TABLE prompts; CREATE TABLE prompts (id TEXT); PRAGMA user_version = 2; "
                             "PRAGMA journal_mode = DELETE;");

    KelvoStore store(t.path() + "/live/kelvo.sqlite");
    fillEveryTable(store.path(), "live");
    const QStringList files = filesOf(store);
    const QString message = shownError([&] { store.restore(broken); });
    EXPECT_TRUE(message.startsWith("Memory database error: ")) << message.toStdString();
    // Not one byte of the live files may differ, so the migration has to fail before anything is
    // written to them.
    EXPECT_EQ(filesOf(store), files);
    EXPECT_EQ(store.setting("context_budget"), "2000");
}
