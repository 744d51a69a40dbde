/*
 * Checks the commands offered by the palette and what running them does. PaletteCommands::commands
 * gets its models through an Inputs struct; the tests compare the joined ids and the texts, then
 * look for the effect of run() in a ShellModel, the preferences, a counter or a running account.
 * Memory gives the project, search and copy tests a store and a hub on one temporary database.
 * Titles and the set of commands reflect the state when the list is built, so a changed state
 * needs a new list. A copy is asynchronous: its result comes first, and the activity row follows
 * through a second future.
 */
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Accounts/ManagerTestSupport.h"
#include "Shell/Model/AppActions.h"
#include "Shell/Views/AppCommands.h"
#include "Shell/Views/PaletteCommands.h"
#include "Platform/Preferences.h"
#include "Shell/Model/ShellModel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>
#include <QGuiApplication>

namespace {

// Joins the ids with commas and no trailing one, so a single string comparison checks content,
// count and order together.
std::string ids(const QList<PaletteCommand> &commands)
{
    QStringList list;
    for (const PaletteCommand &c : commands)
        list.append(c.id);
    return list.join(u',').toStdString();
}

// The result refers into the given list, so the list must live as long as the reference is used. A
// temporary list works within one expression, as in the check of the expanded sidebar title.
const PaletteCommand &find(const QList<PaletteCommand> &commands, const QString &id)
{
    for (const PaletteCommand &c : commands) {
        if (c.id == id)
            return c;
    }
    // Static, so that the reference returned for an unknown id stays valid after the call. The
    // failure is not fatal, and the test goes on with this empty command.
    static const PaletteCommand none;
    ADD_FAILURE() << "no command " << id.toStdString();
    return none;
}

// The commands that follow the projects and accounts, in order.
const char *const fixedIds =
    "go-dashboard,go-projects,go-knowledgeGraph,go-memory,go-promptEngineer,go-motionStudio,"
    "go-aiActivity,go-analytics,go-aiAccounts,go-extensions,go-mcpServers,go-skills,"
    "new-account,settings,"
    "settings-general,settings-appearance,settings-providers,settings-accounts,settings-memory,"
    "settings-sync,settings-context,settings-promptEngineer,settings-mcp,settings-skills,"
    "settings-hooks,settings-backup,settings-privacy,settings-shortcuts,settings-about,"
    "toggle-sidebar";

// Counts the requests to open the settings.
struct CountingActions : AppActions
{
    int settingsOpened = 0;
    void openMainWindow() override {}
    void openSettings() override { ++settingsOpened; }
    void runAutoBackup() override {}
    void requestQuit() override {}
};

// The member order matters: the store's file lies in the home, and the hub is opened on the
// store's path. Destruction runs the other way, so the folder goes last. Store and hub share the
// file and not an object, which lets a test read through the store what the hub has written.
struct Memory
{
    KelvoTest::TestHome home;
    KelvoStore store {home.path() + QStringLiteral("/kelvo.sqlite")};
    KelvoHub hub {store.path()};
};

} // namespace

