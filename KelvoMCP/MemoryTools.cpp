/*
 * Runs one memory tool per request: the tool name selects a handler, which reads its arguments
 * through ToolArguments, works on the shared store and returns plain or Markdown text. Handlers
 * finish checking the arguments before their first write, so a rejected call leaves the store as
 * it was. The order in which arguments are read therefore also decides which fault is reported.
 * Errors are thrown through to the caller, except when logging that a context was served.
 */
#include "MemoryTools.h"

#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"
#include "KelvoCore/KelvoStoreError.h"
#include "KelvoCore/ProjectScanner.h"
#include "ToolArguments.h"

#include <QFileInfo>

namespace {

// Bounds of the context budget in tokens. They apply both to max_tokens from the call and to the
// budget kept in the store.
constexpr int minimumBudget = 500;
constexpr int maximumBudget = 32000;
constexpr int searchLimit = 20;

QString quoted(const QString &text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

QString code(const QString &text)
{
    return QLatin1Char('`') + text + QLatin1Char('`');
}

// Short form of an id for the answers: an id starting "1a2b3c4d" is shown as `id:1a2b3c4d`,
// matching the 8-character prefix that the tool table says kelvo_remember takes. An id of 8
// characters or fewer is shown whole.
QString shortId(const QString &id)
{
    return code(QStringLiteral("id:") + id.left(8));
}

// Parses "kind" or throws. A missing or blank kind already fails in requireString with "Missing
// argument"; only an unknown value gets the list of valid kinds, which gives the model what it
// needs to try again.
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

// Compares the name exactly, including case. `client` goes only to the handlers that write;
// getContext is among them because it records an activity row.
QString MemoryTools::call(const QString &name, const QJsonObject &json, const QString &client)
{
    const ToolArguments arguments(json);
    if (name == QLatin1StringView("kelvo_list_projects"))
        return listProjects();
    if (name == QLatin1StringView("kelvo_setup_project"))
        return setupProject(arguments, client);
    if (name == QLatin1StringView("kelvo_get_context"))
        return getContext(arguments, client);
    if (name == QLatin1StringView("kelvo_remember"))
        return remember(arguments, client);
    if (name == QLatin1StringView("kelvo_search"))
        return search(arguments);
    if (name == QLatin1StringView("kelvo_update_task"))
        return updateTask(arguments, client);
    if (name == QLatin1StringView("kelvo_log_session"))
        return logSession(arguments, client);
    throw KelvoStoreError::notFound(QStringLiteral("Tool ") + name);
}

// One line per project, for example "- Shop (`shop`) — /src/shop". Archived projects are included,
// so a status other than "active" is added in brackets to tell them apart.
QString MemoryTools::listProjects()
{
    const QList<KelvoProject> projects = m_store.projects(Archived::included);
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

// Creates or finds the project, then scans its folder when that exists on this computer. The
// closing "Next:" line is added either way, because the scan is only a start and the model is
// expected to record the rest.
QString MemoryTools::setupProject(const ToolArguments &arguments, const QString &client)
{
    const QString rootPath = arguments.requireString(QStringLiteral("root_path"));
    // Checked before the store is touched, so a relative path such as "src/app" creates no
    // project.
    if (!rootPath.startsWith(QLatin1Char('/')))
        throw KelvoStoreError::invalid(QStringLiteral("root_path must be absolute."));
    const QString name = arguments.requireString(QStringLiteral("name"));
    const QString description = arguments.string(QStringLiteral("description")).value_or(QString());

    // Comes before the test for the folder: a path that doesn't exist here still gets its project
    // and loses only the scan.
    const KelvoStore::ProjectSetup setup = m_store.setupProject(name, rootPath, description);
    QStringList lines;
    lines.append((setup.created ? QStringLiteral("Created") : QStringLiteral("Found existing"))
                 + QStringLiteral(" project ") + quoted(setup.project.name) + QStringLiteral(" (")
                 + code(setup.project.slug) + QStringLiteral(")."));
    if (QFileInfo::exists(rootPath)) {
        const ProjectScanner::Finding finding = ProjectScanner::scan(rootPath);
        // Read again by id, so that the findings are recorded against the project as the store
        // holds it after the setup.
        const KelvoProject project = m_store.requireProject(setup.project.id);
        const QList<KelvoNode> recorded = ProjectScanner::record(finding, m_store, project, client);
        const QString stack = finding.stacks.isEmpty() ? QStringLiteral("not detected")
                                                       : finding.stacks.join(QStringLiteral(", "));
        lines.append(QStringLiteral("Scan: stack ") + stack + QStringLiteral("; ")
                     + QString::number(finding.folders.size()) + QStringLiteral(" top-level folder(s); ")
                     + QString::number(recorded.size())
                     + QStringLiteral(" memory item(s) recorded as inferred."));
    } else {
        lines.append(QStringLiteral("The path doesn't exist on this computer, so no scan was done."));
    }
    lines.append(QStringLiteral("Next: read the key files (README, manifests, entry points) and record the "
                                "architecture, main modules, technical decisions and known issues with "
                                "kelvo_remember. Mark what you confirmed as verified and the rest as inferred."));
    return lines.join(QLatin1Char('\n'));
}

// Builds the project's context within the budget and returns its Markdown. Although it answers a
// read, it also tries to write one activity row afterwards.
QString MemoryTools::getContext(const ToolArguments &arguments, const QString &client)
{
    const KelvoProject project = m_store.requireProject(arguments.requireString(QStringLiteral("project")));
    // A whole max_tokens is clamped: 100 becomes 500 and 50000 becomes 32000. When it is absent,
    // not a number or has a fraction, the store's budget is used, clamped to the same range.
    const int budget = arguments.wholeNumber(QStringLiteral("max_tokens"), minimumBudget, maximumBudget)
                           .value_or(std::clamp(int(m_store.contextBudget()), minimumBudget, maximumBudget));
    // A blank focus comes back as nothing and so counts as not given.
    const std::optional<QString> focus = arguments.string(QStringLiteral("focus"));

    const KelvoContext::Result context = KelvoContext::build(m_store, project, focus, budget);
    // The context was read: a database that takes no writes (read-only, full) costs the
    // activity row, not the answer.
    try {
        m_store.logActivity(project.id, std::nullopt, QStringLiteral("context_served"),
                            QStringLiteral("Context sent to ") + client + QStringLiteral(" (~")
                                + QString::number(context.estimatedTokens) + QStringLiteral(" tokens, estimate)"));
    } catch (const KelvoStoreError &error) {
        if (m_log)
            m_log(QStringLiteral("context served but not logged: ") + error.description());
    }
    return context.markdown;
}

// Saves a new memory, or updates the one that "id" refers to. All lookups and checks come first
// and the single write last; title and kind are needed for an update too.
QString MemoryTools::remember(const ToolArguments &arguments, const QString &client)
{
    const NodeKind kind = requireKind(arguments);
    // Stays optional until the write. Setting the default here would make "not given" look like
    // "inferred", and an update could no longer keep the old reliability.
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
    // A project named in the call wins over the one the memory belongs to. With neither, the id
    // stays empty, which stands for global memory.
    if (!projectId && existing)
        projectId = existing->projectId;
    // Not called `title`, because a local of that name would hide the title() function used for
    // the answer below.
    const QString memoryTitle = arguments.requireString(QStringLiteral("title"));
    // anyString rather than string, so that a blank body counts as given: an update with "" passes
    // on an empty text, while one without "body" keeps the old text.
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

    // The merge above has already filled in the old values for an update, so the fallbacks here
    // serve a new memory: empty body and Inferred.
    const KelvoNode saved = m_store.remember(existing ? std::optional(existing->id) : std::nullopt, projectId, kind,
                                             memoryTitle, body.value_or(QString()),
                                             reliability.value_or(Reliability::Inferred), taskStatus, client);
    // Built from the node the store returned, not from the arguments, so the model sees what was
    // saved and the id to use for a later update.
    return (existing ? QStringLiteral("Updated ") : QStringLiteral("Saved ")) + englishTitle(saved.kind).toLower()
        + QLatin1Char(' ') + quoted(saved.title) + QStringLiteral(" [") + title(saved.reliability)
        + QStringLiteral("] ") + shortId(saved.id) + QLatin1Char('.');
}

// Without a project the search covers all memories. A project that is given is resolved before the
// query is checked, so its error is reported first.
QString MemoryTools::search(const ToolArguments &arguments)
{
    std::optional<QString> projectId;
    if (std::optional<QString> reference = arguments.string(QStringLiteral("project")))
        projectId = m_store.requireProject(*reference).id;
    const QString query = arguments.requireString(QStringLiteral("query"));
    const QList<KelvoNode> hits = m_store.search(query, projectId, searchLimit);
    if (hits.isEmpty())
        return QStringLiteral("No memory matches.");
    QStringList items;
    for (const KelvoNode &node : hits)
        items.append(KelvoContext::render(node));
    return items.join(QLatin1Char('\n'));
}

// Checks the status before it looks up the task, so an unknown status is reported even when the id
// is wrong as well.
QString MemoryTools::updateTask(const ToolArguments &arguments, const QString &client)
{
    const QString statusText = arguments.requireString(QStringLiteral("status"));
    const std::optional<TaskStatus> status = fromRaw<TaskStatus>(statusText);
    if (!status)
        throw KelvoStoreError::invalid(QStringLiteral("Unknown status."));
    const KelvoNode task = m_store.resolveNode(arguments.requireString(QStringLiteral("id")));
    // Uses the id of the resolved node, since the reference in the call may be a shortened one.
    m_store.setTaskStatus(task.id, *status, client);
    // Works on a copy, because replace changes the string in place and statusText is const.
    // Underscores become spaces for reading: "a_b" is shown as "a b".
    return QStringLiteral("Task ") + quoted(task.title) + QStringLiteral(" is now ")
        + QString(statusText).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char('.');
}

// Needs a project and a summary. Both lists are optional: one that is absent or holds anything but
// strings is passed on as empty and doesn't stop the session from being recorded.
QString MemoryTools::logSession(const ToolArguments &arguments, const QString &client)
{
    const KelvoProject project = m_store.requireProject(arguments.requireString(QStringLiteral("project")));
    const QString summary = arguments.requireString(QStringLiteral("summary"));
    const KelvoSession session = m_store.logSession(project.id, client, std::nullopt, summary,
                                                    arguments.stringList(QStringLiteral("files_changed")),
                                                    arguments.stringList(QStringLiteral("decisions")), std::nullopt);
    // The counts come from the stored session, so the model can notice when a list it sent didn't
    // arrive.
    return QStringLiteral("Session recorded for ") + quoted(project.name) + QStringLiteral(" (")
        + QString::number(session.filesChanged.size()) + QStringLiteral(" file(s), ")
        + QString::number(session.decisions.size()) + QStringLiteral(" decision(s)).");
}
