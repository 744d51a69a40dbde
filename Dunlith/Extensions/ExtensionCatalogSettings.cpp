// ExtensionCatalog: hooks and plugins, from a Claude Code configuration's settings.json and
// plugins/installed_plugins.json.
#include "Extensions/ExtensionCatalog.h"

#include "Base/InternetDateTime.h"
#include "ClaudeConfig/ClaudeJsonFile.h"
#include "ClaudeConfig/ExactJson.h"
#include "Extensions/CatalogFiles.h"
#include "Extensions/ConfigJson.h"

#include <QJsonArray>

namespace {

const QString middleDot = QStringLiteral(" \u00B7 ");

QString settingsFile(const CodeScope &scope) { return scope.configDirectory + QStringLiteral("/settings.json"); }

// The plugin key split at its first "@" into at most two parts, empty parts left out: a
// leading "@" is skipped, so "@shop" is one part and "@@" none.
QStringList keyParts(const QString &key)
{
    QStringList parts;
    qsizetype start = 0;
    // The loop ends as soon as a first part exists, so later "@" signs stay in the second part:
    // "lint@shop@v2" gives "lint" and "shop@v2". For "@shop" nothing precedes the sign, so only
    // the start moves on.
    for (qsizetype i = 0; i < key.size() && parts.isEmpty(); ++i) {
        if (key.at(i) != u'@')
            continue;
        if (i > start)
            parts.append(key.mid(start, i - start));
        start = i + 1;
    }
    // Nothing is left after a trailing "@", so "lint@" is one part and the plugin has no
    // marketplace.
    if (start < key.size())
        parts.append(key.mid(start));
    return parts;
}

} // namespace

bool ExtensionCatalog::hooksDisabled(const CodeScope &scope)
{
    const QJsonValue value = ConfigJson::readObject(settingsFile(scope)).value(QStringLiteral("disableAllHooks"));
    // Only the JSON boolean true counts; the string "true" or the number 1 leaves hooks enabled.
    // hooks() applies the same rule to the settings it has already read, so the two must change
    // together.
    return value.isBool() && value.toBool();
}

std::optional<QString> ExtensionCatalog::settingsProblem(const CodeScope &scope)
{
    const QString name = QStringLiteral("settings.json");
    const auto contents = ClaudeJsonFile::read(settingsFile(scope), ClaudeJsonFile::configLimit);
    if (!contents)
        return tr("%1 can't be read: %2").arg(name, contents.error().description());
    // A successful read without a stamp means that there is no such file. This has to be answered
    // before parsing, or a missing file would be judged by its contents as JSON.
    if (!contents->stamp)
        return std::nullopt;
    // Read as the guarded edits read it: a mark some editors begin the file with is no fault.
    const auto parsed = ExactJson::parse(ClaudeJsonFile::withoutByteOrderMark(contents->bytes));
    // Checked ahead of the general failure, because a file nested too deeply may still be valid
    // JSON and the next message would mislead.
    if (!parsed && parsed.error() == ExactJson::Problem::tooDeep)
        return tr("%1 can't be read: it nests its values more than %2 levels deep.").arg(name).arg(ExactJson::deepestNesting);
    // Valid JSON of another type, such as a list, gets the same message, since settings have to be
    // an object.
    if (!parsed || !parsed->isObject())
        return tr("%1 can't be read: it isn't valid JSON.").arg(name);
    return std::nullopt;
}

// Walks three levels, from event to matcher group to hook, and makes one item for each innermost
// hook. Events come in the order of their sorted names; within an event the order of the lists is
// kept.
QList<ExtensionItem> ExtensionCatalog::hooks(const CodeScope &scope)
{
    const QString file = settingsFile(scope);
    const QJsonObject settings = ConfigJson::readObject(file);
    const QJsonValue disable = settings.value(QStringLiteral("disableAllHooks"));
    // One switch for the whole file: every hook of the scope gets the same state, and disabled
    // hooks are still listed.
    const bool enabled = !(disable.isBool() && disable.toBool());
    const QJsonObject events = settings.value(QStringLiteral("hooks")).toObject();
    const std::optional<QDateTime> updated = CatalogFiles::modified(file);

    QList<ExtensionItem> items;
    for (const QString &event : ConfigJson::sortedKeys(events)) {
        const QJsonArray groups = ConfigJson::arrayOf(events.value(event), QJsonValue::Object);
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const QJsonObject group = groups.at(g).toObject();
            const QString matcher = ConfigJson::text(group, QStringLiteral("matcher")).value_or(QString());
            const QJsonArray hookList = ConfigJson::arrayOf(group.value(QStringLiteral("hooks")), QJsonValue::Object);
            for (qsizetype h = 0; h < hookList.size(); ++h) {
                const QJsonObject hook = hookList.at(h).toObject();
                // A hook without a type is treated as a command. The action is the first text
                // found among "command", "prompt" and "url", or empty when there is none.
                const QString type = ConfigJson::text(hook, QStringLiteral("type")).value_or(QStringLiteral("command"));
                const QString action = ConfigJson::text(hook, QStringLiteral("command"))
                                           .value_or(ConfigJson::text(hook, QStringLiteral("prompt"))
                                                         .value_or(ConfigJson::text(hook, QStringLiteral("url"))
                                                                       .value_or(QString())));
                ExtensionItem item;
                item.details.append({tr("Event"), event});
                item.details.append({tr("Type"), type});
                if (!matcher.isEmpty())
                    item.details.append({tr("Matcher"), matcher});
                // A timeout that isn't an integer gets no row; the hook itself is still listed.
                if (const auto timeout = ConfigJson::integer(hook.value(QStringLiteral("timeout"))))
                    item.details.append({tr("Timeout"), tr("%1 s").arg(*timeout)});
                // The label follows the type, not the member the action was taken from.
                item.details.append({type == QLatin1String("command") ? tr("Command") : tr("Action"), action});
                item.details.append({tr("Defined in"), file});
                // Hooks have no name of their own, so their positions identify them:
                // "hook|main|PreToolUse|0|1" is the second hook of the first group. Reordering the
                // hooks in the file therefore changes their ids.
                item.id = QStringLiteral("hook|") + scope.key + u'|' + event + u'|' + QString::number(g) + u'|'
                          + QString::number(h);
                item.kind = ExtensionKind::hook;
                item.name = matcher.isEmpty() ? event : event + middleDot + matcher;
                item.description = action;
                item.client = ExtensionItem::claudeCode;
                item.scope = scope.label;
                item.scopeKey = scope.key;
                item.path = file;
                item.enabled = enabled;
                item.updated = updated;
                items.append(std::move(item));
            }
        }
    }
    return items;
}

