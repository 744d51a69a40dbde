#pragma once

// Internal to the store's sources: statement helpers and the row readers.
#include "KelvoCore/KelvoStore.h"
#include "Sqlite/SqlStatement.h"

#include <sqlite3.h>

// `path` made absolute, to be handed to SQLite as a plain file name.
QString absoluteDatabasePath(const QString &path);

template <typename OnRow>
void KelvoStore::forEachRow(SqlStatement &statement, OnRow &&onRow) const
{
    for (;;) {
        const int result = statement.step();
        if (result == SQLITE_ROW)
            onRow();
        else if (result == SQLITE_DONE)
            return;
        else
            fail();
    }
}

template <typename Record>
QList<Record> KelvoStore::query(QByteArrayView sql, const QList<SqlValue> &values,
                                Record (*read)(const SqlStatement &)) const
{
    SqlStatement statement = prepare(sql, values);
    QList<Record> records;
    forEachRow(statement, [&] { records.append(read(statement)); });
    return records;
}

// Adds context_tokens_sum(message) to the connection's SQL; false when SQLite refused it.
bool registerContextTokensSum(sqlite3 *db);

// Row readers: each takes a statement positioned on a row of its query, columns in the
// order of the table.
KelvoProject readProject(const SqlStatement &row);
KelvoNode readNode(const SqlStatement &row);
KelvoNodeVersion readNodeVersion(const SqlStatement &row);
// The id first, then the columns readNodeVersion reads.
KelvoVersionExcerpt readVersionExcerpt(const SqlStatement &row);
KelvoEdge readEdge(const SqlStatement &row);
KelvoSession readSession(const SqlStatement &row);
KelvoActivity readActivity(const SqlStatement &row);
SavedPrompt readSavedPrompt(const SqlStatement &row);

// The maximal runs of letters and digits (Unicode's sense) of a text, in order.
QStringList letterOrNumberRuns(const QString &text);
// A new random UUID in its 36-character lowercase form: the ids of new memories,
// projects, sessions and saved prompts.
QString newRecordId();
