#pragma once

#include "KelvoCore/KelvoProject.h"
#include "Shell/Model/PaletteCommand.h"

#include <QCoreApplication>
#include <QList>

#include <functional>
#include <optional>

class AppCommands;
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
        // Null: no copy commands.
        KelvoStore *store = nullptr;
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

    // Memory search hits for a query of two characters or more (spaces and tabs around it
    // do not count), in the store's order, at most `limit`. None without a store; throws
    // when the search fails.
    static QList<PaletteCommand> memoryCommands(ShellModel *shell, const QString &query, const KelvoStore *store,
                                                const QList<KelvoProject> &projects, int limit);

    // Puts the project's context on the clipboard and records it as served (in English, the
    // statistics read the number after "~"), and returns the context copied. Does nothing at
    // all and returns none when the context cannot be built; a failing record still leaves
    // the context on the clipboard.
    static std::optional<Context> copyContext(KelvoStore &store, const KelvoProject &project, const ContextBuilder &buildContext);
};
