#pragma once

#include "KelvoActivity.h"
#include "KelvoEdge.h"
#include "KelvoNode.h"
#include "KelvoNodeVersion.h"
#include "KelvoProject.h"
#include "KelvoSession.h"
#include "KelvoStoreError.h"
#include "SavedPrompt.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
class SqlStatement;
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

    // Opens (creating what is missing) and migrates the database file at `path`. An
    // empty path is refused; ":memory:" and "file:..." are file names like any other.
    // Throws KelvoStoreError: sqlite when the file cannot be opened or migrated, invalid
    // when its folder cannot be created.
    explicit KelvoStore(const QString &path, Clock clock = systemClock());
    ~KelvoStore();
    KelvoStore(const KelvoStore &) = delete;
    KelvoStore &operator=(const KelvoStore &) = delete;

    // $XDG_DATA_HOME/KelvoAI/kelvo.sqlite, the file the application and kelvo-mcp share.
    static QString defaultPath();
    static Clock systemClock();

    // The absolute path of the database file.
    const QString &path() const { return m_path; }

    // Runs `body` inside one immediate transaction and returns its result. Requested
    // while a transaction of this store is open, the body joins it: nothing is committed
    // or rolled back at this level. An exception from the body (or a failing COMMIT)
    // rolls the transaction back and is rethrown.
    template <typename Body>
    auto transaction(Body &&body) -> std::invoke_result_t<Body &>;

    // Projects (KelvoStoreProjects.cpp)
    // Most recently active first (last activity, else last update); archived ones
    // (status "archived") only when asked.
    QList<KelvoProject> projects(bool includeArchived) const;

    // Settings (KelvoStoreProjects.cpp)
    std::optional<QString> setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);

    // Memories (KelvoStoreNodes.cpp)
    // The memory with exactly this id, archived or not.
    std::optional<KelvoNode> node(const QString &id) const;
    // The earlier versions of a memory, most recently written first.
    QList<KelvoNodeVersion> versions(const QString &nodeId) const;

    // Links (KelvoStoreQueries.cpp)
    // Without a project every link; with one, its own links and every link from or to
    // one of its memories. No defined order.
    QList<KelvoEdge> edges(const std::optional<QString> &projectId) const;

    // Sessions, activity, saved prompts (KelvoStoreLog.cpp). A negative limit means none.
    // Newest start first; every project's when no project is given.
    QList<KelvoSession> sessions(const std::optional<QString> &projectId, int limit) const;
    // Newest first; rows of one instant latest-written first.
    QList<KelvoActivity> activity(const std::optional<QString> &projectId, int limit) const;
    // Appends one activity row stamped with the clock. Nothing checks that the project or
    // session exists.
    void logActivity(const std::optional<QString> &projectId, const std::optional<QString> &sessionId,
                     const QString &kind, const QString &message);
    // Newest first.
    QList<SavedPrompt> savedPrompts(const std::optional<QString> &projectId, int limit) const;

private:
    void migrate();

    // SQL helpers: statements are compiled per call and finalized before returning.
    SqlStatement prepare(QByteArrayView sql, const QList<SqlValue> &values) const;
    template <typename Record>
    QList<Record> query(QByteArrayView sql, const QList<SqlValue> &values,
                        Record (*read)(const SqlStatement &)) const;
    void write(QByteArrayView sql, const QList<SqlValue> &values);
    qint64 scalarInt(QByteArrayView sql, const QList<SqlValue> &values = {}) const;
    void execute(const char *script);
    [[noreturn]] void fail() const;
    QString errorMessage() const;

    QDateTime now() const { return m_clock(); }
    double nowSeconds() const;

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;

    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };

    QString m_path;
    std::unique_ptr<sqlite3, Closer> m_db;
    Clock m_clock;
    int m_transactionDepth = 0;
};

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
