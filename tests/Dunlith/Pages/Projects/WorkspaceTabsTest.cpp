/*
 * Checks the tabs of a project's workspace, and the rows and cards in them, against a memory file
 * on disk. Tests seed the file through `seed`, open a workspace over the hub, bring up a tab with
 * `show`, act on its controls, then compare both the widgets and the stored rows. Writes and reads
 * run in the background, so `settle` has to follow an action before its result is looked at.
 * Widgets that were replaced are deleted later, so those deletions are carried out before children
 * are counted. Some tests write SQL directly, to set up rows or failures that they need.
 */
#include "ProjectsTestSupport.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "KelvoCore/ProjectScanner.h"
#include "Pages/Memory/SessionSummary.h"
#include "Pages/Projects/ActivityRow.h"
#include "Pages/Projects/MemoryTab.h"
#include "Pages/Projects/NodeCard.h"
#include "Pages/Projects/NodeCardDelegate.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/SettingsTab.h"
#include "Pages/Projects/TaskRow.h"
#include "Pages/Projects/TasksTab.h"
#include "Pages/Projects/WorkspaceTab.h"

#include "MemoryWrites/AwaitWrites.h"
#include "RawDatabase/RawDatabase.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using KelvoTest::awaitWrites;

// Adds to the fixture a workspace that has finished reading, a wait for writes, and helpers that
// turn a tab's widgets into lists of texts to compare.
class WorkspaceTabsTest : public ProjectsFixture
{
protected:
    // Becomes null by itself when the workspace is destroyed, so `settle` can run after the test
    // has let go of it.
    QPointer<ProjectWorkspace> m_current;

    // Returns a workspace that has read its project. It also becomes the one `settle` waits for,
    // so with several workspaces only the last made is followed.
    std::unique_ptr<ProjectWorkspace> workspace(const KelvoProject &project)
    {
        auto view = std::make_unique<ProjectWorkspace>(ProjectWorkspace::Services {&hub, &shell}, project);
        view->resize(1100, 800);
        EXPECT_TRUE(memoryRead(view.get()));
        m_current = view.get();
        return view;
    }

    // The window's writes done, and the workspace made last, if any, has read what they wrote.
    void settle()
    {
        // The writes come first: waiting for the read before they are done could end on the old
        // content.
        awaitWrites(hub);
        if (m_current) {
            EXPECT_TRUE(memoryRead(m_current));
        }
    }

    // The workspace on a tab, its deferred deletions done.
    WorkspaceTab *show(ProjectWorkspace &view, ProjectTab tab)
    {
        view.setTab(tab);
        // A tab that rebuilds its body leaves the old widgets to be deleted later. Until this
        // runs, `findChildren` could still find them, and the helpers below would count rows
        // twice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view.tabView(tab);
    }

    // The texts of the widget's labels, the widget's own included.
    static QStringList texts(QWidget *widget)
    {
        QStringList texts;
        // `findChildren` leaves out the widget it is called on, so a body that is itself a label
        // is added first.
        if (const auto *self = qobject_cast<KelvoLabel *>(widget))
            texts.append(self->text());
        for (const KelvoLabel *label : widget->findChildren<KelvoLabel *>())
            texts.append(label->text());
        return texts;
    }

    // Lists the titles of the rows of one type in the order `findChildren` gives them. A `TaskRow`
    // keeps its memory under `task()`, the other types under `node()`, and `if constexpr` compiles
    // only the call that the type has.
    template <typename Row>
    static QStringList titles(QWidget *widget)
    {
        QStringList titles;
        for (const Row *row : widget->findChildren<Row *>()) {
            if constexpr (std::is_same_v<Row, TaskRow>)
                titles.append(row->task().title);
            else
                titles.append(row->node().title);
        }
        return titles;
    }

    // A project of notes "note 0" (the oldest) to "note <count - 1>", each with the body given.
    KelvoProject projectOfNotes(int count, const QString &body)
    {
        // Each `remember` moves the clock on by a second, so no two notes share a time and a
        // newest-first list has one possible order.
        const KelvoProject atlas = project(QStringLiteral("Atlas"));
        for (int i = 0; i < count; ++i)
            remember(atlas, NodeKind::Note, QStringLiteral("note %1").arg(i), Reliability::Inferred, std::nullopt, body);
        return atlas;
    }

    // Reads the tasks from the store and not from the page, so a test can tell what was saved from
    // what is shown. The newest comes first.
    QList<KelvoNode> tasks(const KelvoProject &project)
    {
        return seed.nodes(project.id, {.kind = NodeKind::Task});
    }
};