// With neither manager nor projects in the inputs, the list is 12 pages, new-account and settings,
// 15 settings sections and the sidebar toggle: 12 + 2 + 15 + 1 = 30.
TEST(PaletteCommands, WithoutProjectsOrAccountsTheFixedThirty)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    CountingActions actions;
    AppCommands shared(&shell, &actions);
    PaletteCommands::Inputs inputs;
    inputs.shell = &shell;
    inputs.commands = &shared;
    inputs.preferences = preferences.get();
    const QList<PaletteCommand> commands = PaletteCommands::commands(inputs);
    EXPECT_EQ(commands.size(), 30);
    EXPECT_EQ(ids(commands), fixedIds);

    const PaletteCommand &page = find(commands, QStringLiteral("go-knowledgeGraph"));
    EXPECT_EQ(page.title, QStringLiteral("Go to Knowledge Graph"));
    EXPECT_EQ(page.keywords, QStringList {QStringLiteral("Knowledge Graph")});
    EXPECT_EQ(page.group, QStringLiteral("Navigation"));
    const PaletteCommand &section = find(commands, QStringLiteral("settings-memory"));
    EXPECT_EQ(section.title, QStringLiteral("Settings: Memory"));
    // A settings section shares the icon of the page with the same subject, so both must change
    // together.
    EXPECT_EQ(section.systemImage, systemImage(AppDestination::memory));
    EXPECT_EQ(find(commands, QStringLiteral("toggle-sidebar")).title, QStringLiteral("Collapse sidebar"));

    // Running a section command stores the section name and asks for the settings once. The value
    // is read through a newly opened settings object, so keeping it in the shell alone would not
    // be enough.
    section.run();
    EXPECT_EQ(Preferences::open()->value(QStringLiteral("settingsSection")).toString(), QStringLiteral("memory"));
    EXPECT_EQ(actions.settingsOpened, 1);
    find(commands, QStringLiteral("settings")).run();
    EXPECT_EQ(actions.settingsOpened, 2);

    // The toggle changes the shell and the stored preference. The title is fixed when the list is
    // built, so the commands are built again to see it change to Expand.
    find(commands, QStringLiteral("toggle-sidebar")).run();
    EXPECT_TRUE(shell.isSidebarCollapsed());
    EXPECT_TRUE(Preferences::open()->value(QStringLiteral("sidebarCollapsed")).toBool());
    EXPECT_EQ(find(PaletteCommands::commands(inputs), QStringLiteral("toggle-sidebar")).title,
              QStringLiteral("Expand sidebar"));

    // Some profile has to be selected beforehand: otherwise the nullopt below would hold even if
    // new-account left the selection alone.
    shell.setSelectedProfileID(QUuid::createUuid());
    find(commands, QStringLiteral("new-account")).run();
    EXPECT_EQ(shell.destination(), AppDestination::aiAccounts);
    EXPECT_EQ(shell.editor(), EditorTarget::newAccount());
    EXPECT_EQ(shell.selectedProfileID(), std::nullopt);
}

TEST(PaletteCommands, ProjectsAndAccountsComeFirstInOrder)
{
    FakeClaudeDesktop fake;
    auto manager = startManager(fake.home.path() + QStringLiteral("/Dunlith"));
    const Profile first = addAccount(*manager, QStringLiteral("First"));
    const Profile second = addAccount(*manager, QStringLiteral("Second"));
    // One account runs and the other does not, which gives both forms of the account commands in a
    // single list.
    ASSERT_TRUE(finishes(manager->open(first)));
    ASSERT_TRUE(manager->running().contains(first.id));

    Memory memory;
    // Atlas has a folder and a description, Notes has neither, so the two cover the filled and the
    // empty form of subtitle and keywords.
    const KelvoProject atlas = memory.store.setupProject(QStringLiteral("Atlas"), QStringLiteral("/src/atlas"),
                                                         QStringLiteral("Maps")).project;
    const KelvoProject notes = memory.store.setupProject(QStringLiteral("Notes"), std::nullopt, QString()).project;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // No actions object is needed, since the commands run in this test move the shell or stop an
    // account and do not open the settings.
    AppCommands shared(&shell, nullptr);
    PaletteCommands::Inputs inputs;
    inputs.shell = &shell;
    inputs.commands = &shared;
    inputs.manager = manager.get();
    inputs.projects = {atlas, notes};
    inputs.kelvo = &memory.hub;
    const QList<PaletteCommand> commands = PaletteCommands::commands(inputs);

    const QString a = first.idString();
    const QString b = second.idString();
    // A project gives its open command and then its copy command. The running account gives open,
    // stop, details; the idle one has no stop. The fixed commands follow the last comma.
    EXPECT_EQ(ids(commands), ("project-" + atlas.id + ",copy-" + atlas.id + ",project-" + notes.id + ",copy-"
                              + notes.id + ",open-" + a + ",stop-" + a + ",details-" + a + ",open-" + b
                              + ",details-" + b + ",").toStdString()
                  + fixedIds);

    const PaletteCommand &openAtlas = find(commands, "project-" + atlas.id);
    EXPECT_EQ(openAtlas.title, QStringLiteral("Open Atlas"));
    EXPECT_EQ(openAtlas.subtitle, QStringLiteral("Maps"));
    EXPECT_EQ(openAtlas.keywords, (QStringList {"project", atlas.slug, "/src/atlas"}));
    const PaletteCommand &openNotes = find(commands, "project-" + notes.id);
    // An empty description becomes no subtitle at all, while a missing folder stays in the
    // keywords as an empty string, so that list still has three entries.
    EXPECT_EQ(openNotes.subtitle, std::nullopt);
    EXPECT_EQ(openNotes.keywords, (QStringList {"project", notes.slug, ""}));
    EXPECT_EQ(find(commands, "copy-" + notes.id).title, QStringLiteral("Copy context of Notes"));

    // The id keeps its open- prefix for a running account; what changes is the text, from Open to
    // Show.
    EXPECT_EQ(find(commands, "open-" + a).title, QStringLiteral("Show First"));
    EXPECT_EQ(find(commands, "open-" + a).subtitle, QStringLiteral("Running — bring its Claude window forward"));
    EXPECT_EQ(find(commands, "open-" + b).title, QStringLiteral("Open Second"));
    EXPECT_EQ(find(commands, "open-" + b).subtitle, QStringLiteral("Launch Claude with this account"));
    EXPECT_EQ(find(commands, "details-" + b).title, QStringLiteral("Second details"));

    openAtlas.run();
    EXPECT_EQ(shell.destination(), AppDestination::projects);
    EXPECT_EQ(shell.selectedProjectID(), atlas.id);
    find(commands, "details-" + b).run();
    EXPECT_EQ(shell.destination(), AppDestination::aiAccounts);
    EXPECT_EQ(shell.selectedProfileID(), second.id);

    find(commands, "stop-" + a).run();
    // Stopping is not finished when run() returns. qWaitFor keeps serving events while it polls,
    // for up to 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->running().isEmpty(); }, 20000));

    // Without the memory: no copy commands.
    inputs.kelvo = nullptr;
    const std::string withoutStore = ids(PaletteCommands::commands(inputs));
    EXPECT_EQ(withoutStore.find("copy-"), std::string::npos);
    EXPECT_NE(withoutStore.find("project-" + notes.id.toStdString()), std::string::npos);
}

