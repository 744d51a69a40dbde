/*
 * Turns the current projects, accounts, pages and settings into a flat list of palette commands,
 * whose actions run later, when one is chosen. Each action therefore keeps its own copies of the
 * data and, for the model, the account manager, the hub and the shared actions, a weak pointer
 * checked when it runs. Titles such as "Show" or "Expand sidebar" are fixed when the list is
 * built, so the list has to be built again to follow a change. Copying a context takes two steps:
 * copyContext() has it built through the hub's reader, then copied() fills the clipboard and asks
 * the hub to record it.
 */
#include "Shell/Views/PaletteCommands.h"

#include "Shell/Model/AppDestination.h"
#include "Shell/Views/AppCommands.h"
#include "Base/Graphemes.h"
#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Shell/Model/PaletteMatcher.h"
#include "Accounts/ProfileManager.h"
#include "Shell/Model/SettingsSection.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Platform/QueuedResult.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcPalette, "ai.kelvo.palette")

// Runs the action on the navigation model while it exists.
std::function<void()> onShell(ShellModel *shell, std::function<void(ShellModel &)> action)
{
    // The weak pointer is made when the command is built and becomes null by itself when the model
    // is destroyed, so a command still held after that does nothing.
    return [shell = QPointer<ShellModel>(shell), action = std::move(action)] {
        if (shell)
            action(*shell);
    };
}

// Triggers the shared action while it exists.
std::function<void()> triggering(QAction *action)
{
    return [action = QPointer<QAction>(action)] {
        if (action)
            action->trigger();
    };
}

// Opens the account and, when the launch fails, says why over the page shown (the bell keeps
// the error too). An error set for the account while the launch runs is the launch's: a
// launch clears the account's error first, and checks the new window for a few seconds.
void openReportingFailure(ProfileManager &manager, const Profile &profile, ShellModel *shell)
{
    // Shared because both lambdas outlive this function: the watcher writes the latest error and
    // the completion reads it. It starts empty, which means no failure.
    auto failure = std::make_shared<std::optional<QString>>();
    const QUuid id = profile.id;
    // Connected before open() is called, so an error set during that call is noticed too.
    const QMetaObject::Connection watch =
        QObject::connect(&manager, &ProfileManager::errorsChanged, &manager, [manager = &manager, id, failure] {
            // Each signal overwrites the value with the account's present state. An error set and
            // then cleared ends as none, and one cleared and then set ends as the new text.
            // Changes to other accounts only read this account's state again.
            const auto found = manager->errors().constFind(id);
            *failure = found == manager->errors().cend() ? std::nullopt : std::optional(*found);
        });
    // The id and name are copied since the caller's profile is only a reference and may be gone
    // when the launch finishes.
    whenFinished(&manager, manager.open(profile), [watch, failure, shell = QPointer<ShellModel>(shell), id, name = profile.name](const QFuture<void> &) {
        // Ends the watch with the launch. Otherwise the connection would last as long as the
        // manager, and one more would be added for each launch.
        QObject::disconnect(watch);
        // One star reaches the optional and asks whether there is an error; two stars below reach
        // its text.
        if (*failure && shell) {
            shell->showNotice({QStringLiteral("launch-") + id.toString(QUuid::WithoutBraces),
                               PaletteCommands::tr("Couldn't open %1").arg(name), **failure, KelvoTone::error});
        }
    });
}

} // namespace

