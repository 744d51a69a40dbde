/*
 * Times statements over one read-only connection that the object opens and keeps until it is
 * destroyed. Each run prepares, binds, steps and finalizes afresh, and passes every value through
 * DoNotOptimize so that the reads are not optimized away.
 */
#include "Support/SqliteFloor.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <vector>

SqliteFloor::SqliteFloor(const QString &path)
{
    sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    // A negative cache_size counts KiB rather than pages: 32 MiB whatever the page size.
    sqlite3_exec(m_db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
}

SqliteFloor::~SqliteFloor()
{
    sqlite3_close_v2(m_db);
}

namespace {

void readEveryColumn(sqlite3_stmt *statement)
{
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement, column)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement, column)); break;
        default:
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
        }
    }
}

} // namespace

double SqliteFloor::medianMillis(const QByteArray &sql, const QStringList &texts, int runs) const
{
    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr);
        for (int i = 0; i < texts.size(); ++i) {
            const QByteArray text = texts[i].toUtf8();
            // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it copy the bytes, since
            // `text` is destroyed before the statement is stepped.
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
            readEveryColumn(statement);
        sqlite3_finalize(statement);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    // Index 7 of 15 runs; an even count gives the upper of the two middle times. `runs` must be at
    // least 1.
    return millis[millis.size() / 2];
}
