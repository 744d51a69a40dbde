// Opening, schema and migrations, transactions, row reading and errors of the store.
#include "KelvoCore/KelvoStore.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "RawDatabase/RawDatabase.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// Compared in order, so a new table must go in at its alphabetical place. The helper tables that
// FTS5 creates beside nodes_fts are not listed.
const QStringList allTables {"activity", "edges", "node_versions", "nodes", "nodes_fts",
                             "projects", "prompts", "sessions", "settings"};
// Only named indexes belong here, not the automatic ones SQLite makes for text primary keys and
// UNIQUE columns.
const QStringList allIndexes {"activity_created", "activity_kind", "activity_project", "node_versions_node",
                               "nodes_project", "nodes_project_stats", "nodes_project_updated", "prompts_project"};

// The first script of an older store: everything but prompts and settings.
const char *versionOneSchema = R"sql(
CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT NOT NULL, slug TEXT NOT NULL UNIQUE,
  root_path TEXT, summary TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT 'active',
  created_at REAL NOT NULL, updated_at REAL NOT NULL, last_activity_at REAL);
CREATE TABLE nodes (id TEXT PRIMARY KEY, project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  kind TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL DEFAULT '', reliability TEXT NOT NULL,
  task_status TEXT, source TEXT NOT NULL, created_at REAL NOT NULL, updated_at REAL NOT NULL,
  archived INTEGER NOT NULL DEFAULT 0);
CREATE INDEX nodes_project ON nodes(project_id, kind);
CREATE TABLE node_versions (id INTEGER PRIMARY KEY, node_id TEXT NOT NULL REFERENCES nodes(id)
  ON DELETE CASCADE, title TEXT NOT NULL, body TEXT NOT NULL, reliability TEXT NOT NULL,
  edited_at REAL NOT NULL, source TEXT NOT NULL);
CREATE TABLE edges (from_id TEXT NOT NULL, to_id TEXT NOT NULL, kind TEXT NOT NULL,
  created_at REAL NOT NULL, PRIMARY KEY (from_id, to_id, kind));
CREATE TABLE sessions (id TEXT PRIMARY KEY, project_id TEXT NOT NULL REFERENCES projects(id)
  ON DELETE CASCADE, client TEXT NOT NULL, account TEXT, started_at REAL NOT NULL, ended_at REAL,
  summary TEXT NOT NULL DEFAULT '', files_changed TEXT NOT NULL DEFAULT '[]',
  decisions TEXT NOT NULL DEFAULT '[]');
CREATE TABLE activity (id INTEGER PRIMARY KEY, project_id TEXT, session_id TEXT, kind TEXT NOT NULL,
  message TEXT NOT NULL, created_at REAL NOT NULL);
CREATE INDEX activity_project ON activity(project_id, created_at);
CREATE VIRTUAL TABLE nodes_fts USING fts5(node_id UNINDEXED, title, body, tokenize = 'porter unicode61');
)sql";

// Turns stored seconds into a UTC time and cuts off anything below a millisecond: 1.5 becomes 1500
// ms. The fractions used in these tests are exact in binary, so times can be compared for
// equality.
QDateTime at(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

// The number is captured by value, so the clock stays valid after this call returns, and it gives
// the same instant each time it is asked.
KelvoStore::Clock fixedClock(double seconds)
{
    return [seconds] { return at(seconds); };
}

} // namespace

