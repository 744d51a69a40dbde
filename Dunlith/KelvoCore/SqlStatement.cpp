/*
 * Steps a prepared SQLite statement, finalizes it in the destructor and converts the columns of
 * its current row to Qt types. The column readers need step() to have returned SQLITE_ROW.
 */
#include "KelvoCore/SqlStatement.h"

#include <sqlite3.h>

#include <cmath>

double toSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime fromSeconds(double seconds)
{
    // Rounded, since a stored fraction can multiply to just below a whole millisecond, which
    // truncation would lose.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

SqlStatement::~SqlStatement()
{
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
    // The length is asked for after the text, because fetching the text may convert the value.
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

QDateTime SqlStatement::date(int column) const
{
    return fromSeconds(sqlite3_column_double(m_statement, column));
}

std::optional<QDateTime> SqlStatement::optionalDate(int column) const
{
    // A NULL would otherwise read as 0, the start of 1970.
    return isNull(column) ? std::nullopt : std::optional(date(column));
}