TEST_F(WorkspaceTabsTest, OverviewShowsWhatMattersFirst)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    // The oldest task, yet expected first, because work in progress goes before open tasks.
    remember(atlas, NodeKind::Task, QStringLiteral("working"), Reliability::Verified, TaskStatus::InProgress);
    // More open tasks than the overview has room for. With the one in progress it shows five rows,
    // so only "open 7" to "open 4" remain, and "open 3" to "open 1" fall off.
    for (int i = 1; i <= 7; ++i)
        remember(atlas, NodeKind::Task, QStringLiteral("open %1").arg(i));
    // The inferred decision must stay off the overview, while the verified issue must be on it.
    remember(atlas, NodeKind::Decision, QStringLiteral("guessed"), Reliability::Inferred);
    remember(atlas, NodeKind::Issue, QStringLiteral("crash on start"));
    // The two sessions end 50 seconds apart, so only one of them is the newest, the one the
    // overview shows.
    seed.logSession(atlas.id, QStringLiteral("old-client"), std::nullopt, QStringLiteral("older"), {}, {}, at(clock - 50));
    seed.logSession(atlas.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("newest"), {}, {}, at(clock));
    for (int i = 0; i < 30; ++i) {
        // The activity is stamped by the store's clock, so moving it on gives the 30 rows distinct
        // times. The overview keeps six of them, starting with "row 29".
        ++clock;
        seed.logActivity(atlas.id, std::nullopt, QStringLiteral("note"), QStringLiteral("row %1").arg(i));
    }

    auto view = workspace(atlas);
    WorkspaceTab *tab = show(*view, ProjectTab::overview);
    EXPECT_EQ(titles<TaskRow>(tab->body()),
              (QStringList {"working", "open 7", "open 6", "open 5", "open 4"}));
    const QStringList shown = texts(tab->body());
    EXPECT_TRUE(shown.contains(QStringLiteral("crash on start")));
    EXPECT_FALSE(shown.contains(QStringLiteral("guessed")));
    EXPECT_TRUE(shown.contains(QStringLiteral("No description yet — add one in Settings.")));
    EXPECT_EQ(tab->body()->findChildren<ActivityRow *>().size(), 6);
    EXPECT_EQ(tab->body()->findChildren<ActivityRow *>().first()->messageLabel()->text(), QStringLiteral("row 29"));
    const auto sessions = tab->body()->findChildren<SessionSummary *>();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first()->summaryLabel()->text(), QStringLiteral("newest"));
}

TEST_F(WorkspaceTabsTest, FileRowsShareOneHeightThatTheHoverNeverChanges)
{
    const QString root = home.path() + QStringLiteral("/atlas");
    home.writeFile(QStringLiteral("atlas/src/app.js"), "x");
    const KelvoProject atlas = project(QStringLiteral("Atlas"), {}, root);
    // The three rows differ in what could change their height: a file on disk, a missing one, and
    // a missing one with a path long enough to strain the width.
    seed.logSession(atlas.id, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("s"),
                    {QStringLiteral("src/app.js"), QStringLiteral("src/gone.js"),
                     QStringLiteral("src/a/very/long/path/that/does/not/exist/on/this/computer/at/all.js")},
                    {}, std::nullopt);
    auto view = workspace(atlas);
    view->show();
    WorkspaceTab *files = show(*view, ProjectTab::files);
    ASSERT_TRUE(WidgetTesting::settle(view.get()));
    QList<QWidget *> rows;
    // A missing file keeps its hidden button, so there is one button per row and its parent is the
    // row itself.
    for (IconButton *reveal : files->findChildren<IconButton *>(QStringLiteral("revealFile")))
        rows.append(reveal->parentWidget());
    ASSERT_EQ(rows.size(), 3);
    // Reads the places anew at each call, so the same function serves before and during a hover.
    const auto geometries = [&] {
        QList<QRect> placed;
        for (const QWidget *row : rows)
            placed.append(row->geometry());
        return placed;
    };
    const QList<QRect> before = geometries();
    for (const QRect &row : before)
        EXPECT_EQ(row.height(), before.first().height());

    for (QWidget *row : rows) {
        // The children are hovered as well as the row, since the pointer usually lies over one of
        // them and each may react in its own way.
        QList<QWidget *> targets = row->findChildren<QWidget *>();
        targets.append(row);
        for (QWidget *target : targets) {
            WidgetTesting::hover(target, target->rect().center());
            ASSERT_TRUE(WidgetTesting::settle(view.get()));
            // Compares all the rows and not just the hovered one: a row that grew would also push
            // those below it.
            EXPECT_EQ(geometries(), before) << "hovering " << target->metaObject()->className();
            WidgetTesting::unhover(target);
        }
    }
}