QList<PaletteCommand> PaletteCommands::commands(const Inputs &inputs)
{
    QList<PaletteCommand> list;
    ShellModel *shell = inputs.shell;

    for (const KelvoProject &project : inputs.projects) {
        // An empty summary becomes no subtitle at all, because PaletteRow makes room for a second
        // line whenever a subtitle is present, even an empty one.
        list.append({QStringLiteral("project-") + project.id, tr("Open %1").arg(project.name),
                     project.summary.isEmpty() ? std::nullopt : std::optional<QString>(project.summary),
                     u"folder"_symbol, tr("Projects"),
                     {QStringLiteral("project"), project.slug, project.rootPath.value_or(QString())},
                     onShell(shell, [project](ShellModel &model) { model.showProject(project); })});
        // Checked here to decide whether the command is offered, and again in copyContext(), since
        // the store's state may differ by the time the command runs.
        if (inputs.kelvo && inputs.kelvo->store()) {
            list.append({QStringLiteral("copy-") + project.id, tr("Copy context of %1").arg(project.name),
                         tr("Markdown for AIs without MCP"), u"doc.on.doc"_symbol, tr("Projects"),
                         {QStringLiteral("chatgpt"), QStringLiteral("clipboard"), project.slug},
                         [hub = QPointer<KelvoHub>(inputs.kelvo), project, build = inputs.buildContext] {
                             // The returned future is dropped: the copy goes on without it, and
                             // this command does not wait for the outcome.
                             if (hub)
                                 copyContext(*hub, project, build);
                         }});
        }
    }

    if (ProfileManager *manager = inputs.manager) {
        QPointer<ProfileManager> owner(manager);
        for (const Profile &profile : manager->profiles()) {
            // Decides the wording and whether a stop command is listed. Opening and showing share
            // one action, so a title that has become outdated still leads to the same call.
            const bool running = manager->running().contains(profile.id);
            // The three commands of an account share this id and differ by prefix: "open-",
            // "stop-" and "details-". A new command here needs a prefix of its own to stay
            // distinct.
            const QString uuid = profile.idString();
            list.append({QStringLiteral("open-") + uuid,
                         (running ? tr("Show %1") : tr("Open %1")).arg(profile.name),
                         running ? tr("Running — bring its Claude window forward") : tr("Launch Claude with this account"),
                         u"play.circle"_symbol, tr("AI Accounts"),
                         {QStringLiteral("claude"), QStringLiteral("account"), profile.name},
                         [owner, profile, shell] {
                             if (owner)
                                 openReportingFailure(*owner, profile, shell);
                         }});
            if (running) {
                list.append({QStringLiteral("stop-") + uuid, tr("Stop %1").arg(profile.name), std::nullopt,
                             u"stop.circle"_symbol, tr("AI Accounts"),
                             {QStringLiteral("quit"), QStringLiteral("close"), profile.name},
                             [owner, profile] {
                                 if (owner)
                                     owner->stop(profile);
                             }});
            }
            list.append({QStringLiteral("details-") + uuid, tr("%1 details").arg(profile.name), std::nullopt,
                         u"person.crop.circle"_symbol, tr("AI Accounts"),
                         {QStringLiteral("settings"), QStringLiteral("edit"), profile.name},
                         onShell(shell, [id = profile.id](ShellModel &model) { model.showAccount(id); })});
        }
    }

    AppCommands *commands = inputs.commands;
    if (commands) {
        for (AppDestination destination : allCasesList<AppDestination>()) {
            list.append({QStringLiteral("go-") + toRaw(destination), tr("Go to %1").arg(title(destination)),
                         std::nullopt, systemImage(destination), tr("Navigation"), {title(destination)},
                         triggering(commands->goTo(destination))});
        }
    }

    list.append({QStringLiteral("new-account"), tr("New AI account"), std::nullopt, u"plus.circle"_symbol,
                 tr("Actions"), {QStringLiteral("add"), QStringLiteral("profile"), QStringLiteral("claude")},
                 onShell(shell, [](ShellModel &model) {
                     model.go(AppDestination::aiAccounts);
                     model.setEditor(EditorTarget::newAccount());
                 })});
    // Placed after "New AI account", which needs only the navigation model. Everything below
    // dereferences the shared actions.
    if (!commands)
        return list;
    // The same function is copied into "Open Settings" and every section command, so they all
    // trigger one shared action.
    const std::function<void()> openSettings = triggering(commands->settings());
    list.append({QStringLiteral("settings"), tr("Open Settings"), std::nullopt, u"gearshape"_symbol,
                 tr("Actions"), {QStringLiteral("preferences")}, openSettings});

    for (SettingsSection section : allCasesList<SettingsSection>()) {
        list.append({QStringLiteral("settings-") + toRaw(section), tr("Settings: %1").arg(title(section)),
                     std::nullopt, systemImage(section), tr("Settings"),
                     {QStringLiteral("preferences"), title(section)},
                     [section, openSettings, preferences = inputs.preferences] {
                         // Written before the action is triggered, so the choice is already stored
                         // when the window opens. Without preferences the window still opens, but
                         // no section is named. The object is held by plain pointer and must
                         // outlive the command.
                         if (preferences)
                             preferences->setValue(QStringLiteral("settingsSection"), toRaw(section));
                         openSettings();
                     }});
    }

    // Without a model the sidebar counts as expanded. Only the title depends on this; the action
    // toggles in either case.
    const bool collapsed = shell && shell->isSidebarCollapsed();
    list.append({QStringLiteral("toggle-sidebar"), collapsed ? tr("Expand sidebar") : tr("Collapse sidebar"),
                 std::nullopt, u"sidebar.left"_symbol, tr("Actions"), {}, triggering(commands->toggleSidebar())});
    return list;
}

