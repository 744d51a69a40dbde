/*
 * Covers the workspace of a single project: reading its memory, copying its context, redrawing
 * after writes, and leaving it by deletion or for the prompt engineer. Tests change data through
 * the seed store or the hub, while the workspace reads it back away from the window's thread, so
 * nearly every check waits for a read, a write or posted events first. Navigation is judged by the
 * shell's destination and selected project. The last case runs the workspace on a hub whose store
 * could not open.
 */
#include "ProjectsTestSupport.h"

#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/Toast.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/WorkspaceTab.h"

#include "MemoryWrites/AwaitWrites.h"
#include "RawDatabase/RawDatabase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

class ProjectWorkspaceTest : public ProjectsFixture
{
protected:
    // Returns a workspace whose first read has finished, so tests can look at memory() and
    // drafts() at once. The builder can be swapped to fix the copied text and its token count.
    std::unique_ptr<ProjectWorkspace> workspace(const KelvoProject &project,
                                                PaletteCommands::ContextBuilder build = &PaletteCommands::contextFromStore)
    {
        auto view = std::make_unique<ProjectWorkspace>(ProjectWorkspace::Services {&hub, &shell, std::move(build)}, project);
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(memoryRead(view.get()));
        return view;
    }

    // Reads the activity from the store and not from the view, so it shows what was recorded even
    // before the workspace has read it again.
    QStringList contextsServed(const KelvoProject &project)
    {
        QStringList served;
        for (const KelvoActivity &row : seed.activity(project.id, -1)) {
            if (row.kind == QLatin1String("context_served"))
                served.append(row.message);
        }
        return served;
    }

    // Searches the whole tree below the widget, so the result does not depend on how the labels
    // are nested.
    QStringList labelTexts(QWidget *widget)
    {
        QStringList texts;
        for (const KelvoLabel *label : widget->findChildren<KelvoLabel *>())
            texts.append(label->text());
        return texts;
    }
};

TEST_F(ProjectWorkspaceTest, LoadsTheProjectsMemoryAndFillsTheDrafts)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"), QStringLiteral("Maps"));
    seed.updateProject(atlas.id, std::nullopt, std::nullopt, QStringLiteral("paused"));
    remember(atlas, NodeKind::Note, QStringLiteral("Kept"));
    const KelvoNode gone = remember(atlas, NodeKind::Note, QStringLiteral("Gone"));
    seed.setArchived(gone.id, true);
    // 60 sessions are more than either limit checked below, 50 sessions and 30 activity rows, and
    // each has its own time.
    for (int i = 0; i < 60; ++i)
        seed.logSession(atlas.id, QStringLiteral("claude-code"), std::nullopt, QString::number(i), {}, {}, at(clock + i));

    // The project is fetched again because the atlas value was taken before the status became
    // "paused".
    auto view = workspace(seed.requireProject(atlas.id));
    // Of the two notes the archived one is left out.
    EXPECT_EQ(view->memory().nodes.size(), 1);
    EXPECT_EQ(view->memory().sessions.size(), 50);
    EXPECT_EQ(view->memory().activity.size(), 30);
    EXPECT_EQ(view->drafts().name, QStringLiteral("Atlas"));
    EXPECT_EQ(view->drafts().summary, QStringLiteral("Maps"));
    EXPECT_EQ(view->drafts().status, QStringLiteral("paused"));
    EXPECT_EQ(view->tab(), ProjectTab::overview);
    EXPECT_EQ(view->folderButton(), nullptr);
    EXPECT_TRUE(labelTexts(view.get()).contains(QStringLiteral("Atlas")));
}

