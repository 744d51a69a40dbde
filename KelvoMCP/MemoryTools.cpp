#include "MemoryTools.h"

#include "KelvoStore.h"
#include "ToolArguments.h"

namespace {

QString code(const QString &text)
{
    return QLatin1Char('`') + text + QLatin1Char('`');
}

} // namespace

QString MemoryTools::call(const QString &name, const QJsonObject &json, const QString &client)
{
    const ToolArguments arguments(json);
    if (name == QLatin1StringView("kelvo_list_projects"))
        return listProjects();
    // The other tools join as the store operations they need arrive.
    Q_UNUSED(arguments);
    Q_UNUSED(client);
    throw KelvoStoreError::notFound(QStringLiteral("Tool ") + name);
}

QString MemoryTools::listProjects()
{
    const QList<KelvoProject> projects = m_store.projects(true);
    if (projects.isEmpty())
        return QStringLiteral("No projects yet. Run /setup in a project folder to create one.");
    QStringList lines;
    for (const KelvoProject &project : projects) {
        QString line = QStringLiteral("- ") + project.name + QStringLiteral(" (") + code(project.slug)
            + QLatin1Char(')');
        if (project.rootPath)
            line += QStringLiteral(" — ") + *project.rootPath;
        if (project.status != QLatin1StringView("active"))
            line += QStringLiteral(" [") + project.status + QLatin1Char(']');
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

