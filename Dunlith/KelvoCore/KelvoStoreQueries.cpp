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

QList<KelvoNode> KelvoStore::search(const QString &text, const std::optional<QString> &projectId,
                                    int limit) const
{
    const QStringList tokens = distinctTokens(letterOrNumberRuns(text));
    if (tokens.isEmpty())
        return {};
    QByteArray sql = "SELECT n.* FROM nodes_fts f JOIN nodes n ON n.id = f.node_id "
                     "WHERE nodes_fts MATCH ? AND n.archived = 0";
    QList<SqlValue> values {matchExpression(tokens)};
    if (projectId) {
        sql += " AND n.project_id = ?";
        values.append(*projectId);
    }
    sql += " ORDER BY bm25(nodes_fts) LIMIT ?";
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
