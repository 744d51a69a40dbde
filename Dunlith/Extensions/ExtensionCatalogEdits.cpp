// ExtensionCatalog: the guarded edits of Claude's JSON configuration files.
#include "Extensions/ExtensionCatalog.h"

#include "ClaudeConfig/GuardedJsonEdit.h"

namespace {

using Changed = GuardedJsonEdit::Changed;

QString settingsFile(const CodeScope &scope) { return scope.configDirectory + QStringLiteral("/settings.json"); }

} // namespace

ExtensionCatalog::Edited ExtensionCatalog::editJSON(const QString &path, const GuardedJsonEdit::Change &edit)
{
    // Written even when nothing changed: the file is then brought into the written form.
    const GuardedJsonEdit guarded({GuardedJsonEdit::Backup::keep, GuardedJsonEdit::Unchanged::write});
    return guarded.apply(path, edit) == Changed::yes ? Edited::changed : Edited::unchanged;
}

void ExtensionCatalog::setPlugin(const QString &pluginKey, PluginState state, const CodeScope &scope)
{
    editJSON(settingsFile(scope), [&](ExactJson &settings) {
        settings.objectMember(QStringLiteral("enabledPlugins"))
            .setMember(pluginKey, ExactJson::boolean(state == PluginState::enabled));
        return Changed::yes;
    });
}

void ExtensionCatalog::setHooksDisabled(HooksState state, const CodeScope &scope)
{
    editJSON(settingsFile(scope), [&](ExactJson &settings) {
        const QString key = QStringLiteral("disableAllHooks");
        if (state == HooksState::enabled)
            return settings.removeMember(key) ? Changed::yes : Changed::no;
        settings.setMember(key, ExactJson::boolean(true));
        return Changed::yes;
    });
}

ExtensionCatalog::Edited ExtensionCatalog::removeDesktopServer(const QString &name, const QString &configFile)
{
    return editJSON(configFile, [&](ExactJson &config) {
        return config.objectMember(QStringLiteral("mcpServers")).removeMember(name) ? Changed::yes : Changed::no;
    });
}
