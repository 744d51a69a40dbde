#include "KelvoCore/KelvoStoreSql.h"

#include "Platform/AppPaths.h"
#include "Platform/RegularFile.h"
#include "KelvoCore/FolderCreation.h"
#include "Sqlite/SqlStatementCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Version 1: the memory proper.
constexpr const char *schemaScript1 = R"sql(
CREATE TABLE IF NOT EXISTS projects (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    slug TEXT NOT NULL UNIQUE,
    root_path TEXT,
    summary TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'active',
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL,
    last_activity_at REAL
);
CREATE TABLE IF NOT EXISTS nodes (
    id TEXT PRIMARY KEY,
    project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    title TEXT NOT NULL,
    body TEXT NOT NULL DEFAULT '',
    reliability TEXT NOT NULL,
    task_status TEXT,
    source TEXT NOT NULL,
    created_at REAL NOT NULL,
    updated_at REAL NOT NULL,
    archived INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS nodes_project ON nodes(project_id, kind);
CREATE TABLE IF NOT EXISTS node_versions (
    id INTEGER PRIMARY KEY,
    node_id TEXT NOT NULL REFERENCES nodes(id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    body TEXT NOT NULL,
    reliability TEXT NOT NULL,
    edited_at REAL NOT NULL,
    source TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS edges (
    from_id TEXT NOT NULL,
    to_id TEXT NOT NULL,
    kind TEXT NOT NULL,
    created_at REAL NOT NULL,
    PRIMARY KEY (from_id, to_id, kind)
);
CREATE TABLE IF NOT EXISTS sessions (
    id TEXT PRIMARY KEY,
    project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    client TEXT NOT NULL,
    account TEXT,
    started_at REAL NOT NULL,
    ended_at REAL,
    summary TEXT NOT NULL DEFAULT '',
    files_changed TEXT NOT NULL DEFAULT '[]',
    decisions TEXT NOT NULL DEFAULT '[]'
);
CREATE TABLE IF NOT EXISTS activity (
    id INTEGER PRIMARY KEY,
    project_id TEXT,
    session_id TEXT,
    kind TEXT NOT NULL,
    message TEXT NOT NULL,
    created_at REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS activity_project ON activity(project_id, created_at);
CREATE VIRTUAL TABLE IF NOT EXISTS nodes_fts USING fts5(
    node_id UNINDEXED,
    title,
    body,
    tokenize = 'porter unicode61'
);
)sql";

// Versions 2 and 3: saved prompts and settings.
constexpr const char *schemaScript3 = R"sql(
CREATE TABLE IF NOT EXISTS prompts (
    id TEXT PRIMARY KEY,
    project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
    request TEXT NOT NULL,
    mode TEXT NOT NULL,
    target TEXT NOT NULL,
    prompt TEXT NOT NULL,
    result TEXT NOT NULL DEFAULT '{}',
    engine TEXT NOT NULL,
    created_at REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS prompts_project ON prompts(project_id, created_at);
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
PRAGMA user_version = 3;
)sql";

// Indexes added after version 3 was fixed. They change no table, so the file stays a
// version-3 memory that every program of that version reads and writes as before.
constexpr const char *laterIndexesScript = R"sql(
CREATE INDEX IF NOT EXISTS activity_kind ON activity(kind, created_at);
CREATE INDEX IF NOT EXISTS activity_created ON activity(created_at);
-- A project's memories newest first, read in index order instead of sorted whole.
CREATE INDEX IF NOT EXISTS nodes_project_updated ON nodes(project_id, updated_at);
-- Every column the projects' counts read, so that counting never reads the memories' bodies.
CREATE INDEX IF NOT EXISTS nodes_project_stats ON nodes(project_id, archived, kind, task_status);
-- A memory's history, a page at a time, without reading every other memory's versions.
CREATE INDEX IF NOT EXISTS node_versions_node ON node_versions(node_id, id);
)sql";

QString openFailure(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("open failed");
}

} // namespace

QStringList letterOrNumberRuns(const QString &text)
{
    QStringList runs;
    QList<char32_t> run;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs.append(QString::fromUcs4(run.constData(), run.size()));
        run.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetterOrNumber(c))
            run.append(c);
        else
            flush();
    }
    flush();
    return runs;
}