TEST_F(ProjectWorkspaceTest, CopiesRecordTheTokensInEnglishAndTheToastGroupsThem)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    // A fixed context of 4000 tokens and 3 memories makes the texts predictable: the toast groups
    // the number as 4,000, while the activity row keeps the plain 4000.
    auto view = workspace(atlas, [](const KelvoStore &, const KelvoProject &project) {
        return PaletteCommands::Context {QStringLiteral("# ") + project.name, 4000, 3};
    });
    // Two clicks in a row, to see that both copies are recorded while a single toast remains.
    view->copyButton()->click();
    view->copyButton()->click();
    // Built away from the window's thread, then copied and recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contextsServed(atlas).size() == 2; }));

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("# Atlas"));
    ASSERT_TRUE(view->toast());
    EXPECT_EQ(view->toast()->title, QStringLiteral("Context copied"));
    EXPECT_EQ(view->toast()->message, QStringLiteral("3 memories, ~4,000 tokens (estimate). Paste it into any AI."));
    // Widgets given to deleteLater live on until this event is delivered; without it a replaced
    // toast could still be counted among the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->findChildren<Toast *>().size(), 1);
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(contextsServed(atlas), QStringList(2, QStringLiteral("Context copied to the clipboard (~4000 tokens, estimate)")));
    // The overview's rows are read again once the copies are recorded.
    ASSERT_TRUE(memoryRead(view.get()));
    // The newest activity comes first, so the copy has to head the list.
    EXPECT_EQ(view->memory().activity.first().kind, QStringLiteral("context_served"));

    view->toastView()->closeButton()->click();
    // Closing clears the toast's data as well as its widget.
    EXPECT_FALSE(view->toast());
    EXPECT_EQ(view->toastView(), nullptr);
}

// Every write of the window is followed by a read of the project, away from the window's
// thread; the tab is drawn again only when that read differs from what it shows.
TEST_F(ProjectWorkspaceTest, AWriteRedrawsTheTabOnlyWhenItChangedTheProject)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    const KelvoProject shop = project(QStringLiteral("Shop"));
    remember(atlas, NodeKind::Architecture, QStringLiteral("Layers"));
    auto view = workspace(atlas);
    // A QPointer becomes null when its widget is deleted, so it tells a redrawn body from one that
    // was kept.
    const QPointer<QWidget> drawn = view->tabView(ProjectTab::overview)->body();
    ASSERT_TRUE(drawn);
    const auto write = [&](const KelvoProject &into, const QString &title) {
        // The spy is set up before the write so the read that follows cannot slip by unseen. The
        // deferred deletions are then delivered, so that a replaced body is really gone when the
        // test looks.
        QSignalSpy read(view.get(), &ProjectWorkspace::memoryRead);
        // The id and title are captured by value, since the write may run after the arguments of
        // this call are gone.
        hub.write({}, [id = into.id, title](KelvoStore &store) {
            store.remember(std::nullopt, id, NodeKind::Architecture, title, QString(), Reliability::Verified,
                           std::nullopt, QStringLiteral("kelvo-ai"));
        });
        ASSERT_TRUE(read.wait());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    write(shop, QStringLiteral("Elsewhere"));
    EXPECT_EQ(view->tabView(ProjectTab::overview)->body(), drawn.data());
    EXPECT_TRUE(drawn) << "a write to another project leaves this one as drawn";

    write(atlas, QStringLiteral("Modules"));
    // The old body was deleted, which means the tab was built anew; the two nodes are "Layers" and
    // "Modules".
    EXPECT_FALSE(drawn);
    EXPECT_EQ(view->memory().nodes.size(), 2);
    EXPECT_TRUE(labelTexts(view->tabView(ProjectTab::overview)).contains(QStringLiteral("Modules")));
}

TEST_F(ProjectWorkspaceTest, PromptEngineerTakesTheProjectAndLeavesTheWorkspace)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    // The project is selected in the shell first, so the empty selection at the end is a real
    // change.
    shell.showProject(atlas);
    auto view = workspace(atlas);
    view->promptButton()->click();
    EXPECT_EQ(shell.promptProjectID(), atlas.id);
    EXPECT_EQ(shell.destination(), AppDestination::promptEngineer);
    EXPECT_EQ(shell.selectedProjectID(), std::nullopt);
}

