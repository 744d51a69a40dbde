/*
 * Runs the changes to extensions on the thread pool. Switches and removals look the item's scope
 * up on the calling thread and hand the worker its own copy, so that later changes to the scope
 * lists don't reach a running action. The switches turn exceptions into an error Outcome through
 * failureOf(), while removals and skill creation let them travel through the future to whoever
 * asks for its result.
 */
#include "Extensions/ExtensionActions.h"

#include "Base/KelvoError.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeCode/ClaudeCodeCLIError.h"
#include "Extensions/ExtensionCatalog.h"
#include "MemoryHub/MCPIntegration.h"
#include "Platform/AppPaths.h"
#include "Platform/Trash.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using Outcome = ExtensionActions::Outcome;
using Removal = ExtensionActions::Removal;

Outcome failed(const ExtensionItem &item, const QString &message)
{
    return {ExtensionActions::tr("Could not change %1").arg(item.name), message, KelvoTone::error};
}

// Runs `edit` and gives the text of whatever it threw, or none when it succeeded. Catching
// everything is what keeps the switches' futures from failing.
template <typename Edit>
std::optional<QString> failureOf(Edit edit)
{
    try {
        edit();
    } catch (...) {
        return errorText(std::current_exception());
    }
    return std::nullopt;
}

Removal trash(const ExtensionItem &item)
{
    // An item without a path is no error: there is just nothing to move.
    if (!item.path)
        return Removal::nothingToRemove;
    // The error comes back as a value and is thrown here, so that it reaches the caller through
    // the future like the other removal failures.
    if (const auto moved = Trash::move(*item.path); !moved)
        throw moved.error();
    return Removal::removed;
}

Removal removeCodeServer(const ExtensionItem &item, const CodeScope &scope)
{
    // The default scope is passed as no folder at all, any other scope as its own configuration
    // folder.
    const std::optional<QString> folder =
        scope.key == CodeScope::defaultScope().key ? std::nullopt : std::optional(scope.configDirectory);
    // The memory server goes the way the MCP Servers page disconnects it: with its slash
    // commands.
    if (item.name == MCPIntegration::serverName) {
        MCPIntegration::uninstallCodeNow(folder, MCPIntegration::RemoveStatus::checked);
        return Removal::removed;
    }
    // A name with an escaped surrogate that has no partner cannot be written as an argument:
    // the tool would be asked for another name and answer that it has none.
    if (!item.name.isValidUtf16()) {
        throw KelvoError(ExtensionActions::tr("The claude tool can't be given the name of this server: it isn't valid "
                                              "Unicode. Rename or remove it in %1 yourself.")
                             .arg(AppPaths::abbreviatingHome(item.path.value_or(scope.claudeJSON))));
    }
    const ClaudeCodeCLI::RunResult result = ClaudeCodeCLI::runRaw(
        {QStringLiteral("mcp"), QStringLiteral("remove"), QStringLiteral("--scope"), QStringLiteral("user"), item.name},
        folder);
    // A non-zero exit status becomes an exception carrying what the tool wrote to its error
    // output.
    if (result.status != 0)
        throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::failed, QString::fromUtf8(result.err));
    return Removal::removed;
}

} // namespace

QString ExtensionActions::scopeGone()
{
    return tr("This account's configuration is no longer listed. Reload and try again.");
}

QFuture<ExtensionActions::Outcome> ExtensionActions::switchPlugin(const ExtensionItem &plugin,
                                                                 const ExtensionScopes &current)
{
    const std::optional<CodeScope> scope = current.codeScope(plugin.scopeKey);
    // A finished future lets the caller handle a missing scope the same way as a failed edit.
    if (!scope)
        return QtFuture::makeReadyFuture(failed(plugin, scopeGone()));
    return QtConcurrent::run([plugin, scope = *scope] {
        // The target follows the item as it was listed, not the file as it is now: a plugin listed
        // as on is set to off, even if something else has switched it since.
        const bool turningOn = !plugin.enabled;
        const QString key = plugin.pluginKey.value_or(plugin.name);
        const auto failure = failureOf([&] {
            ExtensionCatalog::setPlugin(key, turningOn ? ExtensionCatalog::PluginState::enabled
                                                       : ExtensionCatalog::PluginState::disabled,
                                        scope);
        });
        if (failure)
            return failed(plugin, *failure);
        return Outcome {turningOn ? tr("%1 enabled").arg(plugin.name) : tr("%1 disabled").arg(plugin.name),
                        tr("Takes effect in new Claude Code sessions."), KelvoTone::success};
    });
}