TEST_F(WorkspaceTabsTest, AddingATaskStoresItTrimmedAndEmptiesTheField)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    remember(atlas, NodeKind::Task, QStringLiteral("older"));
    auto view = workspace(atlas);
    auto *tab = static_cast<TasksTab *>(show(*view, ProjectTab::tasks));

    tab->taskField()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(tab->addButton()->isEnabled());
    // The disabled button cannot be clicked, but Return in the field still submits, so that path
    // must refuse blank text by itself. The field keeps what was typed and no task is stored.
    emit tab->taskField()->submitted();
    EXPECT_EQ(tab->taskField()->text(), QStringLiteral(" \t "));
    EXPECT_EQ(tasks(atlas).size(), 1);

    tab->taskField()->setText(QStringLiteral(" Write docs "));
    ASSERT_TRUE(tab->addButton()->isEnabled());
    ++clock;
    tab->addButton()->click();
    settle();
    // The list has been rebuilt with the new task; the old rows must be gone before the titles are
    // compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tab->taskField()->text(), QString());
    const KelvoNode added = tasks(atlas).first();
    EXPECT_EQ(added.title, QStringLiteral("Write docs"));
    EXPECT_EQ(added.reliability, Reliability::Verified);
    EXPECT_EQ(added.taskStatus, TaskStatus::Open);
    EXPECT_EQ(added.body, QString());
    // The source tells a task typed in the window from those that the fixture stores as
    // "claude-code".
    EXPECT_EQ(added.source, QStringLiteral("kelvo-ai"));
    EXPECT_EQ(titles<TaskRow>(tab->body()), (QStringList {"Write docs", "older"}));
    EXPECT_TRUE(tab->errorLabel()->isHidden());
}

TEST_F(WorkspaceTabsTest, AFailingStoreKeepsTheTypedTaskAndSaysWhy)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    // The trigger makes SQLite abort every insert into `nodes` with this message, so the page
    // meets a real database failure. The project has its own table and is stored already.
    RawDatabase(path).exec(QStringLiteral("CREATE TRIGGER no_tasks BEFORE INSERT ON nodes "
                                          "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    auto view = workspace(atlas);
    auto *tab = static_cast<TasksTab *>(show(*view, ProjectTab::tasks));
    tab->taskField()->setText(QStringLiteral("Keep me"));
    // Submits with Return in the editor, where the test before this one clicks the button, so both
    // ways of adding a task reach the store.
    QTest::keyClick(tab->taskField()->editor(), Qt::Key_Return);
    settle();
    // The field may be emptied only once the task is stored; after a failure the text must still
    // be there to try again.
    EXPECT_EQ(tab->taskField()->text(), QStringLiteral("Keep me"));
    EXPECT_FALSE(tab->errorLabel()->isHidden());
    // The text begins with a prefix for database errors and then carries the trigger's own
    // message, which the next check looks for.
    EXPECT_TRUE(tab->errorLabel()->text().startsWith(QStringLiteral("Memory database error: ")))
        << tab->errorLabel()->text().toStdString();
    EXPECT_TRUE(tab->errorLabel()->text().contains(QStringLiteral("disk says no")));
}

TEST_F(WorkspaceTabsTest, TasksAreGroupedAndATaskWithoutStatusIsOpen)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    remember(atlas, NodeKind::Task, QStringLiteral("finished"), Reliability::Verified, TaskStatus::Done);
    const KelvoNode bare = remember(atlas, NodeKind::Task, QStringLiteral("bare"));
    remember(atlas, NodeKind::Task, QStringLiteral("working"), Reliability::Verified, TaskStatus::InProgress);
    // Written as SQL so that the column is NULL for certain, whatever the store puts there when no
    // status is given. It happens before the workspace is made, so its first read already finds
    // the bare task.
    RawDatabase(path).exec(QStringLiteral("UPDATE nodes SET task_status = NULL WHERE id = '%1'").arg(bare.id));

    auto view = workspace(atlas);
    auto *tab = show(*view, ProjectTab::tasks);
    const QStringList shown = texts(tab->body());
    EXPECT_EQ(shown.indexOf(QStringLiteral("In progress")) < shown.indexOf(QStringLiteral("Open")), true);
    EXPECT_EQ(titles<TaskRow>(tab->body()), (QStringList {"working", "bare", "finished"}));
    // The overview leaves done tasks out, and it too treats the task without a status as open.
    EXPECT_EQ(titles<TaskRow>(show(*view, ProjectTab::overview)->body()), (QStringList {"working", "bare"}));
}