TEST(KelvoStore, OpeningCreatesFoldersFileAndTheWholeSchema)
{
    TestHome t;
    const QString path = t.path() + "/deep/er/kelvo.sqlite";
    {
        // The inner scope closes the store before the file is examined, so the checks see what was
        // left on disk.
        KelvoStore store(path);
        EXPECT_EQ(store.path(), path);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    RawDatabase raw(path);
    EXPECT_EQ(raw.userVersion(), 3);
    EXPECT_EQ(raw.schemaObjects("table"), allTables);
    EXPECT_EQ(raw.schemaObjects("index"), allIndexes);
    // WAL mode is recorded in the database file, which is why a different connection still reports
    // it after the store has closed.
    EXPECT_EQ(raw.column("PRAGMA journal_mode"), QStringList {"wal"});
}

// TestHome has to be made first, because the default path is expected inside its data folder.
TEST(KelvoStore, DefaultPathIsTheSharedMemoryFile)
{
    TestHome t;
    EXPECT_EQ(KelvoStore::defaultPath(), t.dataHome() + "/KelvoAI/kelvo.sqlite");
    KelvoStore store(KelvoStore::defaultPath());
    EXPECT_TRUE(QFileInfo::exists(t.dataHome() + "/KelvoAI/kelvo.sqlite"));
}

// Each case prepares a file with a raw connection, opens it once through the store and then
// inspects it with another raw connection. Versions 0 and below get the full schema; 1 and 2 get
// only what came later.
TEST(KelvoStore, MigratesOlderVersionsAndKeepsTheirRows)
{
    struct Case
    {
        // Written to user_version before the store sees the file. SQLite gives a new file 0, so
        // that case stands for a fresh database.
        int version;
        // Whether the file starts with the version one tables and one project row. Without them,
        // the result shows exactly which tables the migration itself creates.
        bool withOldTables;
        // Tables the migration must not have added: it runs only the later script.
        QStringList tables;
    };
    const Case cases[] = {
        {0, false, allTables},
        {-4, false, allTables},
        {1, true, allTables},
        {2, true, allTables},
        // Version 1 and 2 files get only prompts and settings, even with a table missing.
        {1, false, {"prompts", "settings"}},
        {2, false, {"prompts", "settings"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        TestHome t;
        const QString path = t.path() + "/old.sqlite";
        {
            RawDatabase raw(path);
            if (c.withOldTables) {
                raw.exec(versionOneSchema);
                raw.exec("INSERT INTO projects (id, name, slug, created_at, updated_at) "
                         "VALUES ('p1', 'Old', 'old', 1, 2)");
            }
            raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(c.version));
        }
        {
            KelvoStore store(path);
            if (c.withOldTables) {
                EXPECT_EQ(store.projects(Archived::included).size(), 1);
            }
        }
        RawDatabase raw(path);
        EXPECT_EQ(raw.userVersion(), 3);
        EXPECT_EQ(raw.schemaObjects("table"), c.tables);
        if (c.withOldTables) {
            EXPECT_EQ(raw.schemaObjects("index"), allIndexes);
            // The row was inserted with the integer 2, but updated_at is a REAL column and reads
            // back as 2.0. "Old2.0" therefore means that neither the name nor the time was changed
            // by the migration.
            EXPECT_EQ(raw.column("SELECT name || updated_at FROM projects"), QStringList {"Old2.0"});
        }
    }
}

// At version 3 no script runs, so the missing tables are not added. Opening must also succeed
// although the tables that the later indexes need are absent.
TEST(KelvoStore, TheCurrentVersionIsUsedUnchanged)
{
    TestHome t;
    const QString path = t.path() + "/odd.sqlite";
    {
        RawDatabase raw(path);
        raw.exec("CREATE TABLE other (x)");
        raw.exec("PRAGMA user_version = 3");
    }
    KelvoStore store(path);
    RawDatabase raw(path);
    EXPECT_EQ(raw.userVersion(), 3);
    EXPECT_EQ(raw.schemaObjects("table"), QStringList {"other"});
}

// A newer program may have changed what the tables mean: nothing is read or written.
TEST(KelvoStore, ANewerVersionIsRefusedAndLeftAsItIs)
{
    TestHome t;
    const QString path = t.path() + "/newer.sqlite";
    {
        RawDatabase raw(path);
        raw.exec("CREATE TABLE other (x)");
        raw.exec("PRAGMA user_version = 9");
    }
    // Taken after the raw connection's scope has ended and before the store touches the file, so
    // the comparison below covers every byte.
    const QByteArray before = KelvoTest::readAll(path);
    try {
        KelvoStore store(path);
        ADD_FAILURE() << "a database of a newer schema was opened";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.kind(), KelvoStoreError::Kind::Invalid);
        EXPECT_TRUE(error.description().contains("newer version of Kelvo AI")) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains("9")) << error.description().toStdString();
    }
    EXPECT_EQ(KelvoTest::readAll(path), before);
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    // "delete" is SQLite's default journal mode. Switching to WAL writes to the file header, so
    // the store must check the version before it makes that switch.
    EXPECT_EQ(RawDatabase(path).column("PRAGMA journal_mode"), QStringList {"delete"});
}

