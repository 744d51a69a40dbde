// ExtensionCatalog: the guarded edits of Claude's JSON configuration files.
#include "Extensions/ExtensionCatalog.h"

#include "ClaudeConfig/ClaudeJsonFile.h"
#include "ClaudeConfig/GuardedJsonEdit.h"
#include "KelvoCore/KelvoStoreError.h"

namespace {

using Changed = GuardedJsonEdit::Changed;

QString settingsFile(const CodeScope &scope) { return scope.configDirectory + QStringLiteral("/settings.json"); }

Changed changedIf(bool changed) { return changed ? Changed::yes : Changed::no; }

} // namespace

ExtensionCatalog::Edited ExtensionCatalog::editJSON(const QString &path, const GuardedJsonEdit::Change &edit)
{
    const GuardedJsonEdit guarded(GuardedJsonEdit::Backup::keep);
    try {
        return guarded.apply(path, edit) == Changed::yes ? Edited::changed : Edited::unchanged;
    } catch (const KelvoStoreError &) {
        // The file was refused as it stands (not JSON, or unreadable): the lists show it so
        // from now on, not what it held before it broke.
        ClaudeJsonFile::forgetReadings(path);
        throw;
    }
}

void ExtensionCatalog::setPlugin(const QString &pluginKey, PluginState state, const CodeScope &scope)
{
    editJSON(settingsFile(scope), [&](ExactJson &settings) {
        return changedIf(settings.objectMember(QStringLiteral("enabledPlugins"))
                             .setMember(pluginKey, ExactJson::boolean(state == PluginState::enabled)));
    });
}

void ExtensionCatalog::setHooksDisabled(HooksState state, const CodeScope &scope)
{
    editJSON(settingsFile(scope), [&](ExactJson &settings) {
        const QString key = QStringLiteral("disableAllHooks");
        if (state == HooksState::enabled)
            return changedIf(settings.removeMember(key));
        return changedIf(settings.setMember(key, ExactJson::boolean(true)));
    });
}

ExtensionCatalog::Edited ExtensionCatalog::removeDesktopServer(const QString &name, const QString &configFile)
{
    return editJSON(configFile, [&](ExactJson &config) {
        // A list made here for nothing is never written: the edit writes only a change.
        return changedIf(config.objectMember(QStringLiteral("mcpServers")).removeMember(name));
    });
}