TEST_F(WorkspaceTabsTest, MemoryTabFiltersByKindAndKeepsTheChoice)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    remember(atlas, NodeKind::Task, QStringLiteral("finished"), Reliability::Verified, TaskStatus::Done);
    remember(atlas, NodeKind::Note, QStringLiteral("a note"));
    const KelvoNode gone = remember(atlas, NodeKind::Note, QStringLiteral("archived"));
    // An archived memory must not appear in the list nor be counted, so two of the three remain.
    seed.setArchived(gone.id, true);
    auto view = workspace(atlas);
    auto *tab = static_cast<MemoryTab *>(show(*view, ProjectTab::memory));
    EXPECT_EQ(listedTitles(tab->body()), (QStringList {"a note", "finished"}));
    tab->kindSelect()->setSelection(QStringLiteral("task"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(listedTitles(tab->body()), QStringList {"finished"});
    // Leaves the tab and comes back. `tab` stays valid because the workspace keeps the tab object,
    // and with it the chosen kind.
    show(*view, ProjectTab::overview);
    show(*view, ProjectTab::memory);
    EXPECT_EQ(tab->kindSelect()->selection(), QVariant(QStringLiteral("task")));
    EXPECT_EQ(listedTitles(tab->body()), QStringList {"finished"});
    tab->kindSelect()->setSelection(QStringLiteral("issue"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No issue exists, so the body is a message in place of a list. Comparing all its texts shows
    // that nothing else is left beside it.
    EXPECT_EQ(texts(tab->body()), QStringList {"No memories of this kind."});

    WorkspaceTab *graph = show(*view, ProjectTab::graph);
    // The two are the task and the note; the archived note is not counted here either.
    EXPECT_TRUE(texts(graph->body()).contains(
        QStringLiteral("This project's 2 memories and their links, in 3D, are on the Knowledge Graph page.")));
}

// The status symbol alone shows the status: the button says it with the task's title.
TEST_F(WorkspaceTabsTest, AStatusButtonSaysItsTaskAndTheStatus)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    // A missing status must read exactly like an open one, so the first two cases expect the same
    // name.
    const struct
    {
        std::optional<TaskStatus> status;
        const char *name;
    } cases[] = {{std::nullopt, "Status of Task 37: open"},
                 {TaskStatus::Open, "Status of Task 37: open"},
                 {TaskStatus::InProgress, "Status of Task 37: in progress"},
                 {TaskStatus::Done, "Status of Task 37: done"}};
    KelvoNode task = remember(atlas, NodeKind::Task, QStringLiteral("Task 37"));
    for (const auto &c : cases) {
        // Changes only the copy held by the test. A row is built from the memory it is given, so
        // the store can stay as it is.
        task.taskStatus = c.status;
        TaskRow row(&hub, task);
        EXPECT_EQ(row.statusButton()->accessibleName(), QString::fromUtf8(c.name));
    }
}

TEST_F(WorkspaceTabsTest, RowsShowStatusAndStyledBodies)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    KelvoNode bare = remember(atlas, NodeKind::Task, QStringLiteral("bare"));
    bare.taskStatus.reset();
    TaskRow row(&hub, bare);
    EXPECT_EQ(TaskRow::statusSymbol(bare.taskStatus), QStringLiteral("circle"));
    EXPECT_FALSE(row.titleLabel()->textFont().strikeOut());
    QStringList items;
    for (const QAction *action : row.statusMenu()->actions())
        items.append(action->text());
    EXPECT_EQ(items, (QStringList {"Open", "In progress", "Done"}));
    // Picks "Open" for a row that has no status, which must be stored as a real choice.
    row.statusMenu()->actions().at(0)->trigger();
    settle();
    EXPECT_EQ(seed.node(bare.id)->taskStatus, TaskStatus::Open);

    const KelvoNode done = remember(atlas, NodeKind::Task, QStringLiteral("done"), Reliability::Verified, TaskStatus::Done);
    TaskRow doneRow(&hub, done);
    EXPECT_TRUE(doneRow.titleLabel()->textFont().strikeOut());
    // Compares addresses and not colour values, so the title must use this very colour token and
    // not another that happens to look the same.
    EXPECT_EQ(&doneRow.titleLabel()->color(), &KelvoColor::textTertiary());
    // Counts in the store at each call, so the same function gives the number before and after the
    // choices.
    auto doneRows = [&] {
        const QList<KelvoActivity> rows = seed.activity(atlas.id, -1);
        return std::count_if(rows.cbegin(), rows.cend(),
                             [](const KelvoActivity &a) { return a.kind == QLatin1String("task_done"); });
    };
    // Taken as a base because the memory was stored as done from the start, which may have left a
    // row of its own.
    const auto before = doneRows();
    doneRow.choose(TaskStatus::Done);
    doneRow.choose(TaskStatus::Done);
    settle();
    // Choosing "Done" twice on a task that is already done adds a row each time; the second choice
    // is not dropped as a repeat.
    EXPECT_EQ(doneRows(), before + 2);
    // The memory came from "claude-code"; choosing a status in the window replaces its source.
    EXPECT_EQ(seed.node(done.id)->source, QStringLiteral("kelvo-ai"));

    KelvoNode styled = bare;
    styled.body = QStringLiteral("Use *one* file");
    NodeCard card(styled);
    ASSERT_TRUE(card.bodyLabel());
    // Either tag for italics will do, since only the styling matters: the asterisks must have been
    // read as Markdown.
    EXPECT_TRUE(card.bodyLabel()->text().contains(QStringLiteral("<i>one</i>")) ||
                card.bodyLabel()->text().contains(QStringLiteral("<em>one</em>")))
        << card.bodyLabel()->text().toStdString();
    // Asterisks that form no pair, and HTML typed by hand. The tag must not reach the label as
    // markup, or a memory's text could style the card.
    styled.body = QStringLiteral("a * b ** c <b>x</b>");
    NodeCard plain(styled);
    EXPECT_FALSE(plain.bodyLabel()->text().contains(QStringLiteral("<b>x")));
    styled.body.clear();
    // A memory without a body gets no body label at all, so callers have to check the pointer.
    EXPECT_EQ(NodeCard(styled).bodyLabel(), nullptr);

    KelvoActivity activity;
    activity.kind = QStringLiteral("context_served");
    activity.message = QStringLiteral("Context copied");
    activity.createdAt = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(ActivityRow(activity).symbol()->symbol(), QStringLiteral("arrow.up.doc"));
}

TEST_F(WorkspaceTabsTest, SettingsSaveWhatIsTypedAndKeepABlankName)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"), QStringLiteral("Maps"));
    // "paused" is not among the choices of the select, so the selection below is empty.
    seed.updateProject(atlas.id, std::nullopt, std::nullopt, QStringLiteral("paused"));
    auto view = workspace(seed.requireProject(atlas.id));
    auto *tab = static_cast<SettingsTab *>(show(*view, ProjectTab::settings));
    EXPECT_EQ(tab->nameField()->text(), QStringLiteral("Atlas"));
    EXPECT_EQ(tab->statusSelect()->selection(), QVariant());

    // A name of spaces counts as not given and leaves the stored name alone, whereas an emptied
    // description is a value and is saved.
    tab->nameField()->setText(QStringLiteral("   "));
    tab->descriptionField()->setText(QString());
    tab->saveButton()->click();
    settle();
    KelvoProject stored = seed.requireProject(atlas.id);
    EXPECT_EQ(stored.name, QStringLiteral("Atlas"));
    EXPECT_EQ(stored.summary, QString());
    // With nothing selected, saving must not touch a status that the select cannot show.
    EXPECT_EQ(stored.status, QStringLiteral("paused"));

    tab->nameField()->setText(QStringLiteral("  Atlas 2 "));
    tab->statusSelect()->setSelection(QStringLiteral("inactive"));
    tab->saveButton()->click();
    settle();
    stored = seed.requireProject(atlas.id);
    // The spaces around a name that is not blank are saved as typed, unlike those around a new
    // task's title.
    EXPECT_EQ(stored.name, QStringLiteral("  Atlas 2 "));
    EXPECT_EQ(stored.status, QStringLiteral("inactive"));

    // The workspace works on its own copy of the project, so the stored one is handed to it before
    // the reload.
    view->setProject(stored);
    view->reload();
    ASSERT_TRUE(memoryRead(view.get()));
    // The description was emptied by the first save, so the overview is back to its invitation to
    // add one.
    EXPECT_TRUE(texts(show(*view, ProjectTab::overview)->body())
                    .contains(QStringLiteral("No description yet — add one in Settings.")));
}