TEST(PaletteCommands, ActionsDoNothingOnceTheNavigationModelIsGone)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    // Held by pointer so that the model can be destroyed while the command list and the
    // AppCommands object built on it are still alive.
    auto shell = std::make_unique<ShellModel>(*preferences);
    AppCommands shared(shell.get(), nullptr);
    PaletteCommands::Inputs inputs;
    inputs.shell = shell.get();
    inputs.commands = &shared;
    const QList<PaletteCommand> commands = PaletteCommands::commands(inputs);
    shell.reset();
    // A command that reached the deleted model would read freed memory: the address
    // sanitizer build (the asan preset) fails on it; here the commands must run and return.
    int ran = 0;
    for (const PaletteCommand &command : commands) {
        if (command.run) {
            command.run();
            ++ran;
        }
    }
    // A command without a run function is skipped by the loop and shows up here as a lower count.
    // An empty list would pass this check with 0 == 0, hence the next one.
    EXPECT_EQ(ran, commands.size()) << "every command can be run";
    EXPECT_GT(ran, 0);
}

TEST(PaletteCommands, MemoryCommandsNeedTwoCharactersAndKeepTheStoreOrder)
{
    Memory memory;
    const KelvoProject atlas = memory.store.setupProject(QStringLiteral("Atlas"), std::nullopt, QString()).project;
    const KelvoProject hidden = memory.store.setupProject(QStringLiteral("Hidden"), std::nullopt, QString()).project;
    // Ten notes match the query, two more than the limit of 8, so the limit is put to the test.
    // Router 0 belongs to Atlas, Router 1 to Hidden, and Router 2 to 9 to no project.
    for (int i = 0; i < 10; ++i) {
        const std::optional<QString> project = i == 0 ? std::optional<QString>(atlas.id)
                                             : i == 1 ? std::optional<QString>(hidden.id)
                                                      : std::nullopt;
        memory.store.remember(std::nullopt, project, NodeKind::Note, QStringLiteral("Router %1").arg(i),
                              QStringLiteral("body"), Reliability::Verified, std::nullopt, QStringLiteral("test"));
    }
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    // The second query is three spaces and tabs around one letter: blanks do not count towards the
    // two characters. A null store also gives an empty list instead of a failure.
    for (const char *query : {"r", "  r\t", ""})
        EXPECT_TRUE(PaletteCommands::memoryHits(QLatin1String(query), &memory.store, 8).isEmpty()) << query;
    EXPECT_TRUE(PaletteCommands::memoryHits(QStringLiteral("ro"), nullptr, 8).isEmpty());

    const QList<KelvoNode> found = PaletteCommands::memoryHits(QStringLiteral("ro"), &memory.store, 8);
    // Hidden is left out of the projects handed over, so a note of that project has no name to
    // show and its subtitle falls back to Global.
    const QList<PaletteCommand> commands = PaletteCommands::memoryCommands(&shell, found, {atlas});
    // The same search made directly on the store sets the expected order. Both sizes are asserted
    // before the loop, because it indexes both lists up to 7.
    const QList<KelvoNode> hits = memory.store.search(QStringLiteral("ro"), std::nullopt, 8);
    ASSERT_EQ(commands.size(), 8);
    ASSERT_EQ(hits.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(commands[i].id, "memory-" + hits[i].id);
        EXPECT_EQ(commands[i].title, hits[i].title);
        EXPECT_EQ(commands[i].group, QStringLiteral("Memory"));
        const QString place = hits[i].projectId == atlas.id ? QStringLiteral("Atlas") : QStringLiteral("Global");
        EXPECT_EQ(commands[i].subtitle, QStringLiteral("Note · ") + place) << hits[i].title.toStdString();
    }
    commands[3].run();
    EXPECT_EQ(shell.destination(), AppDestination::memory);
    EXPECT_EQ(shell.memoryToOpen(), hits[3].id);
}

