/*
 * Lends compiled statements out and takes them back: prepare() takes one from the idle table or
 * compiles it, and the SqlStatement's destructor returns it through giveBack().
 */
#include "Sqlite/SqlStatementCache.h"

#include <sqlite3.h>

SqlStatementCache::~SqlStatementCache()
{
    clear();
}

void SqlStatementCache::clear()
{
    for (sqlite3_stmt *statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
    m_idle.clear();
}

std::optional<SqlStatement> SqlStatementCache::prepare(sqlite3 *db, QByteArrayView sql, const QList<SqlValue> &values)
{
    QByteArray key = sql.toByteArray();
    // Taking removes the entry, so a statement in use is not in the table and cannot be lent
    // twice.
    sqlite3_stmt *raw = m_idle.take(key);
    if (!raw) {
        if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK
            || !raw) {
            sqlite3_finalize(raw);
            return std::nullopt;
        }
    }
    std::optional<SqlStatement> statement(std::in_place, db, raw);
    statement->m_cache = this;
    statement->m_sql = std::move(key);
    statement->bind(values);
    return statement;
}

void SqlStatementCache::giveBack(QByteArray sql, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // When the same SQL was in use twice, the second one back is finalized; inserting it would
    // overwrite the first pointer and leak that statement.
    if (m_idle.size() >= capacity || m_idle.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    m_idle.insert(std::move(sql), statement);
}