// Another program holding the database's lock past the wait: the failure says so, so that
// the caller can try again later.
TEST(KelvoStore, OpeningWhileAnotherProgramHoldsTheLockFailsAsLocked)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    { KelvoStore created(path); }
    // The file was created and closed just before, so opening it again has no schema to build and
    // the lock is the only obstacle.
    RawDatabase holder(path);
    // In WAL mode, BEGIN EXCLUSIVE alone still lets other connections read. Exclusive locking mode
    // shuts them out as well, so even reading the version fails for the store.
    holder.exec("PRAGMA locking_mode = EXCLUSIVE");
    holder.exec("BEGIN EXCLUSIVE");
    try {
        KelvoStore store(path);
        ADD_FAILURE() << "the database opened under another program's exclusive lock";
    } catch (const KelvoStoreError &error) {
        EXPECT_TRUE(error.isLocked()) << error.description().toStdString();
    }
}

TEST(KelvoStore, ReopeningChangesNothing)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    // Automatic indexes have a NULL sql column, and joining with NULL would turn their whole entry
    // into NULL. COALESCE keeps their type and name in the comparison.
    const QString schemaSql = "SELECT type || name || COALESCE(sql, '') FROM sqlite_master ORDER BY name";
    QStringList before;
    {
        KelvoStore store(path, fixedClock(100));
        store.logActivity(std::nullopt, std::nullopt, "note", "kept");
        before = RawDatabase(path).column(schemaSql);
    }
    // Opens the file twice more, with both stores alive together, so a step that is harmless once
    // but not on repetition would show in the schema or in the number of rows.
    KelvoStore again(path);
    KelvoStore third(path);
    RawDatabase raw(path);
    EXPECT_EQ(raw.column(schemaSql), before);
    EXPECT_EQ(raw.userVersion(), 3);
    ASSERT_EQ(third.activity(std::nullopt, 10).size(), 1);
    EXPECT_EQ(third.activity(std::nullopt, 10).first().message, "kept");
}

// The version stays 3, so these indexes are added by opening itself and not by a migration script.
// The old schema brings only activity_project and nodes_project; the other five expected names are
// new. prompts_project is not expected, as the prompts table made here has just an id column.
TEST(KelvoStore, AVersionThreeFileGainsTheLaterIndexesAndKeepsItsVersion)
{
    TestHome t;
    const QString path = t.path() + "/v3.sqlite";
    {
        RawDatabase raw(path);
        raw.exec(versionOneSchema);
        raw.exec("CREATE TABLE prompts (id TEXT); CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT)");
        raw.exec("INSERT INTO activity (kind, message, created_at) VALUES ('context_served', 'kept', 5)");
        raw.exec("PRAGMA user_version = 3");
    }
    {
        KelvoStore store(path);
        // value(0) gives a default entry when the list is empty, so a lost row fails on the
        // message instead of reading past the end.
        EXPECT_EQ(store.activityOfKind("context_served", std::nullopt).value(0).message, "kept");
    }
    RawDatabase raw(path);
    EXPECT_EQ(raw.userVersion(), 3);
    EXPECT_EQ(raw.schemaObjects("index"),
              (QStringList {"activity_created", "activity_kind", "activity_project", "node_versions_node",
                            "nodes_project", "nodes_project_stats", "nodes_project_updated"}));
}

TEST(KelvoStore, TwoStoresOnOneFileSeeEachOthersCommittedWrites)
{
    TestHome t;
    const QString path = t.path() + "/shared.sqlite";
    KelvoStore app(path);
    KelvoStore server(path);

    // Written outside an explicit transaction, so it is committed when the call returns and the
    // other store can see it at once.
    server.logActivity("p", std::nullopt, "context_served", "from the server");
    ASSERT_EQ(app.activity("p", 10).size(), 1);

    // While the body runs, the new value is visible only to the connection that wrote it. WAL lets
    // the second store read the last committed state meanwhile, without waiting for the writer.
    app.transaction([&] {
        app.setSetting("context_budget", "5000");
        EXPECT_EQ(server.setting("context_budget"), std::nullopt) << "not committed yet";
    });
    EXPECT_EQ(server.setting("context_budget"), "5000");
}

