/*
 * Supplies the prompt list and the prompt texts. A request's arguments first pass through
 * arguments(), which reduces them to a map of strings, and text() then picks the builder by name.
 * Each builder fills in the one argument its prompt knows, or words the instruction so that the
 * model finds the value itself. The texts name memory tools literally, so renaming a tool means
 * changing them too.
 */
#include "ServerPrompts.h"

#include "KelvoCore/KelvoStoreError.h"

#include <QJsonObject>

namespace {

// Describes a prompt with exactly one argument, always marked as optional. That holds because each
// text has a wording for the case without it.
QJsonObject prompt(const QString &name, const QString &description, const QString &argument,
                   const QString &argumentDescription)
{
    const QJsonObject onlyArgument {{QStringLiteral("name"), argument},
                                    {QStringLiteral("description"), argumentDescription},
                                    {QStringLiteral("required"), false}};
    return QJsonObject {{QStringLiteral("name"), name},
                        {QStringLiteral("description"), description},
                        {QStringLiteral("arguments"), QJsonArray {onlyArgument}}};
}

QString setupText(const QHash<QString, QString> &arguments)
{
    const auto name = arguments.constFind(QStringLiteral("project_name"));
    // Both branches end their own sentence with a full stop, so the numbered steps can start
    // directly with a line break.
    return QStringLiteral("Set up Kelvo AI memory for the project in the current working directory. ")
        + (name != arguments.constEnd()
               ? QStringLiteral("Name the project “") + *name + QStringLiteral("”.")
               : QStringLiteral("Use the folder name as the project name unless the README gives a better one."))
        + QStringLiteral(
            "\n1. Call kelvo_setup_project with the name and the absolute path of the current working directory."
            "\n2. Read the key files (README, manifests, entry points, main folders). Record with kelvo_remember: "
            "the architecture, the main modules, the technical decisions you can see, known issues and open TODOs. "
            "Use reliability \"verified\" only for what you confirmed in the code; everything else is \"inferred\". "
            "Keep each memory short and specific."
            "\n3. Finish with kelvo_log_session summarising what you recorded.");
}

QString setText(const QHash<QString, QString> &arguments)
{
    const auto project = arguments.constFind(QStringLiteral("project"));
    // Here neither branch ends its sentence: the full stop is the first character of the steps
    // that follow. A new branch must leave it out too.
    return QStringLiteral("Attach this conversation to ")
        + (project != arguments.constEnd()
               ? QStringLiteral("the Kelvo AI project “") + *project + QStringLiteral("”")
               : QStringLiteral("the Kelvo AI project for the current working directory "
                                "(match it by path with kelvo_list_projects)"))
        + QStringLiteral(
            ".\n1. Call kelvo_get_context for it and treat the result as your working knowledge of the "
            "project. Don't ask about anything it already answers."
            "\n2. While working, record new technical decisions, tasks and known issues with kelvo_remember, "
            "and update task status with kelvo_update_task."
            "\n3. At the end, call kelvo_log_session with a short summary, the files you changed and the "
            "decisions taken.");
}

} // namespace

// The prompt names must match those text() compares with, and the argument names "project_name"
// and "project" the keys the builders look up. With a mismatch there, the value would be ignored
// and the fallback wording used.
QJsonArray ServerPrompts::table()
{
    return QJsonArray {
        prompt(QStringLiteral("setup"), QStringLiteral("Set up Kelvo AI memory for the current project."),
               QStringLiteral("project_name"), QStringLiteral("Name to give the project (default: folder name).")),
        prompt(QStringLiteral("set"),
               QStringLiteral("Attach this conversation to a Kelvo AI project and load its context."),
               QStringLiteral("project"), QStringLiteral("Project name or path (default: current folder).")),
    };
}

// toObject gives an empty object for a value of another type, so the loop doesn't run and the
// result is empty without a separate check.
QHash<QString, QString> ServerPrompts::arguments(const QJsonValue &value)
{
    QHash<QString, QString> arguments;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Drops what was already collected too: {"project":"shop","x":1} gives an empty map, not
        // one with just "project".
        if (!it.value().isString())
            return {};
        arguments.insert(it.key(), it.value().toString());
    }
    return arguments;
}

QString ServerPrompts::text(const QString &name, const QHash<QString, QString> &arguments)
{
    if (name == QLatin1StringView("setup"))
        return setupText(arguments);
    if (name == QLatin1StringView("set"))
        return setText(arguments);
    throw KelvoStoreError::notFound(QStringLiteral("Prompt ") + name);
}
