// Projects and settings.
#include "KelvoStoreSql.h"

QList<KelvoProject> KelvoStore::projects(bool includeArchived) const
{
    QByteArray sql = "SELECT * FROM projects ";
    if (!includeArchived)
        sql += "WHERE status != 'archived'";
    sql += " ORDER BY COALESCE(last_activity_at, updated_at) DESC";
    return query(sql, {}, readProject);
}

std::optional<QString> KelvoStore::setting(const QString &key) const
{
    const QList<QString> values = query(
        "SELECT value FROM settings WHERE key = ?", {key},
        +[](const SqlStatement &row) { return row.text(0); });
    return values.isEmpty() ? std::nullopt : std::optional(values.first());
}

void KelvoStore::setSetting(const QString &key, const QString &value)
{
    write("INSERT INTO settings (key, value) VALUES (?, ?) "
          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
          {key, value});
}