TEST_F(WorkspaceTabsTest, RescanKeepsOneOverviewAndTheReadmeDescription)
{
    const QString root = home.path() + QStringLiteral("/atlas");
    // The line of the README is what the re-scan is expected to turn into the description.
    home.writeFile(QStringLiteral("atlas/README.md"), "Trail maps for hikers.\n");
    home.writeFile(QStringLiteral("atlas/src/main.cpp"), "int main() {}\n");
    const KelvoProject atlas = project(QStringLiteral("Atlas"), {}, root);
    auto view = workspace(atlas);
    auto *tab = static_cast<SettingsTab *>(show(*view, ProjectTab::settings));
    ASSERT_FALSE(tab->rescanButton()->isHidden());

    // Two clicks with no wait between them, so the second re-scan is asked for before the test has
    // waited for the first. They must still end with a single overview in the memory.
    tab->rescanButton()->click();
    tab->rescanButton()->click();
    settle();
    const auto overviews = seed.nodes(atlas.id, {.kind = NodeKind::Architecture});
    EXPECT_EQ(overviews.size(), 1);
    // The project was made without a description, so the field must take over the one found by the
    // scan. If it stayed empty, the save that follows would erase that description.
    EXPECT_EQ(tab->descriptionField()->text(), QStringLiteral("Trail maps for hikers."));
    tab->saveButton()->click();
    settle();
    EXPECT_EQ(seed.requireProject(atlas.id).summary, QStringLiteral("Trail maps for hikers."));

    // With its folder gone there is nothing to scan, and the button goes away at the next read.
    QDir(root).removeRecursively();
    view->reload();
    ASSERT_TRUE(memoryRead(view.get()));
    EXPECT_TRUE(tab->rescanButton()->isHidden());
}

