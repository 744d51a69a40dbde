// Memory queries and full-text search.
#include "KelvoCore/KelvoStoreSql.h"

#include <QSet>

#include <algorithm>

namespace {

// Enough words for any query a person writes; the phrases of a longer query each cost a pass
// over the index, so a pasted page of text would hold the database for minutes.
constexpr qsizetype maximumSearchTokens = 32;

// The index folds case, so "C" and "c" are one phrase; the first spelling seen is kept.
QStringList distinctTokens(const QStringList &tokens)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &token : tokens) {
        if (kept.size() == maximumSearchTokens)
            break;
        const QString folded = token.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            kept.append(token);
        }
    }
    return kept;
}

// Every token becomes a quoted FTS5 prefix phrase ("token"*), a quote inside doubled, so
// nothing a person or an AI types is read as FTS5 syntax: AND, OR, NOT, NEAR, columns,
// stars and parentheses are all searched as words. Phrases joined by spaces must all match.
QString matchExpression(const QStringList &tokens)
{
    QStringList phrases;
    for (QString token : tokens) {
        token.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases.append(QLatin1Char('"') + token + QStringLiteral("\"*"));
    }
    return phrases.join(QLatin1Char(' '));
}

} // namespace

QList<KelvoNode> KelvoStore::nodes(const std::optional<QString> &projectId, const NodeQuery &filter) const
{
    QByteArray sql = "SELECT * FROM nodes WHERE 1 = 1";
    QList<SqlValue> values;
    if (projectId) {
        sql += " AND project_id = ?";
        values.append(*projectId);
    } else if (filter.withoutProject == WithoutProject::globalMemories) {
        sql += " AND project_id IS NULL";
    }
    if (filter.kind) {
        sql += " AND kind = ?";
        values.append(toRaw(*filter.kind));
    }
    if (filter.archived == Archived::excluded)
        sql += " AND archived = 0";
    sql += " ORDER BY updated_at DESC LIMIT ?";
    values.append(filter.limit);
    return query(sql, values, readNode);
}

void KelvoStore::readContextNodes(const QString &projectId,
                                  const std::function<void(const NodeRowView &)> &read) const
{
    // Outdated memories and done tasks are left in the database: only what is shown is read.
    // Along the same index as nodes(), so memories of one update time come in the same order.
    SqlStatement statement = prepare(
        "SELECT rowid, id, kind, title, body, reliability, task_status, updated_at FROM nodes "
        "WHERE project_id = ? AND archived = 0 AND reliability <> 'outdated' "
        "AND NOT (kind = 'task' AND task_status IS 'done') ORDER BY updated_at DESC",
        {projectId});
    forEachRow(statement, [&] {
        read(NodeRowView {
            .rowId = statement.integer(0),
            .id = statement.utf8(1),
            .title = statement.utf8(3),
            .body = statement.utf8(4),
            .kind = fromRawUtf8<NodeKind>(statement.utf8(2)).value_or(NodeKind::Note),
            .reliability = fromRawUtf8<Reliability>(statement.utf8(5)).value_or(Reliability::Inferred),
            .taskStatus = fromRawUtf8<TaskStatus>(statement.utf8(6)),
            .updatedAt = statement.real(7),
        });
    });
}

void KelvoStore::readNodeTexts(const QList<qint64> &rowIds, const std::function<void(const NodeRowView &)> &read) const
{
    // One statement whatever the number of rows: the ids travel as one JSON array.
    QStringList numbers;
    numbers.reserve(rowIds.size());
    for (const qint64 rowId : rowIds)
        numbers.append(QString::number(rowId));
    SqlStatement statement = prepare("SELECT rowid, id, title, body FROM nodes "
                                     "WHERE rowid IN (SELECT value FROM json_each(?))",
                                     {QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']')});
    forEachRow(statement, [&] {
        read(NodeRowView {
            .rowId = statement.integer(0),
            .id = statement.utf8(1),
            .title = statement.utf8(2),
            .body = statement.utf8(3),
        });
    });
}