QList<ExtensionItem> ExtensionCatalog::plugins(const CodeScope &scope)
{
    const QJsonObject installed = ConfigJson::objectOf(
        ConfigJson::readObject(scope.configDirectory + QStringLiteral("/plugins/installed_plugins.json"))
            .value(QStringLiteral("plugins")),
        QJsonValue::Array);
    // A single record that isn't an object makes the two sizes differ, as in [{}, 3], and then no
    // plugin of the scope is listed at all. An empty list passes this check, and its key is
    // skipped below.
    for (const QJsonValue &records : installed) {
        if (ConfigJson::arrayOf(records, QJsonValue::Object).size() != records.toArray().size())
            return {};
    }
    const QJsonObject enabledPlugins = ConfigJson::objectOf(
        ConfigJson::readObject(settingsFile(scope)).value(QStringLiteral("enabledPlugins")), QJsonValue::Bool);

    QList<ExtensionItem> items;
    for (const QString &key : ConfigJson::sortedKeys(installed)) {
        const QJsonArray records = installed.value(key).toArray();
        if (records.isEmpty())
            continue;
        // Only the first record is shown, so a plugin with several install records still makes one
        // item.
        const QJsonObject record = records.first().toObject();
        const QStringList parts = keyParts(key);
        const std::optional<QString> marketplace = parts.size() > 1 ? std::optional(parts.at(1)) : std::nullopt;
        const std::optional<QString> folder = ConfigJson::text(record, QStringLiteral("installPath"));
        // The manifest supplies only the description. Without an install path it is an empty
        // object, and the fallback text below is used.
        const QJsonObject manifest = folder ? ConfigJson::readObject(*folder + QStringLiteral("/.claude-plugin/plugin.json"))
                                            : QJsonObject();

        ExtensionItem item;
        item.details.append({tr("Marketplace"), marketplace.value_or(QStringLiteral("\u2014"))});
        if (const auto installScope = ConfigJson::text(record, QStringLiteral("scope")))
            item.details.append({tr("Install scope"), *installScope});
        if (const auto project = ConfigJson::text(record, QStringLiteral("projectPath")))
            item.details.append({tr("Project"), *project});
        if (folder)
            item.details.append({tr("Folder"), *folder});
        // The date is the one in the install record, not a file's modification time as for the
        // other kinds.
        if (const auto lastUpdated = ConfigJson::text(record, QStringLiteral("lastUpdated")))
            item.updated = InternetDateTime::parse(*lastUpdated);
        // The id holds the whole key, because the name shown drops the marketplace: "lint@shop"
        // and "lint@other" are both named "lint".
        item.id = QStringLiteral("plugin|") + scope.key + u'|' + key;
        item.kind = ExtensionKind::plugin;
        // A key without a name part ("", "@") is shown as written rather than nameless.
        item.name = parts.isEmpty() ? key : parts.first();
        item.description = ConfigJson::text(manifest, QStringLiteral("description"))
                               .value_or(marketplace ? tr("Plugin from %1.").arg(*marketplace)
                                                     : tr("Plugin from a marketplace."));
        item.version = ConfigJson::text(record, QStringLiteral("version"));
        item.client = ExtensionItem::claudeCode;
        item.scope = scope.label;
        item.scopeKey = scope.key;
        item.path = folder;
        // A plugin that is installed but not mentioned in enabledPlugins counts as disabled.
        item.enabled = enabledPlugins.value(key).toBool(false);
        // The full key is kept for setPlugin, which writes the member of that name; the displayed
        // name would not be enough to find it.
        item.pluginKey = key;
        items.append(std::move(item));
    }
    return items;
}
