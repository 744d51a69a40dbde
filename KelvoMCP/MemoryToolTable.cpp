// The tool table that "tools/list" returns.
#include "MemoryTools.h"

#include "KelvoCore/NodeKind.h"
#include "KelvoCore/Reliability.h"
#include "KelvoCore/TaskStatus.h"

#include <QStringList>

namespace {

template <typename E>
QJsonArray rawValues()
{
    QJsonArray values;
    for (E value : allCases<E>())
        values.append(toRaw(value));
    return values;
}

// Schema of one string argument. With no description the "description" key is left out altogether,
// so stringProperty() gives just {"type":"string"}.
QJsonObject stringProperty(const QString &description = {})
{
    QJsonObject property {{QStringLiteral("type"), QStringLiteral("string")}};
    if (!description.isEmpty())
        property.insert(QStringLiteral("description"), description);
    return property;
}

// Extends a string property with the list of accepted values, so "type" stays "string" beside
// "enum". The schema only announces the values: the handler still has to parse the string and
// decide what an unknown one means.
QJsonObject enumProperty(const QJsonArray &values, const QString &description = {})
{
    QJsonObject property = stringProperty(description);
    property.insert(QStringLiteral("enum"), values);
    return property;
}

// Schema of a list whose items are strings, the shape that ToolArguments::stringList accepts. One
// item of another type makes that method give back an empty list, so the item type matters as much
// as "array".
QJsonObject stringArrayProperty()
{
    return QJsonObject {{QStringLiteral("type"), QStringLiteral("array")},
                        {QStringLiteral("items"), QJsonObject {{QStringLiteral("type"), QStringLiteral("string")}}}};
}

// Builds one table entry, wrapping the properties in an object schema. The names in `required`
// have to be keys of `properties`; nothing here compares the two, so renaming an argument means
// changing both places and the handler that reads it.
QJsonObject tool(const QString &name, const QString &description, const QJsonObject &properties,
                 const QStringList &required)
{
    QJsonObject schema {{QStringLiteral("type"), QStringLiteral("object")},
                        {QStringLiteral("properties"), properties}};
    // A tool without mandatory arguments gets no "required" key rather than an empty array.
    // "properties" is written even when empty, as for kelvo_list_projects.
    if (!required.isEmpty())
        schema.insert(QStringLiteral("required"), QJsonArray::fromStringList(required));
    return QJsonObject {{QStringLiteral("name"), name},
                        {QStringLiteral("description"), description},
                        {QStringLiteral("inputSchema"), schema}};
}

} // namespace

// Builds the whole table anew on each call. Each tool name must equal one that MemoryTools::call
// compares with, and each property key must equal the one its handler asks ToolArguments for; a
// name changed on one side only ends in "Tool <name>" not found or in an argument that is never
// read.
QJsonArray MemoryTools::table()
{
    // Built once because two tools offer the same list: "task_status" of kelvo_remember and
    // "status" of kelvo_update_task.
    const QJsonArray statuses = rawValues<TaskStatus>();
    // The array order is the order in which the tools are listed. In each entry the third argument
    // holds the properties and the fourth the mandatory names, so the two {} of
    // kelvo_list_projects mean no properties and nothing required. The descriptions also state
    // behaviour that lives in MemoryTools.cpp, such as the "inferred" default and the 8-character
    // id prefix, and have to change together with it.
    return QJsonArray {
        tool(QStringLiteral("kelvo_list_projects"),
             QStringLiteral("List the projects Kelvo AI remembers, most recently active first."), {}, {}),
        tool(QStringLiteral("kelvo_setup_project"),
             QStringLiteral("Create (or find) the Kelvo AI project for a codebase and run a first scan of its "
                            "folders and manifests. Call this from /setup with the absolute path of the current "
                            "working directory."),
             {{QStringLiteral("name"), stringProperty(QStringLiteral("Human name of the project."))},
              {QStringLiteral("root_path"), stringProperty(QStringLiteral("Absolute path of the project root."))},
              {QStringLiteral("description"),
               stringProperty(QStringLiteral("One or two sentences on what the project is."))}},
             {QStringLiteral("name"), QStringLiteral("root_path")}),
        tool(QStringLiteral("kelvo_get_context"),
             QStringLiteral("Get the project's working memory (architecture, decisions, modules, open tasks, known "
                            "issues, recent sessions), most reliable first, within a token budget. Call at the "
                            "start of work on a project."),
             {{QStringLiteral("project"), stringProperty(QStringLiteral("Project name, slug, id or root path."))},
              {QStringLiteral("focus"),
               stringProperty(QStringLiteral("Optional topic to prioritise (e.g. 'checkpoints')."))},
              {QStringLiteral("max_tokens"),
               QJsonObject {{QStringLiteral("type"), QStringLiteral("integer")},
                            {QStringLiteral("description"),
                             QStringLiteral("Context budget in tokens (estimate). Default: the budget set in "
                                            "Kelvo AI (4000 unless changed).")}}}},
             {QStringLiteral("project")}),
        tool(QStringLiteral("kelvo_remember"),
             QStringLiteral("Save or update one piece of knowledge. Use reliability 'verified' only for what you "
                            "confirmed in the code or with the user; guesses are 'inferred'. Pass id to update an "
                            "existing memory (its previous version is kept)."),
             {{QStringLiteral("project"), stringProperty(QStringLiteral("Project reference; omit for global memory."))},
              {QStringLiteral("kind"), enumProperty(rawValues<NodeKind>())},
              {QStringLiteral("title"), stringProperty()},
              {QStringLiteral("body"), stringProperty(QStringLiteral("Markdown."))},
              {QStringLiteral("reliability"),
               enumProperty(rawValues<Reliability>(), QStringLiteral("Default: inferred."))},
              {QStringLiteral("task_status"), enumProperty(statuses)},
              {QStringLiteral("id"),
               stringProperty(QStringLiteral("Existing memory id (or its 8-character prefix) to update."))}},
             {QStringLiteral("kind"), QStringLiteral("title"), QStringLiteral("body")}),
        tool(QStringLiteral("kelvo_search"), QStringLiteral("Full-text search across memories."),
             {{QStringLiteral("query"), stringProperty()},
              {QStringLiteral("project"), stringProperty(QStringLiteral("Limit to one project."))}},
             {QStringLiteral("query")}),
        tool(QStringLiteral("kelvo_update_task"), QStringLiteral("Change a task's status."),
             {{QStringLiteral("id"), stringProperty()}, {QStringLiteral("status"), enumProperty(statuses)}},
             {QStringLiteral("id"), QStringLiteral("status")}),
        tool(QStringLiteral("kelvo_log_session"),
             QStringLiteral("Record what this conversation did on the project (call at the end of a work "
                            "session)."),
             {{QStringLiteral("project"), stringProperty()},
              {QStringLiteral("summary"), stringProperty()},
              {QStringLiteral("files_changed"), stringArrayProperty()},
              {QStringLiteral("decisions"), stringArrayProperty()}},
             {QStringLiteral("project"), QStringLiteral("summary")}),
    };
}