TEST(KelvoStore, NestedTransactionJoinsTheOuterOne)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    KelvoStore store(path);
    KelvoStore other(path);

    // The body's return value is passed through as the result of the outer call. SQLite refuses a
    // BEGIN inside an open transaction, so the inner call has to join the running one, and only
    // the outer call may commit.
    const int value = store.transaction([&] {
        store.transaction([&] { store.setSetting("a", "1"); });
        EXPECT_EQ(other.setting("a"), std::nullopt) << "the inner transaction committed by itself";
        return 7;
    });
    EXPECT_EQ(value, 7);
    EXPECT_EQ(other.setting("a"), "1");

    // An error inside the inner body that reaches the outer one rolls both back.
    const auto failing = [&] {
        // The exception leaves the inner body and then the outer one uncaught, so "b", written
        // before the inner call, must be undone together with "c".
        store.transaction([&] {
            store.setSetting("b", "outer");
            store.transaction([&] {
                store.setSetting("c", "inner");
                throw KelvoStoreError::invalid("stop");
            });
        });
    };
    EXPECT_THROW(failing(), KelvoStoreError);
    // Read through the store that wrote them: it would still see its own uncommitted values, so
    // finding nothing proves a rollback and not just a missing commit.
    EXPECT_EQ(store.setting("b"), std::nullopt);
    EXPECT_EQ(store.setting("c"), std::nullopt);

    // The store is usable again: nothing stayed open.
    store.transaction([&] { store.setSetting("d", "after"); });
    // Read through the other store, which sees the value only if this last transaction really was
    // the outermost one and committed.
    EXPECT_EQ(other.setting("d"), "after");
}

TEST(KelvoStore, TransactionWaitsForTheOtherWriterThenFails)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    KelvoStore store(path);
    RawDatabase holder(path);
    holder.exec("PRAGMA busy_timeout = 0");
    // Takes the write lock without writing anything and holds it until the ROLLBACK below.
    holder.exec("BEGIN IMMEDIATE");
    bool ran = false;
    try {
        // The body must not run at all, so the write lock has to be taken when the transaction
        // begins. A plain deferred BEGIN would succeed here and fail only at the first write, with
        // the body already under way.
        store.transaction([&] { ran = true; });
        ADD_FAILURE() << "the transaction began although another connection holds the write lock";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.kind(), KelvoStoreError::Kind::Sqlite);
        // text() is SQLite's bare message; description() puts "Memory database error: " in front
        // of it.
        EXPECT_EQ(error.text(), "database is locked");
    }
    EXPECT_FALSE(ran);
    holder.exec("ROLLBACK");
    store.transaction([&] { store.setSetting("k", "v"); });
    EXPECT_EQ(store.setting("k"), "v");
}

TEST(KelvoStore, RefusesPathsThatAreNotDatabaseFiles)
{
    TestHome t;
    try {
        KelvoStore store("");
        // ADD_FAILURE records the failure and carries on, so the remaining paths are still tried;
        // FAIL would leave the test here.
        ADD_FAILURE() << "an empty path opened a database";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error, KelvoStoreError::sqlite("unable to open database file"));
    }

    // A folder where the file should be.
    QDir().mkpath(t.path() + "/folder.sqlite");
    try {
        KelvoStore store(t.path() + "/folder.sqlite");
        ADD_FAILURE() << "a folder opened as a database";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.kind(), KelvoStoreError::Kind::Sqlite);
    }

    // A file where a folder should be.
    const QString file = t.writeFile("plain", "x");
    // The parent folder can't be created because a plain file has its name. The error is therefore
    // of kind Invalid and names the path, unlike the folder case above, where SQLite itself
    // refuses to open.
    try {
        KelvoStore store(file + "/kelvo.sqlite");
        ADD_FAILURE() << "opened below a plain file";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.kind(), KelvoStoreError::Kind::Invalid);
        EXPECT_TRUE(error.description().contains(file)) << error.description().toStdString();
    }
}

