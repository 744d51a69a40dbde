#include "Sqlite/SqlConnection.h"

#include <sqlite3.h>

SqlConnection::~SqlConnection()
{
    sqlite3_close_v2(m_db);
}

bool SqlConnection::open(const QByteArray &name, int flags)
{
    // A failed open still hands back a connection that must be closed: the destructor does.
    return sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) == SQLITE_OK;
}

QString SqlConnection::message() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

std::optional<SqlStatement> SqlConnection::firstRow(QByteArrayView sql, const QList<SqlValue> &values) const
{
    std::optional<SqlStatement> statement = SqlStatement::prepare(m_db, sql, values);
    if (!statement || statement->step() != SQLITE_ROW)
        return std::nullopt;
    return statement;
}
