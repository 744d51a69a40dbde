#pragma once

#include "Sqlite/SqlStatement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

struct sqlite3;

// A connection of its own to one database file, closed on every path.
class SqlConnection
{
public:
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Opens `name` (a file name in the file system's encoding, or a "file:" URI when the
    // flags allow URIs) with the given SQLite open flags.
    bool open(const QByteArray &name, int flags);
    sqlite3 *get() const { return m_db; }
    // Why the last call on the connection failed.
    QString message() const;

    // The statement positioned on its first row; nothing when it cannot be compiled or
    // gives no row.
    std::optional<SqlStatement> firstRow(QByteArrayView sql, const QList<SqlValue> &values = {}) const;

private:
    sqlite3 *m_db = nullptr;
};
