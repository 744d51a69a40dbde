// Sessions, activity, saved prompts and statistics.
#include "KelvoStoreSql.h"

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

void KelvoStore::logActivity(const std::optional<QString> &projectId,
                             const std::optional<QString> &sessionId, const QString &kind,
                             const QString &message)
{
    write("INSERT INTO activity (project_id, session_id, kind, message, created_at) "
          "VALUES (?, ?, ?, ?, ?)",
          {projectId, sessionId, kind, message, nowSeconds()});
}

QList<SavedPrompt> KelvoStore::savedPrompts(const std::optional<QString> &projectId, int limit) const
{
    QByteArray sql = "SELECT id, project_id, request, mode, target, prompt, result, engine, "
                     "created_at FROM prompts";
    QList<SqlValue> values;
    if (projectId) {
        sql += " WHERE project_id = ?";
        values.append(*projectId);
    }
    sql += " ORDER BY created_at DESC LIMIT ?";
    values.append(limit);
    return query(sql, values, readSavedPrompt);
}
