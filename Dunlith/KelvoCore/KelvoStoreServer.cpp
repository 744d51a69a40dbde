// The two store operations that only kelvo-mcp uses: resolving the short memory ids the
// model is shown, and recording the work sessions of an AI client.
#include "KelvoCore/KelvoStoreSql.h"

#include "Base/SpacesAndTabs.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A LIKE pattern matching `text` literally at the start of a value ('\' escapes).
QString prefixPattern(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return text + QLatin1Char('%');
}

QString jsonList(const QStringList &items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

} // namespace

KelvoNode KelvoStore::resolveNode(const QString &reference) const
{
    QString prefix = reference;
    prefix.remove(QStringLiteral("id:"));
    prefix = trimmedOfSpacesAndTabs(prefix).toLower();
    if (prefix.size() < 4)
        throw KelvoStoreError::invalid(QCoreApplication::translate("KelvoStore", "Use at least 4 characters of the id."));

    // "_" and "%" are characters of the reference, never wildcards.
    const QList<KelvoNode> found =
        query("SELECT * FROM nodes WHERE id LIKE ? ESCAPE '\\' LIMIT 2", {prefixPattern(prefix)}, readNode);
    if (found.isEmpty())
        throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Memory %1").arg(reference));
    if (found.size() > 1) {
        throw KelvoStoreError::invalid(
            QCoreApplication::translate("KelvoStore", "Id %1 matches several memories; use more characters.")
                .arg(reference));
    }
    return found.first();
}

KelvoSession KelvoStore::logSession(const QString &projectId, const QString &client,
                                    const std::optional<QString> &account, const QString &summary,
                                    const QStringList &filesChanged, const QStringList &decisions,
                                    const std::optional<QDateTime> &startedAt)
{
    const QString id = newRecordId();
    const double endedAt = nowSeconds();
    // One transaction: a failure leaves no session behind for a retry to duplicate.
    transaction([&] {
        write("INSERT INTO sessions (id, project_id, client, account, started_at, ended_at, summary, "
              "files_changed, decisions) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {id, projectId, client, account, startedAt ? toSeconds(*startedAt) : endedAt, endedAt, summary,
               jsonList(filesChanged), jsonList(decisions)});
        touchProject(projectId);
        logActivity(projectId, id, QStringLiteral("session"), summary);
    });
    // Read back by its id: the project's newest session may be another one.
    const QList<KelvoSession> stored = query("SELECT * FROM sessions WHERE id = ?", {id}, readSession);
    // Only another program deleting the project right after the commit gets here.
    if (stored.isEmpty())
        throw KelvoStoreError::notFound(QCoreApplication::translate("KelvoStore", "Session %1").arg(id));
    return stored.first();
}