TEST_F(WorkspaceTabsTest, SaveAndRescanSayWhetherTheyWorkedWithoutMovingTheButtonPressed)
{
    const QString root = home.path() + QStringLiteral("/atlas");
    home.writeFile(QStringLiteral("atlas/src/main.cpp"), "int main() {}\n");
    const KelvoProject atlas = project(QStringLiteral("Atlas"), {}, root);
    auto view = workspace(atlas);
    // The page of the narrowest window, scrolled to its end: the buttons lie at the bottom.
    view->resize(560, 400);
    view->show();
    auto *tab = static_cast<SettingsTab *>(show(*view, ProjectTab::settings));
    ASSERT_TRUE(WidgetTesting::settle(view.get()));
    QScrollBar *scroll = view->findChild<QScrollArea *>()->verticalScrollBar();
    // Without anything to scroll, the checks on the buttons' places would prove nothing.
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());

    // One press and the toast it must bring. `refusal` is SQL that installs a trigger to make the
    // write fail, and stays empty for a press that should succeed.
    struct Case
    {
        const char *action;
        KelvoButton *button;
        QString refusal;
        QString title;
        QString message;
        KelvoTone tone;
    };
    // The order matters: a trigger stays in the file once installed, so the two presses that must
    // succeed come before the refusals. The triggers guard different tables, so the refused save
    // does not affect the re-scan. The one module recorded is the folder "src", which holds
    // main.cpp.
    const Case cases[] = {
        {"save", tab->saveButton(), {}, QStringLiteral("Project saved"), {}, KelvoTone::success},
        {"re-scan", tab->rescanButton(), {}, QStringLiteral("Folder re-scanned"),
         QStringLiteral("The project overview is up to date. New folders recorded as modules: 1."), KelvoTone::success},
        {"refused save", tab->saveButton(),
         QStringLiteral("CREATE TRIGGER no_saves BEFORE UPDATE ON projects BEGIN SELECT RAISE(ABORT, 'saves refused'); END"),
         QStringLiteral("Couldn't save the project"), QStringLiteral("Memory database error: saves refused"), KelvoTone::error},
        {"refused re-scan", tab->rescanButton(),
         QStringLiteral("CREATE TRIGGER no_scans BEFORE UPDATE ON nodes BEGIN SELECT RAISE(ABORT, 'scans refused'); END"),
         QStringLiteral("Couldn't re-scan the folder"), QStringLiteral("Memory database error: scans refused"),
         KelvoTone::error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        if (!c.refusal.isEmpty())
            RawDatabase(path).exec(c.refusal);
        // The button's rectangle in the workspace's coordinates before the click. Mapping it to
        // the workspace brings in the scroll position, so a page that jumped would show up as well
        // as a layout that moved.
        const QRect pressed(c.button->mapTo(view.get(), QPoint(0, 0)), c.button->size());
        c.button->click();
        settle();
        ASSERT_TRUE(view->toast());
        EXPECT_EQ(view->toast()->title, c.title);
        EXPECT_EQ(view->toast()->message, c.message);
        EXPECT_EQ(view->toast()->tone, c.tone);
        // The toast changes the layout, so its place and the button's are compared only once
        // things are at rest.
        ASSERT_TRUE(WidgetTesting::settle(view.get()));
        Toast *shown = view->toastView();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(QRect(c.button->mapTo(view.get(), QPoint(0, 0)), c.button->size()), pressed) << "the button stays";
        // Puts any widget into the workspace's coordinates, so that the toast and the button can
        // be compared although they have different parents.
        const auto inView = [&view](QWidget *widget) { return QRect(widget->mapTo(view.get(), QPoint(0, 0)), widget->size()); };
        EXPECT_TRUE(view->rect().contains(inView(shown))) << "the toast is in sight";
        // The toast may cover the button at first, but scrolling to the end again must free it.
        // The maximum is read anew because the page's length may have changed when the toast
        // appeared.
        scroll->setValue(scroll->maximum());
        EXPECT_FALSE(inView(shown).intersects(inView(c.button))) << "the page's end scrolls out from under it";
    }

    // Without an open memory the toast says why.
    const QString blocker = home.writeFile(QStringLiteral("blocker"), "x");
    // The parent of this path is a regular file and not a folder, so the database can be neither
    // opened nor created.
    KelvoHub closed(blocker + QStringLiteral("/kelvo.sqlite"));
    ASSERT_TRUE(closed.openError());
    ProjectWorkspace unopened({&closed, &shell}, atlas);
    static_cast<SettingsTab *>(show(unopened, ProjectTab::settings))->saveButton()->click();
    // Looked at right after the click, without `settle`: there is no open memory to write to, so
    // the refusal has to come at once.
    ASSERT_TRUE(unopened.toast());
    EXPECT_EQ(unopened.toast()->title, QStringLiteral("Couldn't save the project"));
    EXPECT_EQ(unopened.toast()->message, *closed.openError());
    EXPECT_EQ(unopened.toast()->tone, KelvoTone::error);
}