// A deletion that fails returns to the list too, and the hub says the project was not deleted.
TEST_F(ProjectWorkspaceTest, DeletingAsksThenReturnsToTheListEvenWhenItFails)
{
    QSignalSpy unsaved(&hub, &KelvoHub::writeFailed);
    // Quotes and markup in the name must reach the alert's title unchanged.
    const KelvoProject atlas = project(QStringLiteral("Atlas \"A\" <b>"));
    const KelvoProject shop = project(QStringLiteral("Shop"));
    // The trigger makes the database refuse to delete Shop alone, so the same steps run once with
    // success and once with a failure.
    RawDatabase(path).exec(QStringLiteral("CREATE TRIGGER keep_shop BEFORE DELETE ON projects WHEN old.name = 'Shop' "
                                          "BEGIN SELECT RAISE(ABORT, 'kept'); END"));

    for (const KelvoProject &project : {atlas, shop}) {
        shell.showProject(project);
        auto view = workspace(project);
        // This opens the question; the deletion starts with the click on the destructive button.
        view->confirmDelete();
        KelvoAlert *box = view->deleteConfirmation();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("Delete “%1” from Kelvo AI?").arg(project.name));
        KelvoButton *remove = box->button(KelvoAlert::Role::destructive);
        ASSERT_TRUE(remove);
        EXPECT_EQ(remove->text(), QStringLiteral("Delete project memory"));
        remove->click();
        // Checked before the writes are awaited: the workspace is left at once, whatever becomes
        // of the deletion.
        EXPECT_EQ(shell.destination(), AppDestination::projects);
        EXPECT_EQ(shell.selectedProjectID(), std::nullopt);
        KelvoTest::awaitWrites(hub);
    }
    EXPECT_FALSE(seed.findProject(atlas.id));
    EXPECT_TRUE(seed.findProject(shop.id));
    ASSERT_EQ(unsaved.count(), 1);
    // One failure for two deletions, naming the project and passing on the trigger's own word,
    // "kept".
    EXPECT_EQ(unsaved.first().first().toString(), QStringLiteral("The project Shop was not deleted. Memory database error: kept"));
}

TEST_F(ProjectWorkspaceTest, AnotherProjectStartsAfreshOnTheOverview)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"), QStringLiteral("Maps"));
    const KelvoProject shop = project(QStringLiteral("Shop"));
    shell.showProject(atlas);
    auto page = loadedPage();
    ASSERT_TRUE(page->workspace());
    // Moves off the overview first, so a tab carried over to the next project would be noticed.
    page->workspace()->setTab(ProjectTab::settings);
    shell.showProject(shop);
    // The page swaps its workspace from the event loop. Ask the page for it again afterwards, as
    // the earlier pointer may belong to the replaced one.
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->workspace());
    EXPECT_EQ(page->workspace()->project().id, shop.id);
    EXPECT_EQ(page->workspace()->tab(), ProjectTab::overview);
    EXPECT_EQ(page->workspace()->drafts().name, QStringLiteral("Shop"));
    // Shop has no summary; "Maps" here would mean that Atlas's drafts had leaked over.
    EXPECT_EQ(page->workspace()->drafts().summary, QString());
}

TEST_F(ProjectWorkspaceTest, WithoutAStoreNothingIsReadOrCopied)
{
    // A file where the database's folder should be: the store cannot open.
    const QString blocker = home.writeFile(QStringLiteral("blocker"), "x");
    KelvoHub closed(blocker + QStringLiteral("/kelvo.sqlite"));
    ASSERT_EQ(closed.store(), nullptr);
    // Filled in by hand, as there is no store to create it.
    KelvoProject atlas;
    atlas.id = QStringLiteral("a");
    atlas.name = QStringLiteral("Atlas");
    atlas.status = QStringLiteral("active");
    ProjectWorkspace view({&closed, &shell}, atlas);
    // The name draft stays empty because no read filled it, while the status is already that of
    // the project passed in.
    EXPECT_EQ(view.drafts().name, QString());
    EXPECT_EQ(view.drafts().status, QStringLiteral("active"));
    // Known text on the clipboard shows that the failed copy did not overwrite it, not even with
    // an empty string.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.copyContext();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(view.toast());
    shell.showProject(atlas);
    // With no store there is nothing to delete from, yet the user still ends up on the project
    // list.
    view.deleteProject();
    EXPECT_EQ(shell.destination(), AppDestination::projects);
}
