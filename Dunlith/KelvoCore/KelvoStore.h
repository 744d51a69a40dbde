#pragma once

#include "KelvoCore/KelvoActivity.h"
#include "KelvoCore/KelvoEdge.h"
#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoNodeVersion.h"
#include "KelvoCore/KelvoVersionExcerpt.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "KelvoCore/KelvoStoreError.h"
#include "KelvoCore/NodeQuery.h"
#include "KelvoCore/NodeRowView.h"
#include "KelvoCore/SavedPrompt.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
class SqlStatement;
class SqlStatementCache;
class SqlValue;

// The open memory database: one SQLite connection (write-ahead log, foreign keys, a
// 5000 ms wait for the other program's locks) on a file that is created and migrated to
// the current schema when the store opens. Every operation is synchronous and either
// returns its result or throws KelvoStoreError. One store is used by one thread at a time.
class KelvoStore
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int schemaVersion = 3;

    // The writer identity of the application itself: the source of the memories and the
    // client of the sessions it writes. Every other writer is an AI client of the server.
    static constexpr QLatin1StringView writerIdentity {"kelvo-ai"};

    // How long an operation waits for another connection's lock before it fails.
    static constexpr std::chrono::milliseconds busyTimeout {5000};

    // How long the store waits for the locks of other connections.
    struct LockWaits
    {
        // Opening and migrating the file.
        std::chrono::milliseconds open = busyTimeout;
        // Each wait for a lock, in any operation. Meanwhile the lock is looked at again every
        // few milliseconds, as often by a writer that has waited long as by one that just
        // came, so that the writers take their turns in about the order they came.
        std::chrono::milliseconds attempt = busyTimeout;
        // A write's whole wait for its turn: a write still refused after `attempt` (its
        // transaction's start, its commit, a write outside a transaction) is tried again
        // after a short pause of random length, until this much time has passed. Nothing is
        // written by a refused attempt, so trying again never writes twice.
        std::chrono::milliseconds turn = busyTimeout;
    };

    // Opens (creating what is missing) and migrates the database file at `path`. An
    // empty path is refused; ":memory:" and "file:..." are file names like any other.
    // A new file and its journals are the user's alone (0600). Throws KelvoStoreError:
    // sqlite when the file cannot be opened or migrated (locked when another connection's
    // lock outlasted the wait), invalid when its folder cannot be created or the file comes
    // from a newer schema (then nothing was written to it).
    KelvoStore(const QString &path, Clock clock, LockWaits waits);
    // With the default waits.
    explicit KelvoStore(const QString &path, Clock clock = systemClock());
    ~KelvoStore();
    KelvoStore(const KelvoStore &) = delete;
    KelvoStore &operator=(const KelvoStore &) = delete;

    // $XDG_DATA_HOME/KelvoAI/kelvo.sqlite, the file the application and kelvo-mcp share.
    static QString defaultPath();
    static Clock systemClock();

    // The absolute path of the database file.
    const QString &path() const { return m_path; }

    // Whole-database copies (KelvoStoreBackup.cpp)

    // Writes a compacted, consistent copy of the whole database (VACUUM INTO) to `target`,
    // replacing a file that is there. Throws sqlite.
    void backup(const QString &target) const;
    // Replaces the whole content with the memory database at `source`, brought to the
    // current schema. A file that cannot be read, is no memory database or comes from a
    // newer schema is refused with invalid, and then the open database stays unchanged.
    void restore(const QString &source);

    // Runs `body` inside one immediate transaction and returns its result. Requested
    // while a transaction of this store is open, the body joins it: nothing is committed
    // or rolled back at this level. An exception from the body (or a failing COMMIT)
    // rolls the transaction back and is rethrown.
    template <typename Body>
    auto transaction(Body &&body) -> std::invoke_result_t<Body &>;
    // Runs `body`, which only reads, inside one read transaction and returns its result:
    // every read in it sees the database as its first read found it, whatever the other
    // program writes meanwhile. Inside a transaction or a reading of this store, the body
    // joins it.
    template <typename Body>
    auto reading(Body &&body) const -> std::invoke_result_t<Body &>;

    // Projects and settings (KelvoStoreProjects.cpp)

    struct ProjectSetup
    {
        KelvoProject project {};
        bool created = false;
        bool operator==(const ProjectSetup &) const = default;
    };

    // Most recently active first (last activity, else last update); archived ones
    // (status "archived") only when included.
    QList<KelvoProject> projects(Archived archived) const;
    // The project whose id, slug, name (ASCII case ignored) or root path matches the
    // reference, trimmed; the slug is compared with the reference's slug.
    std::optional<KelvoProject> findProject(const QString &reference) const;
    // As findProject; throws notFound "Project “reference”" when nothing matches.
    KelvoProject requireProject(const QString &reference) const;
    // Lowercase runs of letters and digits joined by "-", diacritics and case folded;
    // "project" when nothing is left.
    static QString slug(const QString &text);
    // Finds the project for a folder or a name, or creates it (logging "project_created").
    // A blank name throws invalid "A project needs a name.".
    ProjectSetup setupProject(const QString &name, const std::optional<QString> &rootPath,
                              const QString &summary);
    // Sets each given field and updated_at; slug, root path and last activity stay. An
    // unknown id changes nothing.
    void updateProject(const QString &id, const std::optional<QString> &name,
                       const std::optional<QString> &summary, const std::optional<QString> &status);
    // Deletes the project with its memories, their versions, search rows and links, its
    // sessions, saved prompts and activity, in one transaction.
    void deleteProject(const QString &id);

    std::optional<QString> setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);

    static constexpr qint64 defaultContextBudget = 4000;
    static constexpr qint64 minimumContextBudget = 1000;
    static constexpr qint64 maximumContextBudget = 32000;
    // The stored budget held within 1000-32000; 4000 when missing, unreadable or on any
    // database failure. Never throws.
    qint64 contextBudget() const noexcept;
    // Throws invalid when outside 1000-32000 (nothing written).
    void setContextBudget(qint64 tokens);

    // Memories (KelvoStoreNodes.cpp)

    // Without an id creates a memory; with one updates that memory (its replaced state
    // becomes a version, it becomes active again; its project never changes) or creates
    // one with exactly that id. Memory, version, search row and "contains" link are
    // written in one transaction; then the project is touched and "memory_added" or
    // "memory_updated" logged. A blank title throws invalid "A memory needs a title.".
    KelvoNode remember(const std::optional<QString> &id, const std::optional<QString> &projectId,
                       NodeKind kind, const QString &title, const QString &body,
                       Reliability reliability, const std::optional<TaskStatus> &taskStatus,
                       const QString &source);
    // The memory with exactly this id, archived or not.
    std::optional<KelvoNode> node(const QString &id) const;
    // The earlier versions of a memory, most recently written first.
    QList<KelvoNodeVersion> versions(const QString &nodeId) const;
    // How many versions() holds, without reading their texts.
    qsizetype versionCount(const QString &nodeId) const;
    // A page of a memory's history, most recently written first.
    struct VersionPage
    {
        // Only versions written before this one (by id); none starts at the newest.
        std::optional<qint64> before {};
        qsizetype limit = 0;
        // How many characters of each title and body are read.
        qsizetype excerptLength = 0;
    };
    // The earlier versions of a memory that the page names, their texts cut to its length.
    QList<KelvoVersionExcerpt> versionExcerpts(const QString &nodeId, const VersionPage &page) const;
    // Puts an earlier version back through remember() (source "kelvo-ai"), so the text it
    // replaces becomes a version too. Throws notFound "Memory" when the memory is gone.
    KelvoNode restoreVersion(const KelvoNodeVersion &version);
    // The same for the version with this id, read whole here and only here. Throws notFound
    // "Memory" when the version is gone (with its memory).
    KelvoNode restoreVersion(qint64 versionId);
    // Moves a memory to another project, or makes it global with none: its project id, the
    // old project's "contains" link to it replaced by the new project's, both projects
    // touched, in one transaction. Throws notFound "Memory <id>" or "Project “id”" when
    // either is missing, and then nothing changes. Moving to its own project changes nothing.
    KelvoNode moveNode(const QString &id, const std::optional<QString> &projectId);
    // Adds a link once; an existing one keeps its first creation time.
    void addEdge(const QString &from, const QString &to, const QString &kind);
    // Throws notFound "Task <id>" unless the memory exists and is a task; logs "task_<status>".
    void setTaskStatus(const QString &id, TaskStatus status, const QString &source);
    // An unknown id changes nothing. The search row stays; searches skip archived memories.
    void setArchived(const QString &id, bool archived);
    // Removes the memory, its versions, its search row and every link from or to it.
    void deleteNode(const QString &id);

    // Queries and search (KelvoStoreQueries.cpp)

    struct OpenTask
    {
        KelvoNode task {};
        std::optional<QString> projectName {};
        bool operator==(const OpenTask &) const = default;
    };
    struct KnownFile
    {
        QString path {};
        QDateTime lastTouched {};
        QString source {};
        bool operator==(const KnownFile &) const = default;
    };

    // Most recently updated first, filtered as the query says; the query's withoutProject
    // applies only when no project is given.
    QList<KelvoNode> nodes(const std::optional<QString> &projectId, const NodeQuery &query = {}) const;
    // The project's memories that its context shows (unarchived, neither outdated nor a
    // done task) in the order of nodes(), each handed to `read` while its row is current:
    // what the context builder weighs without making a record of each.
    void readContextNodes(const QString &projectId, const std::function<void(const NodeRowView &)> &read) const;
    // The row id, id, title and body of the memories at `rowIds` (as readContextNodes() gave
    // them within the same reading()), each handed to `read` in no particular order; rows
    // that are gone are not.
    void readNodeTexts(const QList<qint64> &rowIds, const std::function<void(const NodeRowView &)> &read) const;
    // Full-text search of the memories that are not archived: every run of letters and
    // digits of the query must match as a word prefix; best bm25 rank first. A query
    // without such a run returns nothing without touching the database.
    QList<KelvoNode> search(const QString &query, const std::optional<QString> &projectId, int limit,
                            SearchRead read = SearchRead::wholeMemories) const;
    // Without a project every link; with one, its own links and every link from or to
    // one of its memories. No defined order.
    QList<KelvoEdge> edges(const std::optional<QString> &projectId) const;
    // Unarchived tasks that are open or in progress: in progress first, then most
    // recently updated first.
    QList<OpenTask> openTasks(int limit) const;
    // Unarchived memories per reliability; a grade without memories has no entry.
    QMap<Reliability, qint64> reliabilityCounts() const;
    // Paths named by the project's 500 newest sessions and its unarchived file memories,
    // each with its latest touch, most recent first.
    QList<KnownFile> knownFiles(const QString &projectId) const;
    // The latest updated_at of all memories, archived ones included.
    std::optional<QDateTime> lastMemoryUpdate() const;

    // Sessions, activity, saved prompts, statistics (KelvoStoreLog.cpp).
    // A negative limit means none.

    struct PromptContent
    {
        std::optional<QString> projectId {};
        QString request {};
        QString mode {};
        QString target {};
        QString prompt {};
        // A JSON text.
        QString result {};
        QString engine {};
    };
    struct Counts
    {
        qint64 projects = 0;
        // Memories that are not archived.
        qint64 nodes = 0;
        qint64 sessions = 0;
        bool operator==(const Counts &) const = default;
    };
    struct ProjectStats
    {
        qint64 memories = 0;
        qint64 tasksTotal = 0;
        qint64 tasksDone = 0;
        // The client of the project's latest session.
        std::optional<QString> lastClient {};
        bool operator==(const ProjectStats &) const = default;
    };

    // Newest start first; every project's when no project is given.
    QList<KelvoSession> sessions(const std::optional<QString> &projectId, int limit) const;
    // Newest first; rows of one instant latest-written first.
    QList<KelvoActivity> activity(const std::optional<QString> &projectId, int limit) const;
    // Every row of exactly this kind created at or after `since` (every row of the kind
    // when not given), newest first; rows of one instant latest-written first. Filtered
    // in the database on the (kind, created_at) index.
    QList<KelvoActivity> activityOfKind(const QString &kind, const std::optional<QDateTime> &since) const;
    struct ServedContexts
    {
        qint64 count = 0;
        // The sum of contextTokenEstimate() over the rows' messages, stopping at the
        // largest 64-bit figure.
        qint64 tokensEstimate = 0;
        bool operator==(const ServedContexts &) const = default;
    };
    // The "context_served" rows created at or after `since` (all of them when not given),
    // counted and summed in the database without reading the rows out.
    ServedContexts servedContexts(const std::optional<QDateTime> &since) const;
    // Appends one activity row stamped with the clock. Nothing checks that the project or
    // session exists.
    void logActivity(const std::optional<QString> &projectId, const std::optional<QString> &sessionId,
                     const QString &kind, const QString &message);
    // Which saved prompts to list by their mode, applied before the limit.
    struct ModeFilter
    {
        enum class Match { only, allBut };
        Match match = Match::only;
        QString mode {};

        static ModeFilter only(const QString &mode) { return {Match::only, mode}; }
        static ModeFilter allBut(const QString &mode) { return {Match::allBut, mode}; }
    };

    // Newest first.
    QList<SavedPrompt> savedPrompts(const std::optional<QString> &projectId, int limit,
                                    const std::optional<ModeFilter> &modes = std::nullopt) const;
    // Stores the prompt with a new id and the clock's time and returns it as stored.
    SavedPrompt savePrompt(const PromptContent &content);
    // An unknown id is no error.
    void deletePrompt(const QString &id);
    Counts counts() const;
    qint64 edgeCount() const;
    // A mark of the database's content as this connection sees it: it changes when another
    // connection (of this process or another) commits, never for this connection's own
    // writes. Only two marks of the same store compare.
    qint64 dataVersion() const;
    // Per project id; a project with neither unarchived memories nor sessions has no entry.
    QHash<QString, ProjectStats> projectStats() const;

    // Server operations (KelvoStoreServer.cpp): only kelvo-mcp uses these two.

    // The memory whose id starts with the reference as the model was shown it: "id:" is
    // dropped wherever it stands, spaces and tabs around are trimmed, case is ignored;
    // archived memories count. Throws invalid when fewer than 4 characters are left or
    // several memories match, notFound "Memory <reference>" when none does.
    KelvoNode resolveNode(const QString &reference) const;
    // Records a work session of an AI client: the session (ending now, starting at
    // `startedAt` or now), the project's activity time and a "session" activity row, all
    // in one transaction. Returns the session as stored.
    KelvoSession logSession(const QString &projectId, const QString &client, const std::optional<QString> &account,
                            const QString &summary, const QStringList &filesChanged, const QStringList &decisions,
                            const std::optional<QDateTime> &startedAt);

