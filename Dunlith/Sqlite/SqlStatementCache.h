#pragma once

#include "Sqlite/SqlStatement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The compiled statements of one connection, kept for their next use under their SQL, so
// that a statement is compiled once per connection instead of once per call. A statement
// in use is never handed out twice: the same SQL asked for meanwhile is compiled anew. Goes
// away before its connection closes; the statements it handed out go away before it.
class SqlStatementCache
{
public:
    // How many statements are kept; past that, a returned statement is finalized.
    static constexpr qsizetype capacity = 64;

    SqlStatementCache() = default;
    ~SqlStatementCache();
    SqlStatementCache(const SqlStatementCache &) = delete;
    SqlStatementCache &operator=(const SqlStatementCache &) = delete;

    // As SqlStatement::prepare on `db`, reusing a kept statement of the same SQL.
    std::optional<SqlStatement> prepare(sqlite3 *db, QByteArrayView sql, const QList<SqlValue> &values = {});

    // Finalizes every kept statement.
    void clear();

private:
    friend class SqlStatement;
    // Takes back a statement that went out of use: reset, its values cleared.
    void giveBack(QByteArray sql, sqlite3_stmt *statement);

    QHash<QByteArray, sqlite3_stmt *> m_idle;
};