QString newRecordId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

void KelvoStore::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

KelvoStore::KelvoStore(const QString &path, Clock clock)
    : KelvoStore(path, std::move(clock), LockWaits {})
{
}

KelvoStore::KelvoStore(const QString &path, Clock clock, LockWaits waits)
    : m_statements(std::make_unique<SqlStatementCache>())
    , m_clock(std::move(clock))
    , m_turnWait(waits.open)
{
    // An empty name would make SQLite open a private temporary database whose writes
    // all succeed and then vanish; refuse it as the file it is not.
    if (path.isEmpty())
        throw KelvoStoreError::sqlite(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    m_path = absoluteDatabasePath(path);

    createFolders(QFileInfo(m_path).absolutePath());
    // The journals take the mode of the file.
    RegularFile::createOwnerOnly(m_path);

    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int result = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, flags, nullptr);
    m_db.reset(db);
    if (result != SQLITE_OK) {
        const QString message = openFailure(db);
        m_db.reset();
        throw KelvoStoreError::sqlite(message);
    }
    m_lockWait = waits.open;
    sqlite3_busy_handler(db, &KelvoStore::waitForLock, this);
    if (!registerContextTokensSum(db)) {
        const QString message = openFailure(db);
        m_db.reset();
        throw KelvoStoreError::sqlite(message);
    }
    // A file of a newer schema is refused before anything could write to it: what this
    // version would write there may no longer be what the newer one expects.
    refuseNewerSchema();
    // The journal mode that SQLite reports back is not checked. The dashboard counts
    // over whole tables every few seconds; a page cache of up to 32 MiB (the default
    // holds 2) keeps a large memory's pages between those reads instead of asking the
    // file system for each page again.
    execute("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768;");
    migrate();
    m_lockWait = waits.attempt;
    m_turnWait = waits.turn;
}

KelvoStore::~KelvoStore() = default;

QString KelvoStore::defaultPath()
{
    return AppPaths::defaultMemoryDatabase();
}

KelvoStore::Clock KelvoStore::systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}

void KelvoStore::refuseNewerSchema()
{
    const qint64 version = scalarInt("PRAGMA user_version");
    if (version <= schemaVersion)
        return;
    m_db.reset();
    throw KelvoStoreError::invalid(
        QCoreApplication::translate("KelvoStore", "This memory was saved by a newer version of Kelvo AI (database "
                                                  "version %1; this version knows up to %2), so it was left as it is. "
                                                  "Update Kelvo AI to use it.")
            .arg(version)
            .arg(schemaVersion));
}

void KelvoStore::migrate()
{
    const qint64 version = scalarInt("PRAGMA user_version");
    if (version < schemaVersion) {
        transaction([&] {
            if (version < 1)
                execute(schemaScript1);
            execute(schemaScript3);
        });
    }
    addLaterIndexes();
}

void KelvoStore::addLaterIndexes()
{
    // Only where the tables are there to be indexed and an index is still missing, so that
    // opening a current file writes nothing.
    const qint64 missing = scalarInt(
        "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('activity', 'nodes', "
        "'node_versions')) = 3 AND (SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
        "AND name IN ('activity_kind', 'activity_created', 'nodes_project_updated', 'nodes_project_stats', "
        "'node_versions_node')) < 5");
    if (missing)
        execute(laterIndexesScript);
}

QString KelvoStore::errorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QStringLiteral("unknown");
}

void KelvoStore::fail() const
{
    const int code = m_db ? sqlite3_errcode(m_db.get()) : SQLITE_ERROR;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw KelvoStoreError::locked(errorMessage());
    throw KelvoStoreError::sqlite(errorMessage());
}