TEST(KelvoStore, SpecialSqliteNamesAreOrdinaryFiles)
{
    TestHome t;
    // The names below are relative, so the store resolves them against the current folder, which
    // has to be the test's own.
    ASSERT_TRUE(QDir::setCurrent(t.path()));
    // SQLite gives both names a meaning of their own: the first is a database in memory, the
    // second a URI asking for one. The store has to turn them into absolute paths before opening,
    // or the setting would be lost on closing and the reopened store would not find it.
    for (const QString name : {":memory:", "file:kelvo.sqlite?mode=memory"}) {
        SCOPED_TRACE(name.toStdString());
        {
            KelvoStore store(name);
            EXPECT_EQ(store.path(), t.path() + "/" + name);
            store.setSetting("kept", name);
        }
        EXPECT_TRUE(QFileInfo::exists(t.path() + "/" + name));
        KelvoStore reopened(name);
        EXPECT_EQ(reopened.setting("kept"), name);
    }
}

TEST(KelvoStore, ClockStampsWhatIsWritten)
{
    TestHome t;
    KelvoStore store(t.path() + "/kelvo.sqlite", fixedClock(1700000000.25));
    store.logActivity(std::nullopt, std::nullopt, "note", "hello");
    const QList<KelvoActivity> rows = store.activity(std::nullopt, -1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().createdAt, at(1700000000.25));
    EXPECT_EQ(rows.first().projectId, std::nullopt);
    EXPECT_EQ(rows.first().sessionId, std::nullopt);
    // The time is stored as a number of seconds with its fraction, not as text or whole seconds.
    EXPECT_EQ(RawDatabase(store.path()).column("SELECT created_at FROM activity"),
              QStringList {"1700000000.25"});
}

