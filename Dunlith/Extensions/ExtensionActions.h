#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"
#include "Extensions/ExtensionCatalog.h"
#include "Extensions/ExtensionItem.h"
#include "Extensions/ExtensionScopes.h"

#include <QCoreApplication>
#include <QFuture>
#include <QString>

#include <optional>

// What the user can do to one extension from the extensions page: switch a plugin or all
// hooks of a configuration, and remove a skill, command, agent or MCP server. The item's
// configuration is found by its scope key among the scopes of the moment; when no scope
// carries the key any more, the action refuses and writes nothing (never another scope).
class ExtensionActions
{
    Q_DECLARE_TR_FUNCTIONS(ExtensionActions)

public:
    ExtensionActions() = delete;

    // The notice a switch leaves for the page.
    struct Outcome
    {
        QString title;
        std::optional<QString> message;
        KelvoTone tone = KelvoTone::success;
        bool operator==(const Outcome &) const = default;
    };

    enum class Removal { removed, nothingToRemove };

    // "This account's configuration is no longer listed. Reload and try again."
    static QString scopeGone();

    // Turns the plugin off when it is on, on when it is off, in its configuration's
    // settings.json. The edit runs on the thread pool; the future never fails.
    static QFuture<Outcome> switchPlugin(const ExtensionItem &plugin, const ExtensionScopes &current);
    // Turns all hooks of the item's configuration back on when they are `now` disabled,
    // else off, on the thread pool.
    static QFuture<Outcome> switchHooks(const ExtensionItem &hook, ExtensionCatalog::HooksState now,
                                        const ExtensionScopes &current);

    // ExtensionCatalog::createSkill on the thread pool: the new skill's folder, or the
    // failure (errorText).
    static QFuture<QString> createSkill(const QString &name, const QString &description, const QString &instructions,
                                        const CodeScope &scope);

    // The confirmation message shown before remove().
    static QString removalNote(const ExtensionItem &item);
    // Skills, commands and agents go to the trash; a Claude Code server is removed with
    // `claude mcp remove --scope user <name>` on its configuration (the memory server "kelvo-ai"
    // with its /setup and /set command files, as its disconnect does); a Claude Desktop server
    // through the guarded edit of its file. Runs on the thread pool and completes even when
    // nobody waits; a failure carries its description (errorText).
    static QFuture<Removal> remove(const ExtensionItem &item, const ExtensionScopes &current);
};