bool PaletteCommands::searchesMemories(const QString &query)
{
    // The blanks are removed before counting: " a " leaves one character and is refused, while "
    // ab" leaves two and is searched.
    return graphemeCount(PaletteMatcher::trimmed(query)) >= 2;
}

QList<KelvoNode> PaletteCommands::memoryHits(const QString &query, const KelvoStore *store, int limit)
{
    // Trimming serves this check only; the search below receives the query as it was typed.
    if (!store || !searchesMemories(query))
        return {};
    return store->search(query, std::nullopt, limit, SearchRead::withoutBodies);
}

QList<PaletteCommand> PaletteCommands::memoryCommands(ShellModel *shell, const QList<KelvoNode> &hits,
                                                      const QList<KelvoProject> &projects)
{
    // Indexed once by id, so that each hit finds its project's name without going through the list
    // again.
    QHash<QString, QString> names;
    for (const KelvoProject &project : projects)
        names.insert(project.id, project.name);
    QList<PaletteCommand> list;
    for (const KelvoNode &node : hits) {
        // "Global" stands for two cases: a memory with no project, and one whose project is not in
        // the list given.
        const QString project = node.projectId && names.contains(*node.projectId) ? names.value(*node.projectId)
                                                                                   : tr("Global");
        list.append({QStringLiteral("memory-") + node.id, node.title,
                     title(node.kind) + QStringLiteral(" · ") + project,
                     systemImage(AppDestination::memory), tr("Memory"), {},
                     onShell(shell, [id = node.id](ShellModel &model) {
                         model.go(AppDestination::memory);
                         model.setMemoryToOpen(id);
                     })});
    }
    return list;
}

PaletteCommands::Context PaletteCommands::contextFromStore(const KelvoStore &store, const KelvoProject &project)
{
    // An exception from the build passes through here. When this function is the builder given to
    // copyContext(), it is caught there.
    const KelvoContext::Result result = KelvoContext::build(store, project);
    return {result.markdown, result.estimatedTokens, result.includedNodes};
}

QFuture<std::optional<PaletteCommands::CopiedContext>> PaletteCommands::copyContext(KelvoHub &hub,
                                                                                   const KelvoProject &project,
                                                                                   const ContextBuilder &buildContext)
{
    // The reader is asked for only when a store is open, so the single null check below covers
    // both a closed store and a missing reader. An empty builder is refused there too, as calling
    // it would throw.
    StoreReader *reader = hub.store() ? hub.reader() : nullptr;
    if (!buildContext || !reader)
        return QtFuture::makeReadyFuture(std::optional<CopiedContext>());
    // The builder and the project are captured by value, because the read may run after this
    // function has returned.
    const QFuture<std::optional<Context>> building =
        reader->read([buildContext, project](const KelvoStore &store) -> std::optional<Context> {
            // Turns a failed build into an empty result with a log entry, so the step below treats
            // it like any other absence of a context.
            try {
                return buildContext(store, project);
            } catch (const std::exception &error) {
                qCWarning(lcPalette) << "no context to copy:" << error.what();
                return std::nullopt;
            }
        });
    // The hub is checked again because it may have been destroyed while the context was being
    // built. In that case, as after a failed build, the clipboard is left untouched. The clipboard
    // is also why the result is first handed over to the hub: it must be used from the window's
    // thread.
    return handedTo(&hub, building).then([hub = QPointer<KelvoHub>(&hub), project](const std::optional<Context> &context) {
        return context && hub ? std::optional(copied(*hub, project, *context)) : std::nullopt;
    });
}

PaletteCommands::CopiedContext PaletteCommands::copied(KelvoHub &hub, const KelvoProject &project, const Context &context)
{
    // The clipboard comes first, so the copy does not depend on the record. In the message below
    // the number is written as plain digits: an estimate of 1500 gives "(~1500 tokens, estimate)".
    QGuiApplication::clipboard()->setText(context.markdown);
    // Stored in English: the statistics read the number after "~".
    const QString message = QStringLiteral("Context copied to the clipboard (~%1 tokens, estimate)")
                                .arg(context.estimatedTokens);
    // The translated sentence is the hub's report for a failed write; the English message is what
    // gets stored.
    const QFuture<void> recorded =
        hub.writeReporting(tr("The context of %1 is on the clipboard, but its copy is not in the activity.").arg(project.name),
                           [projectId = project.id, message](KelvoStore &writer) {
                               writer.logActivity(projectId, std::nullopt, QStringLiteral("context_served"), message);
                           });
    // Returned without waiting for the write; a caller that needs the record in place waits on
    // this future.
    return CopiedContext {context, recorded};
}