TEST(KelvoStore, RowReadersFallBackOnUnknownTexts)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    // Opened first so that the schema exists for the raw inserts. It stays open, and its reads
    // below see the rows as soon as they are committed.
    KelvoStore store(path);
    {
        RawDatabase raw(path);
        raw.exec(R"sql(
INSERT INTO nodes (id, kind, title, reliability, task_status, source, created_at, updated_at, archived)
VALUES ('unknown', 'bogus', 'a', 'VERIFIED', 'blocked', 's', 1, 2, 5),
       ('case', 'Task', 'b', 'needs_review', NULL, 's', 1, 2, 0),
       ('known', 'task', 'c', 'outdated', 'in_progress', 's', 1.5, 2.25, 0);
INSERT INTO node_versions (node_id, title, body, reliability, edited_at, source)
VALUES ('known', 'old', '', 'Verified', 3, 's');
INSERT INTO projects (id, name, slug, root_path, created_at, updated_at)
VALUES ('p-null', 'N', 'n', NULL, 1, 1), ('p-empty', 'E', 'e', '', 1, 1);
INSERT INTO sessions (id, project_id, client, started_at, files_changed, decisions)
VALUES ('s1', 'p-null', 'c', 1, 'not json', '["kept"]'),
       ('s2', 'p-null', 'c', 2, '[1, "x"]', '{"a": 1}'),
       ('s3', 'p-null', 'c', 3, '["a.cpp", "b.h"]', '');
)sql");
    }
    // What one inserted row must read as, with its texts turned into enum values.
    struct NodeCase
    {
        const char *id;
        NodeKind kind;
        Reliability reliability;
        std::optional<TaskStatus> status;
        bool archived;
    };
    // Stored texts match only in their exact lower-case form. "bogus" and "Task" both read as
    // Note, "VERIFIED" as Inferred, and the unknown status "blocked" as none, the same as NULL.
    // For the archived flag, 5 counts as true.
    const NodeCase nodes[] = {
        {"unknown", NodeKind::Note, Reliability::Inferred, std::nullopt, true},
        {"case", NodeKind::Note, Reliability::NeedsReview, std::nullopt, false},
        {"known", NodeKind::Task, Reliability::Outdated, TaskStatus::InProgress, false},
    };
    for (const NodeCase &c : nodes) {
        SCOPED_TRACE(c.id);
        const auto node = store.node(c.id);
        ASSERT_TRUE(node.has_value());
        EXPECT_EQ(node->kind, c.kind);
        EXPECT_EQ(node->reliability, c.reliability);
        EXPECT_EQ(node->taskStatus, c.status);
        EXPECT_EQ(node->archived, c.archived);
        EXPECT_EQ(node->projectId, std::nullopt);
    }
    EXPECT_EQ(store.node("known")->createdAt, at(1.5));
    EXPECT_EQ(store.node("known")->updatedAt, at(2.25));
    // Looking up by full id is case-sensitive, with no fallback to the lower-case row.
    EXPECT_EQ(store.node("KNOWN"), std::nullopt);
    // Old versions go through the same strict matching: the capital in "Verified" makes it
    // Inferred.
    EXPECT_EQ(store.versions("known").value(0).reliability, Reliability::Inferred);

    QHash<QString, std::optional<QString>> roots;
    for (const KelvoProject &p : store.projects(Archived::included))
        roots.insert(p.id, p.rootPath);
    EXPECT_EQ(roots.value("p-null"), std::nullopt);
    // Only NULL reads as no root path; an empty text stays a value that is present.
    EXPECT_EQ(roots.value("p-empty"), QString(""));

    // The newest start comes first, so index 0 is s3 and index 2 is s1.
    const QList<KelvoSession> sessions = store.sessions("p-null", 10);
    ASSERT_EQ(sessions.size(), 3);
    EXPECT_EQ(sessions[0].filesChanged, (QStringList {"a.cpp", "b.h"}));
    EXPECT_EQ(sessions[0].decisions, QStringList {});
    // One element that isn't a string discards the whole list: [1, "x"] reads as empty, not as
    // "x". An object, an empty text and invalid JSON read as empty too.
    EXPECT_EQ(sessions[1].filesChanged, QStringList {});
    EXPECT_EQ(sessions[1].decisions, QStringList {});
    EXPECT_EQ(sessions[2].filesChanged, QStringList {});
    // The two columns are read independently: the broken files_changed of s1 doesn't cost it its
    // decisions.
    EXPECT_EQ(sessions[2].decisions, QStringList {"kept"});
    EXPECT_EQ(sessions[2].endedAt, std::nullopt);
}

TEST(KelvoStore, RequiredTextWrittenAsNullReadsEmpty)
{
    // A file at the current version whose nodes table lacks the NOT NULL constraints,
    // as someone else might have written it.
    TestHome t;
    const QString path = t.path() + "/loose.sqlite";
    {
        RawDatabase raw(path);
        raw.exec("CREATE TABLE nodes (id, project_id, kind, title, body, reliability, task_status, "
                 "source, created_at, updated_at, archived)");
        raw.exec("INSERT INTO nodes VALUES ('n', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0)");
        // Marking the file as current keeps the store from running a script, so this loose table
        // is the one that gets read.
        raw.exec("PRAGMA user_version = 3");
    }
    KelvoStore store(path);
    const auto node = store.node("n");
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->title, "");
    EXPECT_EQ(node->source, "");
    // A NULL kind or reliability falls back to the same values as an unknown text.
    EXPECT_EQ(node->kind, NodeKind::Note);
    EXPECT_EQ(node->reliability, Reliability::Inferred);
}

TEST(KelvoStore, ListingsWithoutATableFailWithSqliteMessage)
{
    TestHome t;
    const QString path = t.path() + "/empty-v3.sqlite";
    // Setting the version is enough to create a file, which then claims to be current but has no
    // tables. Opening it succeeds, and the gap shows only when a listing queries the table.
    RawDatabase(path).exec("PRAGMA user_version = 3");
    KelvoStore store(path);
    try {
        store.sessions(std::nullopt, 5);
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        // Compares the error as a whole with one built from SQLite's message, so the text must
        // arrive unaltered; the next check covers the prefix added for display.
        EXPECT_EQ(error, KelvoStoreError::sqlite("no such table: sessions"));
        EXPECT_EQ(error.description(), "Memory database error: no such table: sessions");
    }
}
