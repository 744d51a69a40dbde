/*
 * Runs SQL on a connection of its own and reports failures to GoogleTest with ADD_FAILURE, which
 * marks the test failed but lets it run on. The readers all go through column(), which gives each
 * value as text.
 */
#include "RawDatabase/RawDatabase.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

RawDatabase::RawDatabase(const QString &path)
{
    if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
    // A statement that meets another connection's lock retries for up to five seconds before it
    // fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
}

RawDatabase::~RawDatabase()
{
    sqlite3_close(m_db);
}

void RawDatabase::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "?");
    sqlite3_free(error);
}

QStringList RawDatabase::column(const QString &sql)
{
    QStringList values;
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
        return values;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        values.append(text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
    }
    sqlite3_finalize(statement);
    return values;
}

// Gives -1 when there is no row or the query failed, and 0 for text that is no number, "NULL"
// included.
qint64 RawDatabase::integer(const QString &sql)
{
    const QStringList values = column(sql);
    return values.isEmpty() ? -1 : values.first().toLongLong();
}

QStringList RawDatabase::schemaObjects(const QString &type)
{
    // The table nodes_fts itself stays in the list: the pattern asks for at least one character
    // more.
    return column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' "
                                 "AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'nodes_fts_%' "
                                 "ORDER BY name")
                      .arg(type));
}