double KelvoStore::nowSeconds() const
{
    return toSeconds(now());
}

void KelvoStore::execute(const char *script)
{
    if (sqlite3_exec(m_db.get(), script, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

SqlStatement KelvoStore::prepare(QByteArrayView sql, const QList<SqlValue> &values) const
{
    std::optional<SqlStatement> statement = m_statements->prepare(m_db.get(), sql, values);
    if (!statement)
        throw KelvoStoreError::sqlite(errorMessage());
    return std::move(*statement);
}

void KelvoStore::write(QByteArrayView sql, const QList<SqlValue> &values)
{
    SqlStatement statement = prepare(sql, values);
    // Inside a transaction the write lock is held already.
    const int result = m_transactionDepth > 0 ? statement.step() : waitingTurn([&] { return statement.step(); });
    if (result != SQLITE_DONE)
        fail();
}

qint64 KelvoStore::scalarInt(QByteArrayView sql, const QList<SqlValue> &values) const
{
    SqlStatement statement = prepare(sql, values);
    std::optional<qint64> first;
    for (;;) {
        const int result = statement.step();
        if (result == SQLITE_ROW) {
            if (!first)
                first = statement.integer(0);
        } else if (result == SQLITE_DONE) {
            return first.value_or(0);
        } else {
            fail();
        }
    }
}

int KelvoStore::waitForLock(void *store, int tries)
{
    auto *self = static_cast<KelvoStore *>(store);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        self->m_lockWaitStarted = now;
    if (now - self->m_lockWaitStarted >= self->m_lockWait)
        return 0;
    // Every waiter looks again as often, however long it has waited already: SQLite's own
    // wait looks ever more seldom, so a writer that has waited long lost the lock to each
    // newcomer. A few milliseconds of random length, so that the waiters do not all look at
    // once.
    thread_local std::minstd_rand pauses(std::random_device {}());
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 4000)(pauses)));
    return 1;
}

int KelvoStore::waitingTurn(const std::function<int()> &attempt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + m_turnWait;
    // Writers that were all refused at once try again at different moments, so that one of
    // them finds the lock free instead of all of them meeting it again.
    thread_local std::minstd_rand pauses(std::random_device {}());
    for (int round = 0;; ++round) {
        const int result = attempt();
        const Clock::time_point now = Clock::now();
        if ((result & 0xff) != SQLITE_BUSY || now >= deadline)
            return result;
        const int longest = std::min(100, 5 << std::min(round, 5));
        const std::chrono::milliseconds pause(std::uniform_int_distribution<int>(1, longest)(pauses));
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    }
}

void KelvoStore::executeInTurn(const char *sql)
{
    if (waitingTurn([&] { return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr); }) != SQLITE_OK)
        fail();
}

void KelvoStore::beginTransaction()
{
    executeInTurn("BEGIN IMMEDIATE");
    m_transactionDepth = 1;
}

void KelvoStore::commitTransaction()
{
    // A commit refused for a lock leaves the transaction open, to be committed again.
    executeInTurn("COMMIT");
    m_transactionDepth = 0;
}

void KelvoStore::beginReading() const
{
    if (sqlite3_exec(m_db.get(), "BEGIN DEFERRED", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
    m_reading = true;
}

void KelvoStore::endReading() const noexcept
{
    sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr);
    m_reading = false;
}

void KelvoStore::rollbackTransaction() noexcept
{
    sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_transactionDepth = 0;
}

// Always an absolute file path, so that names such as ":memory:" or "file:x" are never
// read as SQLite's special names or URIs (this SQLite takes URIs by default).
// (QFileInfo would take a leading colon for a Qt resource.)
QString absoluteDatabasePath(const QString &path)
{
    return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path
                                                             : QDir::currentPath() + QLatin1Char('/') + path);
}
