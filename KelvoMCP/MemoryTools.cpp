#include "MemoryTools.h"

#include "KelvoStore.h"
#include "ToolArguments.h"


namespace {

QString quoted(const QString &text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

QString code(const QString &text)
{
    return QLatin1Char('`') + text + QLatin1Char('`');
}

QString shortId(const QString &id)
{
    return code(QStringLiteral("id:") + id.left(8));
}

NodeKind requireKind(const ToolArguments &arguments)
{
    if (std::optional<NodeKind> kind = fromRaw<NodeKind>(arguments.requireString(QStringLiteral("kind"))))
        return *kind;
    QStringList kinds;
    for (NodeKind kind : allCases<NodeKind>())
        kinds.append(toRaw(kind));
    throw KelvoStoreError::invalid(QStringLiteral("Unknown kind. Use one of: ") + kinds.join(QStringLiteral(", "))
                                   + QLatin1Char('.'));
}

} // namespace

QString MemoryTools::call(const QString &name, const QJsonObject &json, const QString &client)
{
    const ToolArguments arguments(json);
    if (name == QLatin1StringView("kelvo_list_projects"))
        return listProjects();
    if (name == QLatin1StringView("kelvo_remember"))
        return remember(arguments, client);
    if (name == QLatin1StringView("kelvo_update_task"))
        return updateTask(arguments, client);
    if (name == QLatin1StringView("kelvo_log_session"))
        return logSession(arguments, client);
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

QString MemoryTools::remember(const ToolArguments &arguments, const QString &client)
{
    const NodeKind kind = requireKind(arguments);
    std::optional<Reliability> reliability;
    if (std::optional<QString> text = arguments.string(QStringLiteral("reliability"))) {
        reliability = fromRaw<Reliability>(*text);
        if (!reliability)
            throw KelvoStoreError::invalid(QStringLiteral("Unknown reliability."));
    }
    std::optional<QString> projectId;
    if (std::optional<QString> reference = arguments.string(QStringLiteral("project")))
        projectId = m_store.requireProject(*reference).id;
    std::optional<KelvoNode> existing;
    if (std::optional<QString> reference = arguments.string(QStringLiteral("id")))
        existing = m_store.resolveNode(*reference);
    if (!projectId && existing)
        projectId = existing->projectId;
    const QString memoryTitle = arguments.requireString(QStringLiteral("title"));
    std::optional<QString> body = arguments.anyString(QStringLiteral("body"));
    std::optional<TaskStatus> taskStatus;
    const std::optional<QString> statusText = arguments.string(QStringLiteral("task_status"));
    if (statusText)
        taskStatus = fromRaw<TaskStatus>(*statusText);

    // An update keeps what the call leaves out: renaming a memory must not empty its body,
    // downgrade its reliability or drop its task status.
    if (existing) {
        if (!body)
            body = existing->body;
        if (!reliability)
            reliability = existing->reliability;
        if (!statusText)
            taskStatus = existing->taskStatus;
    }

    const KelvoNode saved = m_store.remember(existing ? std::optional(existing->id) : std::nullopt, projectId, kind,
                                             memoryTitle, body.value_or(QString()),
                                             reliability.value_or(Reliability::Inferred), taskStatus, client);
    return (existing ? QStringLiteral("Updated ") : QStringLiteral("Saved ")) + englishTitle(saved.kind).toLower()
        + QLatin1Char(' ') + quoted(saved.title) + QStringLiteral(" [") + title(saved.reliability)
        + QStringLiteral("] ") + shortId(saved.id) + QLatin1Char('.');
}

QString MemoryTools::updateTask(const ToolArguments &arguments, const QString &client)
{
    const QString statusText = arguments.requireString(QStringLiteral("status"));
    const std::optional<TaskStatus> status = fromRaw<TaskStatus>(statusText);
    if (!status)
        throw KelvoStoreError::invalid(QStringLiteral("Unknown status."));
    const KelvoNode task = m_store.resolveNode(arguments.requireString(QStringLiteral("id")));
    m_store.setTaskStatus(task.id, *status, client);
    return QStringLiteral("Task ") + quoted(task.title) + QStringLiteral(" is now ")
        + QString(statusText).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char('.');
}

QString MemoryTools::logSession(const ToolArguments &arguments, const QString &client)
{
    const KelvoProject project = m_store.requireProject(arguments.requireString(QStringLiteral("project")));
    const QString summary = arguments.requireString(QStringLiteral("summary"));
    const KelvoSession session = m_store.logSession(project.id, client, std::nullopt, summary,
                                                    arguments.stringList(QStringLiteral("files_changed")),
                                                    arguments.stringList(QStringLiteral("decisions")), std::nullopt);
    return QStringLiteral("Session recorded for ") + quoted(project.name) + QStringLiteral(" (")
        + QString::number(session.filesChanged.size()) + QStringLiteral(" file(s), ")
        + QString::number(session.decisions.size()) + QStringLiteral(" decision(s)).");
}
