#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// A plain SQLite connection beside the store, to build fixture files and to look at
// what the store wrote. Failures end the test with the SQL that failed.
class RawDatabase
{
public:
    explicit RawDatabase(const QString &path);
    ~RawDatabase();
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    void exec(const QString &sql);
    // The first column of every row, as text ("NULL" for SQL NULL).
    QStringList column(const QString &sql);
    qint64 integer(const QString &sql);
    int userVersion() { return int(integer(QStringLiteral("PRAGMA user_version"))); }
    // Names of the tables and indexes, sorted, without SQLite's own and FTS5's shadow tables.
    QStringList schemaObjects(const QString &type);

private:
    sqlite3 *m_db = nullptr;
};
