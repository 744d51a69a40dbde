#pragma once

#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoProject.h"
#include "Shell/Model/PaletteCommand.h"

#include <QCoreApplication>
#include <QFuture>
#include <QList>

#include <functional>
#include <optional>

class AppCommands;
class KelvoHub;
class KelvoStore;
class ProfileManager;
class QSettings;
class ShellModel;

// The command palette's commands, built from the state of the moment. The application's
// commands trigger their shared actions; the others hold the navigation model weakly and do
// nothing once it is gone.
class PaletteCommands
{
    Q_DECLARE_TR_FUNCTIONS(PaletteCommands)

public:
    PaletteCommands() = delete;

    // A project's context for an AI: its Markdown, estimated token count and the number of
    // memories it holds.
    struct Context
    {
        QString markdown {};
        qint64 estimatedTokens = 0;
        qint64 includedNodes = 0;
    };
    // Builds a project's context within the store's budget; throws when it cannot.
    using ContextBuilder = std::function<Context(const KelvoStore &store, const KelvoProject &project)>;
    // The context the memory server serves, within the store's context budget.
    static Context contextFromStore(const KelvoStore &store, const KelvoProject &project);

    struct Inputs
    {
        ShellModel *shell = nullptr;
        ProfileManager *manager = nullptr;
        QList<KelvoProject> projects {};
        // Null, or without an open store: no copy commands.
        KelvoHub *kelvo = nullptr;
        // Null: no page, settings or sidebar commands.
        AppCommands *commands = nullptr;
        // Where a settings command names the section the settings window opens on.
        QSettings *preferences = nullptr;
        ContextBuilder buildContext {};
    };

    // In order: open (and, with a store, copy context of) each project; open or show, stop
    // while running, and details of each account; every page; "New AI account" and "Open
    // Settings"; every settings section; the sidebar toggle.
    static QList<PaletteCommand> commands(const Inputs &inputs);

    // Whether the memories are searched for the query: two characters or more, spaces and tabs
    // around it aside.
    static bool searchesMemories(const QString &query);
    // The memories found for a query that searchesMemories(), in the store's order, at most
    // `limit`, without their bodies. None without a store; throws when the search fails.
    // Reads only: callable on any thread with a store of its own.
    static QList<KelvoNode> memoryHits(const QString &query, const KelvoStore *store, int limit);
    // The memories found as commands, in their order.
    static QList<PaletteCommand> memoryCommands(ShellModel *shell, const QList<KelvoNode> &hits,
                                                const QList<KelvoProject> &projects);

    struct CopiedContext
    {
        Context context {};
        // The record of the copy, written in the background.
        QFuture<void> recorded {};
    };
    // Builds the project's context through the hub's reader, away from the window's thread (a
    // project's memories may be megabytes); once built, on the window's thread, puts it on the
    // clipboard and records it as served (in English, the statistics read the number after "~")
    // through the hub's writer. The future brings the context copied, or none, having done
    // nothing at all, without an open store or when the context cannot be built. A record that
    // cannot be written leaves the context on the clipboard, and the hub says that it was not
    // recorded.
    static QFuture<std::optional<CopiedContext>> copyContext(KelvoHub &hub, const KelvoProject &project,
                                                             const ContextBuilder &buildContext);

private:
    static CopiedContext copied(KelvoHub &hub, const KelvoProject &project, const Context &context);
};