// A project of many memories: the tab lists them in a view that builds no widget per card;
// the card under the pointer is the one widget, so that its text can be selected.
TEST_F(WorkspaceTabsTest, TheMemoryTabListsManyMemoriesWithoutAWidgetEach)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    QStringList newestFirst;
    for (int i = 0; i < 300; ++i) {
        // Odd notes have a body of two lines and even ones have none, so the list has to cope with
        // cards of different heights. Note 299, the newest, has a body, which the checks on the
        // first card need.
        remember(atlas, NodeKind::Note, QStringLiteral("note %1").arg(i), Reliability::Inferred, std::nullopt,
                 i % 2 ? QStringLiteral("Kept in **one** place,\nread by every page.") : QString());
        newestFirst.prepend(QStringLiteral("note %1").arg(i));
    }
    auto view = workspace(atlas);
    view->show();
    auto *tab = static_cast<MemoryTab *>(show(*view, ProjectTab::memory));
    EXPECT_EQ(listedTitles(tab->body()), newestFirst);
    // All 300 are listed by now, and still no card widget exists, because no pointer has been over
    // the list.
    EXPECT_TRUE(tab->findChildren<NodeCard *>().isEmpty());

    auto *list = qobject_cast<NodeListView *>(tab->body());
    ASSERT_TRUE(list);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    EXPECT_GT(first.height(), 0);
    // Built by hand and sent to the viewport, which is where a scrolling view receives the mouse,
    // so the real pointer's place plays no part.
    QMouseEvent move(QEvent::MouseMove, first.center(), list->viewport()->mapToGlobal(first.center()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    // The live card may take a moment to appear, and there must be exactly one, for the row under
    // the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->findChildren<NodeCard *>().size() == 1; }, 30000));
    const NodeCard *card = tab->findChildren<NodeCard *>().constFirst();
    EXPECT_EQ(card->node().title, newestFirst.at(0));
    ASSERT_TRUE(card->bodyLabel());
    EXPECT_TRUE(card->bodyLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(card->bodyLabel()->palette().color(card->bodyLabel()->foregroundRole()), KelvoColor::textSecondary().color())
        << "the live card's body has the colour of the painted ones, whatever the view's text colour";
    // A row's rectangle includes the gap below its card. The live card leaves that out, so it lies
    // exactly over the painted one.
    EXPECT_EQ(card->geometry(), first.adjusted(0, 0, 0, -NodeCardDelegate::gap)) << "the card covers its row";
}

namespace {

// The page's scroll area shows the whole widget, as scrolled now.
bool inPageView(QScrollArea *page, const QWidget *widget)
{
    // Mapped into the viewport, so the present scroll position is taken into account. A widget
    // that is cut off, even partly, does not count as in view.
    const QRect box(widget->mapTo(page->viewport(), QPoint(0, 0)), widget->size());
    return page->viewport()->rect().contains(box);
}

// The pointer moves over a row of the list.
void pointAt(NodeListView *list, int row)
{
    // The middle of the row, clear of the gap at its lower edge. The move goes straight to the
    // viewport, so the list need not be under the real pointer.
    const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
    QMouseEvent move(QEvent::MouseMove, point, list->viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
}

} // namespace

// The Memory tab from the keyboard and a screen reader: Tab goes from the kind to the cards,
// which the arrows, Page Down, End and Home walk, the page following; the card the keyboard is
// on is a live card that shows it, and each card tells its title, kind, date and body.
TEST_F(WorkspaceTabsTest, TheMemoryTabIsWalkedByTheKeyboardAndReadAloud)
{
    // Thirty notes take rows 0 to 29 with the newest on top, so row r holds "note 29 - r".
    auto view = workspace(projectOfNotes(30, QStringLiteral("Kept in **one** place.")));
    view->show();
    // Only an active window hands its widgets the keyboard focus, so the test waits for that
    // before it sends keys.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto *tab = static_cast<MemoryTab *>(show(*view, ProjectTab::memory));
    // Rows and heights are final only when the list is complete; End and Page Down would otherwise
    // go by a shorter list.
    ASSERT_TRUE(listsComplete(tab));
    auto *list = qobject_cast<NodeListView *>(tab->body());
    ASSERT_TRUE(list);
    QScrollArea *page = view->findChild<QScrollArea *>();

    const QList<QWidget *> walked = WidgetTesting::tabWalk(tab->kindSelect());
    ASSERT_GE(walked.size(), 2);
    EXPECT_EQ(walked.at(0), tab->kindSelect());
    EXPECT_EQ(walked.at(1), list) << "Tab goes from the kind to the cards";

    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 0) << "the keyboard arrives on the first card";
    // Each step starts from where the one before ended: End goes to the last of the 30 rows, 29,
    // and Up from there to 28.
    const struct
    {
        Qt::Key key;
        int row; // -1: further down than the card before
    } steps[] = {
        {Qt::Key_Down, 1}, {Qt::Key_PageDown, -1}, {Qt::Key_End, 29}, {Qt::Key_Up, 28}, {Qt::Key_Home, 0},
    };
    int before = 0;
    for (const auto &step : steps) {
        QTest::keyClick(list, step.key);
        const int row = list->currentIndex().row();
        // How far a page goes depends on the window's size, so the test asks only for more than
        // the single row that Down would move.
        if (step.row < 0)
            EXPECT_GT(row, before + 1) << step.key;
        else
            EXPECT_EQ(row, step.row) << step.key;
        // Looked up again after every key, since the live card belongs to the current row and
        // changes with it.
        NodeCard *card = list->card(list->currentIndex());
        ASSERT_TRUE(card) << step.key;
        EXPECT_TRUE(card->showsFocus()) << step.key;
        EXPECT_TRUE(inPageView(page, card)) << step.key << ": the page follows the keyboard";
        before = row;
    }
    // The cards of the rows walked through are deleted later, so this has to run before they are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tab->findChildren<NodeCard *>().size(), 1) << "no card is left behind";
    list->clearFocus();
    // The row is still the current one and keeps its live card; only the sign of the focus goes.
    EXPECT_FALSE(list->card(list->currentIndex())->showsFocus());

    QAccessibleInterface *cards = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(cards && cards->tableInterface());
    // Row 3 from the top of 30 notes, newest first, is note 29 - 3 = 26. The list has no widget
    // for it, so what is read aloud must come from the list's own data.
    QAccessibleInterface *card = cards->tableInterface()->cellAt(3, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("note 26"));
    const QString description = card->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(QStringLiteral("Note · Inferred · claude-code · updated "))) << description.toStdString();
    // The asterisks of the Markdown are gone: a screen reader gets the words without the marks.
    EXPECT_TRUE(description.endsWith(QStringLiteral("\nKept in one place."))) << description.toStdString();
    ASSERT_TRUE(card->actionInterface());
    // The walk ended on row 0 with Home, so finding row 3 current shows that the action moved it.
    card->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list->currentIndex().row(), 3) << "a screen reader's toggle brings the keyboard to the card";
}