QList<KelvoNode> KelvoStore::search(const QString &text, const std::optional<QString> &projectId,
                                    int limit, SearchRead read) const
{
    const QStringList tokens = distinctTokens(letterOrNumberRuns(text));
    if (tokens.isEmpty())
        return {};
    // Ordered by the search table's own rank (bm25 with equal weights, pinned for this query):
    // the table hands its matches over best first, having ranked only their row ids, and the
    // memories are read one by one until enough of them pass the filters, where ordering by
    // bm25() read and sorted every matching memory whole.
    // The columns of the table, in its order, for readNode().
    QByteArray sql = "SELECT n.id, n.project_id, n.kind, n.title, ";
    sql += read == SearchRead::wholeMemories ? "n.body" : "''";
    sql += ", n.reliability, n.task_status, n.source, n.created_at, n.updated_at, n.archived "
           "FROM nodes_fts f JOIN nodes n ON n.id = f.node_id "
           "WHERE nodes_fts MATCH ? AND f.rank MATCH 'bm25()' AND n.archived = 0";
    QList<SqlValue> values {matchExpression(tokens)};
    if (projectId) {
        sql += " AND n.project_id = ?";
        values.append(*projectId);
    }
    sql += " ORDER BY f.rank LIMIT ?";
    values.append(limit);
    return query(sql, values, readNode);
}

QList<KelvoEdge> KelvoStore::edges(const std::optional<QString> &projectId) const
{
    if (!projectId)
        return query("SELECT from_id, to_id, kind FROM edges", {}, readEdge);
    return query("SELECT from_id, to_id, kind FROM edges WHERE from_id = ?1 OR from_id IN "
                 "(SELECT id FROM nodes WHERE project_id = ?1)\n"
                 "OR to_id IN (SELECT id FROM nodes WHERE project_id = ?1)",
                 {*projectId}, readEdge);
}

QList<KelvoStore::OpenTask> KelvoStore::openTasks(int limit) const
{
    return query("SELECT n.*, p.name FROM nodes n LEFT JOIN projects p ON p.id = n.project_id\n"
                 "WHERE n.kind = 'task' AND n.archived = 0 AND n.task_status IN ('open', 'in_progress')\n"
                 "ORDER BY CASE n.task_status WHEN 'in_progress' THEN 0 ELSE 1 END, "
                 "n.updated_at DESC LIMIT ?",
                 {limit}, +[](const SqlStatement &row) {
                     return OpenTask {readNode(row), row.optionalText(11)};
                 });
}

QMap<Reliability, qint64> KelvoStore::reliabilityCounts() const
{
    using Row = std::pair<QString, qint64>;
    const QList<Row> rows = query(
        "SELECT reliability, COUNT(*) FROM nodes WHERE archived = 0 GROUP BY reliability", {},
        +[](const SqlStatement &row) { return Row {row.text(0), row.integer(1)}; });
    QMap<Reliability, qint64> counts;
    for (const auto &[text, count] : rows) {
        if (const auto reliability = fromRaw<Reliability>(text))
            counts.insert(*reliability, count);
    }
    return counts;
}

QList<KelvoStore::KnownFile> KelvoStore::knownFiles(const QString &projectId) const
{
    // Entries in the order their paths were first met, so that equal times keep a
    // repeatable order.
    QList<KnownFile> files;
    QHash<QString, qsizetype> indexOfPath;
    const auto touch = [&](const QString &path, const QDateTime &time, const QString &source) {
        const auto found = indexOfPath.constFind(path);
        if (found == indexOfPath.constEnd()) {
            indexOfPath.insert(path, files.size());
            files.append({path, time, source});
        } else if (files[*found].lastTouched < time) {
            files[*found] = {path, time, source};
        }
    };
    for (const KelvoSession &session : sessions(projectId, 500)) {
        for (const QString &path : session.filesChanged)
            touch(path, session.startedAt, session.client);
    }
    for (const KelvoNode &file : nodes(projectId, {.kind = NodeKind::File}))
        touch(file.title, file.updatedAt, file.source);
    std::stable_sort(files.begin(), files.end(), [](const KnownFile &a, const KnownFile &b) {
        return a.lastTouched > b.lastTouched;
    });
    return files;
}

std::optional<QDateTime> KelvoStore::lastMemoryUpdate() const
{
    const QList<std::optional<QDateTime>> latest = query(
        "SELECT MAX(updated_at) FROM nodes", {},
        +[](const SqlStatement &row) { return row.optionalDate(0); });
    return latest.isEmpty() ? std::nullopt : latest.first();
}