QFuture<ExtensionActions::Outcome> ExtensionActions::switchHooks(const ExtensionItem &hook,
                                                                ExtensionCatalog::HooksState now,
                                                                const ExtensionScopes &current)
{
    const std::optional<CodeScope> scope = current.codeScope(hook.scopeKey);
    if (!scope)
        return QtFuture::makeReadyFuture(failed(hook, scopeGone()));
    return QtConcurrent::run([hook, now, scope = *scope] {
        // `now` is the state the caller last saw; the file is not read again here to decide the
        // direction.
        const bool hooksOff = now == ExtensionCatalog::HooksState::disabled;
        const auto failure = failureOf([&] {
            ExtensionCatalog::setHooksDisabled(hooksOff ? ExtensionCatalog::HooksState::enabled
                                                        : ExtensionCatalog::HooksState::disabled,
                                               scope);
        });
        if (failure)
            return failed(hook, *failure);
        // Turning hooks back on takes the key out of the file; turning them off writes it.
        const QString change = hooksOff ? tr("Removes disableAllHooks from %1. Takes effect in new sessions.")
                                        : tr("Sets disableAllHooks in %1. Takes effect in new sessions.");
        return Outcome {hooksOff ? tr("Hooks on") : tr("Hooks off"), change.arg(QStringLiteral("settings.json")),
                        KelvoTone::success};
    });
}

QFuture<QString> ExtensionActions::createSkill(const QString &name, const QString &description,
                                              const QString &instructions, const CodeScope &scope)
{
    // The scope is used as given, with no lookup by key. Unlike the switches, a failure stays an
    // exception in the future.
    return QtConcurrent::run(&ExtensionCatalog::createSkill, name, description, instructions, scope);
}

QString ExtensionActions::removalNote(const ExtensionItem &item)
{
    // MCP servers are settled before the path is looked at, since one that has a path would
    // otherwise be promised the Trash. Passing both texts to one arg() call fills them in
    // together, so a server named "%2" stays as it is.
    if (item.kind == ExtensionKind::mcpServer && item.client == ExtensionItem::claudeCode)
        return tr("Runs “claude mcp remove --scope user %1” for %2.").arg(item.name, item.scope);
    if (item.kind == ExtensionKind::mcpServer)
        return tr("Removes it from %1's claude_desktop_config.json (a backup is kept next to it). Restart that Claude window.")
            .arg(item.scope);
    if (item.path)
        return tr("Moves %1 to the Trash: you can put it back from there.").arg(QFileInfo(*item.path).fileName());
    return tr("Moves it to the Trash: you can put it back from there.");
}

QFuture<ExtensionActions::Removal> ExtensionActions::remove(const ExtensionItem &item, const ExtensionScopes &current)
{
    // Both lookups may come back empty without harm: the worker tests only the one its branch
    // needs, and trash() works from the item's path alone.
    const std::optional<CodeScope> codeScope = current.codeScope(item.scopeKey);
    const std::optional<DesktopScope> desktopScope = current.desktopScope(item.scopeKey);
    return QtConcurrent::run([item, codeScope, desktopScope] {
        switch (item.kind) {
        case ExtensionKind::skill:
        case ExtensionKind::command:
        case ExtensionKind::agent:
            return trash(item);
        case ExtensionKind::hook:
        case ExtensionKind::plugin:
            // Hooks and plugins are switched, not removed, so nothing is touched for them.
            return Removal::nothingToRemove;
        case ExtensionKind::mcpServer:
            break;
        }
        if (item.client == ExtensionItem::claudeCode) {
            // Removal has no room for a message, so a missing scope is thrown instead of returned.
            if (!codeScope)
                throw KelvoError(scopeGone());
            return removeCodeServer(item, *codeScope);
        }
        if (!desktopScope)
            throw KelvoError(scopeGone());
        // An edit that changed nothing is reported as nothingToRemove, not as a failure.
        return ExtensionCatalog::removeDesktopServer(item.name, desktopScope->configFile)
                       == ExtensionCatalog::Edited::changed
                   ? Removal::removed
                   : Removal::nothingToRemove;
    });
}