// Text selected in a card stays selected when the pointer moves on: the press that starts the
// selection makes the card the current one, which stays a live card.
TEST_F(WorkspaceTabsTest, TextSelectedInACardStaysWhenThePointerLeaves)
{
    auto view = workspace(projectOfNotes(5, QStringLiteral("Kept in one place.")));
    view->show();
    auto *tab = static_cast<MemoryTab *>(show(*view, ProjectTab::memory));
    ASSERT_TRUE(listsComplete(tab));
    auto *list = qobject_cast<NodeListView *>(tab->body());
    ASSERT_TRUE(list);

    // The pointer has to come first, because it is what brings up the live card whose label is
    // then pressed.
    pointAt(list, 1);
    NodeCard *card = list->card(list->model()->index(1, 0));
    ASSERT_TRUE(card && card->bodyLabel());
    QTest::mousePress(card->bodyLabel(), Qt::LeftButton, {}, QPoint(2, 2));
    // The selection is set directly in place of a drag, between a real press and release, so it
    // does not depend on the width of the letters. Four characters from the start are "Kept".
    card->bodyLabel()->setSelection(0, 4);
    QTest::mouseRelease(card->bodyLabel(), Qt::LeftButton, {}, QPoint(30, 2));
    EXPECT_EQ(list->currentIndex().row(), 1);

    pointAt(list, 3);
    // The same pointer is expected, since a card made anew for the row would have lost its
    // selection.
    ASSERT_EQ(list->card(list->model()->index(1, 0)), card) << "the card pressed stays";
    EXPECT_EQ(card->bodyLabel()->selectedText(), QStringLiteral("Kept"));
    EXPECT_TRUE(list->card(list->model()->index(3, 0))) << "the card under the pointer is live too";
    pointAt(list, 4);
    // Row 3 was live only through the pointer, so it loses its card, while row 1 stays live as the
    // current one.
    EXPECT_FALSE(list->card(list->model()->index(3, 0))) << "the card the pointer left goes";
}

// A memory has no size limit: the card of a megabyte of prose shows its beginning, is measured
// and drawn from that, and tells a screen reader that beginning, not the megabyte.
TEST_F(WorkspaceTabsTest, ALongMemorysCardShowsItsBeginning)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    const QString sentence = QStringLiteral("Every page reads the long memory in part. ");
    // The sentence has 42 characters, so it is repeated 1048576 / 42 = 24966 times, which makes
    // 1048572 characters, just under 2^20.
    const QString body = sentence.repeated((1 << 20) / sentence.size());
    remember(atlas, NodeKind::Architecture, QStringLiteral("Long notes"), Reliability::Verified, std::nullopt, body);
    auto view = workspace(atlas);
    view->show();
    auto *tab = static_cast<MemoryTab *>(show(*view, ProjectTab::memory));
    ASSERT_EQ(listedTitles(tab->body()), QStringList {"Long notes"});
    auto *list = qobject_cast<NodeListView *>(tab->body());
    const QModelIndex index = list->model()->index(0, 0);
    // The height comes from the shortened text. Laid out whole, a megabyte would make a row many
    // times this limit.
    EXPECT_LT(list->visualRect(index).height(), 2000) << "a card of some lines, not of thousands";

    pointAt(list, 0);
    NodeCard *card = list->card(index);
    ASSERT_TRUE(card && card->bodyLabel());
    // Looked for without its last space, which the label's text need not keep.
    EXPECT_TRUE(card->bodyLabel()->text().contains(sentence.trimmed()));
    // Twice the length of the excerpt leaves room for the markup the label's text may carry, and
    // is still far below the million characters of the body.
    EXPECT_LT(card->bodyLabel()->text().size(), 2 * shownTextLength);

    const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
    // Asked of the model and not of the live card, so it is the text given for a row that has no
    // widget too. The body starts on its own line after the details.
    EXPECT_TRUE(description.contains(QStringLiteral("\nEvery page reads the long memory in part."))) << description.toStdString();
    // The 200 extra characters allow for the line of details that stands before the excerpt.
    EXPECT_LT(description.size(), shownTextLength + 200);
}