private:
    void refuseNewerSchema();
    void migrate();
    void addLaterIndexes();
    // Sets the project's last activity and update times to one clock reading.
    void touchProject(const QString &id);

    // SQL helpers: a statement is compiled on its first use and kept for the next one.
    SqlStatement prepare(QByteArrayView sql, const QList<SqlValue> &values) const;
    template <typename Record>
    QList<Record> query(QByteArrayView sql, const QList<SqlValue> &values,
                        Record (*read)(const SqlStatement &)) const;
    // Calls `onRow` on each row the statement steps to; a failing step throws.
    template <typename OnRow>
    void forEachRow(SqlStatement &statement, OnRow &&onRow) const;
    void write(QByteArrayView sql, const QList<SqlValue> &values);
    qint64 scalarInt(QByteArrayView sql, const QList<SqlValue> &values = {}) const;
    void execute(const char *script);
    [[noreturn]] void fail() const;
    QString errorMessage() const;

    QDateTime now() const { return m_clock(); }
    double nowSeconds() const;

    // Runs `attempt` (a step of SQLite's, its result) again while another connection's lock
    // refuses it, until the turn's wait is spent; its last result.
    int waitingTurn(const std::function<int()> &attempt);
    // SQLite's busy handler: waits a moment and says whether to try the lock again.
    static int waitForLock(void *store, int tries);
    void executeInTurn(const char *sql);

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;
    void beginReading() const;
    void endReading() const noexcept;

    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };

    QString m_path;
    std::unique_ptr<sqlite3, Closer> m_db;
    // Declared after the connection, so its statements are finalized before it closes.
    std::unique_ptr<SqlStatementCache> m_statements;
    Clock m_clock;
    // The wait for a write's turn; the open wait while the file is opened.
    std::chrono::milliseconds m_turnWait;
    // How long one attempt waits for a lock; the open wait while the file is opened.
    std::chrono::milliseconds m_lockWait;
    std::chrono::steady_clock::time_point m_lockWaitStarted;
    int m_transactionDepth = 0;
    mutable bool m_reading = false;
};

template <typename Body>
auto KelvoStore::reading(Body &&body) const -> std::invoke_result_t<Body &>
{
    if (m_transactionDepth > 0 || m_reading)
        return body();
    beginReading();
    // Ended on every path: a read transaction has nothing to keep or to undo.
    struct End
    {
        const KelvoStore *store;
        ~End() { store->endReading(); }
    } end {this};
    return body();
}

template <typename Body>
auto KelvoStore::transaction(Body &&body) -> std::invoke_result_t<Body &>
{
    using Result = std::invoke_result_t<Body &>;
    if (m_transactionDepth > 0)
        return body();
    beginTransaction();
    try {
        if constexpr (std::is_void_v<Result>) {
            body();
            commitTransaction();
        } else {
            Result result = body();
            commitTransaction();
            return result;
        }
    } catch (...) {
        rollbackTransaction();
        throw;
    }
}