namespace {
// The context is built away from the window's thread: what the copy brought once it is done.
std::optional<PaletteCommands::CopiedContext> copiedOnceBuilt(QFuture<std::optional<PaletteCommands::CopiedContext>> copying)
{
    // A future that failed or was cancelled can finish without a result, and result() may not be
    // called then. The wait serves events, so work that must return to this thread can complete.
    if (!QTest::qWaitFor([&] { return copying.isFinished(); }, 20000) || copying.resultCount() == 0)
        return std::nullopt;
    return copying.result();
}
} // namespace

TEST(PaletteCommands, CopyingAContextPutsItOnTheClipboardAndRecordsIt)
{
    Memory memory;
    const KelvoProject atlas = memory.store.setupProject(QStringLiteral("Atlas"), std::nullopt, QString()).project;
    // A known text makes a clipboard overwritten by the failing copy visible.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const qsizetype rowsBefore = memory.store.activity(std::nullopt, 100).size();

    // The builder throws, and the copy ends without a result instead of passing the exception on.
    // Neither the clipboard nor the activity may change, so building comes before both.
    const auto failed = copiedOnceBuilt(PaletteCommands::copyContext(
        memory.hub, atlas, [](const KelvoStore &, const KelvoProject &) -> PaletteCommands::Context {
            throw std::runtime_error("no context");
        }));
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(memory.store.activity(std::nullopt, 100).size(), rowsBefore);

    // The builder is a parameter, so a fixed text and token count can stand in for a real context;
    // 1234 must come back in the recorded message.
    auto copied = copiedOnceBuilt(
        PaletteCommands::copyContext(memory.hub, atlas, [&](const KelvoStore &, const KelvoProject &project) {
            return PaletteCommands::Context {QStringLiteral("# ") + project.name, 1234};
        }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("# Atlas"));
    ASSERT_TRUE(copied.has_value());
    // The row is written after the copy has delivered its result. Reading the activity without
    // this wait could miss it.
    copied->recorded.waitForFinished();
    const QList<KelvoActivity> rows = memory.store.activity(std::nullopt, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].kind, QStringLiteral("context_served"));
    EXPECT_EQ(rows[0].projectId, atlas.id);
    EXPECT_EQ(rows[0].sessionId, std::nullopt);
    EXPECT_EQ(rows[0].message, QStringLiteral("Context copied to the clipboard (~1234 tokens, estimate)"));
}

TEST(PaletteCommands, TheCopiedContextIsTheOneTheMemoryServerServes)
{
    Memory memory;
    const KelvoProject atlas = memory.store.setupProject(QStringLiteral("Atlas"), std::nullopt, QString()).project;
    memory.store.remember(std::nullopt, atlas.id, NodeKind::Decision, QStringLiteral("Use SQLite"),
                          QStringLiteral("One file."), Reliability::Verified, std::nullopt, QStringLiteral("test"));
    auto copied = copiedOnceBuilt(PaletteCommands::copyContext(memory.hub, atlas, &PaletteCommands::contextFromStore));
    // Built from the same store right after the copy, with nothing remembered in between, so text
    // and token estimate must match exactly. The one decision stored above accounts for the single
    // included node.
    const KelvoContext::Result served = KelvoContext::build(memory.store, atlas);
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->context.estimatedTokens, served.estimatedTokens);
    EXPECT_EQ(copied->context.includedNodes, 1);
    copied->recorded.waitForFinished();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), served.markdown);
    EXPECT_EQ(memory.store.activity(std::nullopt, 1).at(0).message,
              QStringLiteral("Context copied to the clipboard (~%1 tokens, estimate)").arg(served.estimatedTokens));
}
