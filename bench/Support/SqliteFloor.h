#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

// SQLite alone on a database file, without the store: how long a statement takes to step
// through its rows and read every column, the floor beside which a benchmark prints its own
// figure. A connection of its own, with the store's page cache.
class SqliteFloor
{
public:
    explicit SqliteFloor(const QString &path);
    ~SqliteFloor();
    SqliteFloor(const SqliteFloor &) = delete;
    SqliteFloor &operator=(const SqliteFloor &) = delete;

    // The median of `runs` runs of `sql` with `texts` bound to its parameters in order,
    // in milliseconds; each run compiles the statement, reads every row and every column
    // (texts as UTF-8 bytes, numbers as numbers) and finalizes it.
    double medianMillis(const QByteArray &sql, const QStringList &texts, int runs = 15) const;

private:
    sqlite3 *m_db = nullptr;
};
