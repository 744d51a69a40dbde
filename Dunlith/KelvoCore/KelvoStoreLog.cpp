// Sessions, activity, saved prompts and statistics.
#include "KelvoCore/KelvoStoreSql.h"

QList<KelvoSession> KelvoStore::sessions(const std::optional<QString> &projectId, int limit) const
{
    QByteArray sql = "SELECT * FROM sessions ";
    QList<SqlValue> values;
    if (projectId) {
        sql += "WHERE project_id = ?";
        values.append(*projectId);
    }
    sql += " ORDER BY started_at DESC LIMIT " + QByteArray::number(limit);
    return query(sql, values, readSession);
}

QList<KelvoActivity> KelvoStore::activity(const std::optional<QString> &projectId, int limit) const
{
    QByteArray sql = "SELECT id, project_id, session_id, kind, message, created_at FROM activity ";
    QList<SqlValue> values;
    if (projectId) {
        sql += "WHERE project_id = ?";
        values.append(*projectId);
    }
    sql += " ORDER BY created_at DESC, id DESC LIMIT " + QByteArray::number(limit);
    return query(sql, values, readActivity);
}

QList<KelvoActivity> KelvoStore::activityOfKind(const QString &kind, const std::optional<QDateTime> &since) const
{
    QByteArray sql = "SELECT id, project_id, session_id, kind, message, created_at FROM activity "
                     "WHERE kind = ?";
    QList<SqlValue> values {kind};
    if (since) {
        sql += " AND created_at >= ?";
        values.append(toSeconds(*since));
    }
    sql += " ORDER BY created_at DESC, id DESC";
    return query(sql, values, readActivity);
}

void KelvoStore::logActivity(const std::optional<QString> &projectId,
                             const std::optional<QString> &sessionId, const QString &kind,
                             const QString &message)
{
    write("INSERT INTO activity (project_id, session_id, kind, message, created_at) "
          "VALUES (?, ?, ?, ?, ?)",
          {projectId, sessionId, kind, message, nowSeconds()});
}

QList<SavedPrompt> KelvoStore::savedPrompts(const std::optional<QString> &projectId, int limit,
                                            const std::optional<ModeFilter> &modes) const
{
    QByteArray sql = "SELECT id, project_id, request, mode, target, prompt, result, engine, "
                     "created_at FROM prompts WHERE 1";
    QList<SqlValue> values;
    if (projectId) {
        sql += " AND project_id = ?";
        values.append(*projectId);
    }
    if (modes) {
        sql += modes->match == ModeFilter::Match::only ? " AND mode = ?" : " AND mode <> ?";
        values.append(modes->mode);
    }
    sql += " ORDER BY created_at DESC LIMIT ?";
    values.append(limit);
    return query(sql, values, readSavedPrompt);
}

SavedPrompt KelvoStore::savePrompt(const PromptContent &content)
{
    const double created = nowSeconds();
    const SavedPrompt prompt {
        .id = newRecordId(),
        .projectId = content.projectId,
        .request = content.request,
        .mode = content.mode,
        .target = content.target,
        .prompt = content.prompt,
        .result = content.result,
        .engine = content.engine,
        .createdAt = fromSeconds(created),
    };
    write("INSERT INTO prompts (id, project_id, request, mode, target, prompt, result, engine, "
          "created_at) VALUES (?,?,?,?,?,?,?,?,?)",
          {prompt.id, prompt.projectId, prompt.request, prompt.mode, prompt.target, prompt.prompt,
           prompt.result, prompt.engine, created});
    return prompt;
}

void KelvoStore::deletePrompt(const QString &id)
{
    write("DELETE FROM prompts WHERE id = ?", {id});
}

KelvoStore::Counts KelvoStore::counts() const
{
    Counts counts;
    counts.projects = scalarInt("SELECT COUNT(*) FROM projects");
    counts.nodes = scalarInt("SELECT COUNT(*) FROM nodes WHERE archived = 0");
    counts.sessions = scalarInt("SELECT COUNT(*) FROM sessions");
    return counts;
}

qint64 KelvoStore::edgeCount() const
{
    return scalarInt("SELECT COUNT(*) FROM edges");
}

QHash<QString, KelvoStore::ProjectStats> KelvoStore::projectStats() const
{
    using Entry = std::pair<QString, ProjectStats>;
    QHash<QString, ProjectStats> stats;
    const QList<Entry> memories = query(
        "SELECT project_id, COUNT(*), SUM(kind = 'task'), SUM(kind = 'task' AND task_status = 'done')\n"
        "FROM nodes WHERE archived = 0 AND project_id IS NOT NULL GROUP BY project_id",
        {}, +[](const SqlStatement &row) {
            return Entry {row.text(0), ProjectStats {row.integer(1), row.integer(2), row.integer(3), {}}};
        });
    for (const auto &[projectId, entry] : memories)
        stats.insert(projectId, entry);

    using Client = std::pair<QString, QString>;
    const QList<Client> clients = query(
        "SELECT s.project_id, s.client FROM sessions s\n"
        "WHERE s.started_at = (SELECT MAX(started_at) FROM sessions WHERE project_id = s.project_id)",
        {}, +[](const SqlStatement &row) { return Client {row.text(0), row.text(1)}; });
    for (const auto &[projectId, client] : clients)
        stats[projectId].lastClient = client;
    return stats;
}
