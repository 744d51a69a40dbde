/*
 * Turns the memory hub's targets into two lists of scopes, one for Claude Code and one for Claude
 * Desktop, and finds a scope again by its key. The lists are a snapshot: later changes to the
 * profiles show only after current is called again.
 */
#include "Extensions/ExtensionScopes.h"

#include "Accounts/ProfileManager.h"
#include "Accounts/ProfileStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>

namespace {

// The desktop key is compared with the hub's target ids, so it must match the id used there;
// otherwise the main app would be listed under its target's title.
const QString defaultCodeKey = QStringLiteral("code-default");
const QString mainDesktopKey = QStringLiteral("desktop-main");

// Translated at each call, so the label follows the translator installed at that moment.
QString mainDesktopLabel()
{
    return QCoreApplication::translate("ExtensionScopes", "Claude Desktop (main)");
}

} // namespace

CodeScope CodeScope::defaultScope()
{
    return {defaultCodeKey, QCoreApplication::translate("ExtensionScopes", "Claude Code (default)"),
            AppPaths::defaultClaudeCodeFolder(), AppPaths::defaultClaudeCodeConfigFile()};
}

ExtensionScopes ExtensionScopes::current(const ProfileManager &manager)
{
    return current(manager.profiles(), manager.store());
}

// The hub's targets are the one place where accounts become configurations; the scopes
// follow them so that both always agree on folders and keys.
ExtensionScopes ExtensionScopes::current(const QList<Profile> &profiles, const ProfileStore &store)
{
    ExtensionScopes scopes;
    for (const KelvoHub::Target &target : KelvoHub::targets(profiles, store)) {
        if (const auto *desktop = std::get_if<KelvoHub::Target::Desktop>(&target.kind)) {
            const QString label = target.id == mainDesktopKey ? mainDesktopLabel() : target.title;
            scopes.desktop.append({target.id, label, desktop->configFile});
            continue;
        }
        // A target that is not Desktop must hold Code, since std::get throws for any other
        // alternative.
        const auto &folder = std::get<KelvoHub::Target::Code>(target.kind).configDirectory;
        // No folder stands for the default configuration, whose key and paths come from
        // defaultScope and not from the target.
        if (!folder) {
            scopes.code.append(CodeScope::defaultScope());
            continue;
        }
        // With a folder of its own, the configuration file lies inside it: /home/me/work gives
        // /home/me/work/.claude.json.
        scopes.code.append({target.id, target.title, *folder, *folder + QStringLiteral("/.claude.json")});
    }
    return scopes;
}

// Returns a copy, which stays usable after the lists are replaced.
std::optional<CodeScope> ExtensionScopes::codeScope(const QString &key) const
{
    for (const CodeScope &scope : code) {
        if (scope.key == key)
            return scope;
    }
    return std::nullopt;
}

std::optional<DesktopScope> ExtensionScopes::desktopScope(const QString &key) const
{
    for (const DesktopScope &scope : desktop) {
        if (scope.key == key)
            return scope;
    }
    return std::nullopt;
}
