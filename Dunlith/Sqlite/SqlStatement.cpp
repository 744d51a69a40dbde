/*
 * Wraps SQLite statements: prepare() compiles the SQL and binds its values, step() moves to a row,
 * and the column readers then read from that row. Values reach SQLite through bindValue(), which
 * picks the bind call by the type that SqlValue holds. On destruction a statement goes back to its
 * cache when it came from one, and is finalized otherwise.
 */
#include "Sqlite/SqlStatement.h"

#include "Sqlite/SqlStatementCache.h"

#include <sqlite3.h>

#include <cmath>
#include <type_traits>

double toSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime fromSeconds(double seconds)
{
    // Rounded, not cut: a product that lands just below a whole millisecond, such as 1000.9999,
    // must give 1001 and not 1000.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

namespace {

void bindValue(sqlite3_stmt *statement, int index, const SqlValue &value)
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                sqlite3_bind_null(statement, index);
            } else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray utf8 = v.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone before the
                // statement is stepped.
                sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, qint64>) {
                sqlite3_bind_int64(statement, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                sqlite3_bind_double(statement, index, v);
            } else {
                sqlite3_bind_int64(statement, index, v ? 1 : 0);
            }
        },
        value.value());
}

} // namespace

std::optional<SqlStatement> SqlStatement::prepare(sqlite3 *db, QByteArrayView sql, const QList<SqlValue> &values)
{
    sqlite3_stmt *raw = nullptr;
    // SQL that is empty or only a comment compiles with SQLITE_OK but gives no statement, hence
    // the second test.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &raw, nullptr) != SQLITE_OK || !raw) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    std::optional<SqlStatement> statement(std::in_place, db, raw);
    statement->bind(values);
    return statement;
}

void SqlStatement::bind(const QList<SqlValue> &values)
{
    // SQLite numbers parameters from 1; those beyond the end of `values` stay NULL.
    int index = 1;
    for (const SqlValue &value : values)
        bindValue(m_statement, index++, value);
}

SqlStatement::~SqlStatement()
{
    // A moved-from object holds neither cache nor statement and ends in sqlite3_finalize(nullptr),
    // which does nothing.
    if (m_cache && m_statement)
        m_cache->giveBack(std::move(m_sql), m_statement);
    else
        sqlite3_finalize(m_statement);
}

int SqlStatement::step()
{
    return sqlite3_step(m_statement);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString SqlStatement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    // The size is asked for after sqlite3_column_text(), which may convert the value to UTF-8 and
    // so change its length.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

std::optional<QString> SqlStatement::optionalText(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(text(column));
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqlStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView SqlStatement::utf8(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

QDateTime SqlStatement::date(int column) const
{
    return fromSeconds(sqlite3_column_double(m_statement, column));
}

std::optional<QDateTime> SqlStatement::optionalDate(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(date(column));
}
