/*
 * Runs the projects page against a memory file in a temporary home. A test writes projects through
 * `seed`, builds a page over a hub on the same file, and compares the page's labels, cards, rows,
 * empty state or workspace with what was written. The page reads in the background, so tests wait
 * for its `loaded` signal, often through the fixture's `loadedPage` and `reload`, before they look
 * at content. The last two tests look earlier on purpose: one holds the file locked while the page
 * starts, the other counts reads to tell remembered projects from newly read ones.
 */
#include "ProjectsTestSupport.h"

#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SearchField.h"
#include "Pages/Projects/ProjectCard.h"
#include "Pages/Projects/ProjectRow.h"
#include "Pages/Projects/ProjectWorkspace.h"

#include "RawDatabase/RawDatabase.h"

#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

#include <atomic>

namespace {

// Keeps the order of the cards, so comparing the result with a list checks the order as well as
// the names.
QStringList namesOf(const QList<ProjectCard *> &cards)
{
    QStringList names;
    for (const ProjectCard *card : cards)
        names.append(card->project().name);
    return names;
}

// Takes the text of the first label found under the shown empty state as its title. An empty
// result means that no empty state is shown, or that it has no label.
QString emptyTitle(const ProjectsPage &page)
{
    EmptyState *state = page.shownEmptyState();
    if (!state)
        return {};
    for (const KelvoLabel *label : state->findChildren<KelvoLabel *>())
        return label->text();
    return {};
}

} // namespace

class ProjectsPageTest : public ProjectsFixture
{
};

TEST_F(ProjectsPageTest, CountsLineNamesProjectsAndActiveOnes)
{
    // The noun follows the first number, one "project" but four "projects", while "active" stays
    // the same for both.
    EXPECT_EQ(ProjectsPage::countsText(1, 1), QStringLiteral("1 project · 1 active"));
    EXPECT_EQ(ProjectsPage::countsText(4, 2), QStringLiteral("4 projects · 2 active"));

    project(QStringLiteral("Atlas"));
    const KelvoProject shop = project(QStringLiteral("Shop"));
    const KelvoProject old = project(QStringLiteral("Old"));
    project(QStringLiteral("Blog"));
    // Four projects less one inactive and one archived leave 2 active. The archived one still
    // counts among the 4 and keeps its card.
    seed.updateProject(shop.id, std::nullopt, std::nullopt, QStringLiteral("inactive"));
    seed.updateProject(old.id, std::nullopt, std::nullopt, QStringLiteral("archived"));
    auto page = loadedPage();
    EXPECT_EQ(page->countsLabel()->text(), QStringLiteral("4 projects · 2 active"));
    EXPECT_EQ(page->listedCards().size(), 4);
    EXPECT_EQ(hub.counts().projects, 4);
}

TEST_F(ProjectsPageTest, EmptyStatesTellNoProjectsFromNoMatch)
{
    auto empty = loadedPage();
    EXPECT_EQ(emptyTitle(*empty), QStringLiteral("No projects yet"));
    empty->searchField()->setText(QStringLiteral("zzz"));
    // Without a single project the search cannot be what empties the list, so the title must not
    // turn into the one for no match.
    EXPECT_EQ(emptyTitle(*empty), QStringLiteral("No projects yet"));

    project(QStringLiteral("Atlas"));
    project(QStringLiteral("Shop"));
    auto page = loadedPage();
    EXPECT_EQ(page->shownEmptyState(), nullptr);
    page->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(emptyTitle(*page), QStringLiteral("No matching projects"));
    EXPECT_TRUE(page->listedCards().isEmpty());
    // The search ignores case and the space around the text: " SHO\t" is looked for as "sho",
    // which "Shop" contains.
    page->searchField()->setText(QStringLiteral(" SHO\t"));
    EXPECT_EQ(namesOf(page->listedCards()), QStringList {QStringLiteral("Shop")});
    // The two filters apply together. The search still matches Shop, but Shop is active, so asking
    // for archived projects leaves nothing.
    page->statusSelect()->setSelection(QStringLiteral("archived"));
    EXPECT_EQ(emptyTitle(*page), QStringLiteral("No matching projects"));
}

TEST_F(ProjectsPageTest, TypingFiltersTheCardsWithoutMakingNewOnes)
{
    project(QStringLiteral("Atlas"));
    project(QStringLiteral("Shop"));
    auto page = loadedPage();
    // Pointers are kept, not names, so the last comparison holds only if the same card objects
    // come back in the same order. Typing "a" and then "at" hides Shop, and clearing the field
    // must bring back its old card.
    const QList<ProjectCard *> before = page->listedCards();
    page->searchField()->setText(QStringLiteral("a"));
    page->searchField()->setText(QStringLiteral("at"));
    page->searchField()->setText(QString());
    EXPECT_EQ(page->listedCards(), before);
}

TEST_F(ProjectsPageTest, CardsAndRowsShowProgressAndDescription)
{
    project(QStringLiteral("Bare"));
    // Atlas is active last, so it leads the list.
    const KelvoProject atlas = project(QStringLiteral("Atlas"), {}, home.path());
    remember(atlas, NodeKind::Task, QStringLiteral("done"), Reliability::Verified, TaskStatus::Done);
    // Seven tasks besides the done one make 8 memories, which are also the 8 tasks the percentage
    // is taken from.
    for (int i = 0; i < 7; ++i)
        remember(atlas, NodeKind::Task, QStringLiteral("task %1").arg(i));
    auto page = loadedPage();

    ASSERT_EQ(page->listedCards().size(), 2);
    ProjectCard *card = page->listedCards().at(0);
    EXPECT_EQ(card->project().name, QStringLiteral("Atlas"));
    EXPECT_EQ(card->summaryLabel()->text(), QStringLiteral("No description yet."));
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Atlas, 8 memories"));
    // `inherits` compares class names from the meta-object, so no declaration of the indicator is
    // needed here. One match among the children is enough.
    bool labelled = false;
    for (const QWidget *child : card->findChildren<QWidget *>())
        labelled |= child->inherits("ProgressIndicator");
    EXPECT_TRUE(labelled);
    KelvoStore::ProjectStats stats;
    stats.tasksDone = 1;
    stats.tasksTotal = 8;
    // "task" follows the total and not the done count: 1 of 8 gives "tasks", 1 of 1 gives "task".
    EXPECT_EQ(ProjectCard::progressText(stats), QStringLiteral("1 of 8 tasks done"));
    stats.tasksTotal = 1;
    EXPECT_EQ(ProjectCard::progressText(stats), QStringLiteral("1 of 1 task done"));
    EXPECT_EQ(page->listedCards().at(1)->accessibleName(), QStringLiteral("Bare, 0 memories"));
    EXPECT_EQ(ProjectCard::memoriesText(1), QStringLiteral("1 memory"));
    EXPECT_EQ(ProjectCard::memoriesText(10040), QStringLiteral("10,040 memories"));

    page->listButton()->click();
    ASSERT_EQ(page->listedRows().size(), 2);
    ProjectRow *row = page->listedRows().at(0);
    // One done task of eight is 12.5 %, which is shown rounded up.
    EXPECT_EQ(row->percentLabel()->text(), QStringLiteral("13%"));
    // A row shows the project's folder when it has one. Bare, with neither folder nor description,
    // falls back to the description's placeholder below.
    EXPECT_EQ(row->detailLabel()->text(), home.path());
    // Dividers stand between rows, so the first row has none above it.
    EXPECT_FALSE(row->hasDividerAbove());
    EXPECT_TRUE(page->listedRows().at(1)->hasDividerAbove());
    // With no tasks there is no share to compute, and the row shows a dash instead of 0%.
    EXPECT_EQ(page->listedRows().at(1)->percentLabel()->text(), QStringLiteral("—"));
    EXPECT_EQ(page->listedRows().at(1)->detailLabel()->text(), QStringLiteral("No description yet."));
}

TEST_F(ProjectsPageTest, GridOrListChoiceIsKeptForTheNextPage)
{
    project(QStringLiteral("Atlas"));
    {
        // The braces destroy this page before the next is made, so the choice can only come back
        // from something that outlives a page.
        auto fresh = loadedPage();
        EXPECT_TRUE(fresh->isGridView());
        EXPECT_TRUE(fresh->gridButton()->isActive());
        fresh->listButton()->click();
        EXPECT_FALSE(fresh->gridButton()->isActive());
        EXPECT_TRUE(fresh->listButton()->isActive());
    }
    auto next = loadedPage();
    EXPECT_FALSE(next->isGridView());
    EXPECT_EQ(next->listedRows().size(), 1);
    EXPECT_TRUE(next->listedCards().isEmpty());
}

TEST_F(ProjectsPageTest, SelectedProjectShowsItsWorkspaceOnceLoaded)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    // The shell has its selection before the page exists, so the page must pick it up by itself.
    shell.showProject(atlas);
    ProjectsPage page(environment());
    QSignalSpy loaded(&page, &ProjectsPage::loaded);
    // Before the first load the list shows.
    EXPECT_EQ(page.workspace(), nullptr);
    ASSERT_TRUE(loaded.wait());
    ASSERT_NE(page.workspace(), nullptr);
    EXPECT_EQ(page.workspace()->project().id, atlas.id);
    EXPECT_TRUE(page.listView()->isHidden());

    // Another selected project, not in the memory yet: the list, until a reload finds it.
    KelvoProject later = atlas;
    later.id = QStringLiteral("not-yet");
    shell.showProject(later);
    // There is no call to `reload` here: selecting a project is enough to bring the next `loaded`.
    ASSERT_TRUE(loaded.wait());
    EXPECT_EQ(page.workspace(), nullptr);
    EXPECT_FALSE(page.listView()->isHidden());
    // No project in the memory has this id, so the shell must stop giving a name for it, although
    // the copy still carries "Atlas".
    EXPECT_EQ(shell.selectedProjectName(), std::nullopt);
}

TEST_F(ProjectsPageTest, ClickingACardOpensItsWorkspaceAndReloadKeepsIt)
{
    project(QStringLiteral("Atlas"));
    auto page = loadedPage();
    page->show();
    QTest::mouseClick(page->listedCards().at(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_NE(page->workspace(), nullptr);
    EXPECT_EQ(shell.selectedProjectName(), QStringLiteral("Atlas"));
    ProjectWorkspace *workspace = page->workspace();
    // A tab chosen by hand is state that a rebuilt workspace would lose. Together with the pointer
    // comparison it shows that the reload kept the object and did not reset it.
    workspace->setTab(ProjectTab::tasks);
    reload(*page);
    EXPECT_EQ(page->workspace(), workspace);
    EXPECT_EQ(workspace->tab(), ProjectTab::tasks);
}

TEST_F(ProjectsPageTest, TheListAndAWorkspaceFitTheNarrowestWindowWithEveryTabInIt)
{
    const KelvoProject shop = project(QStringLiteral("Boutique en ligne — refonte complète du panier d'achat"), {},
                                      home.path() + QStringLiteral("/boutique"));
    // Inside a window, as in the application, so that the page's minimum does not widen it.
    QWidget window;
    // Declared after `window`, so the page is destroyed first and leaves its parent. In the other
    // order the window would delete a child that lives on the stack.
    ProjectsPage page(environment(), {}, &window);
    QSignalSpy loaded(&page, &ProjectsPage::loaded);
    window.show();
    // The window has no layout, so the page is given the window's rectangle by hand at each width,
    // and the layout must settle before anything is measured.
    const auto fitsAt = [&](int width) {
        window.resize(width, 430);
        page.setGeometry(window.rect());
        EXPECT_TRUE(WidgetTesting::settle(&window));
        EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty()) << width;
    };
    // The page's width in a window of 760 with the sidebar open, then of 1280.
    ASSERT_TRUE(loaded.wait());
    fitsAt(528);
    fitsAt(1048);

    shell.showProject(shop);
    ASSERT_TRUE(loaded.wait());
    ASSERT_NE(page.workspace(), nullptr);
    fitsAt(528);
    fitsAt(1048);
}

TEST_F(ProjectsPageTest, ADeletedSelectedProjectClearsTheShellsName)
{
    const KelvoProject atlas = project(QStringLiteral("Atlas"));
    shell.showProject(atlas);
    auto page = loadedPage();
    ASSERT_NE(page->workspace(), nullptr);
    // The deletion goes to the store behind the page's back; the reload is what confronts the
    // selection with a project that is gone.
    seed.deleteProject(atlas.id);
    reload(*page);
    EXPECT_EQ(shell.selectedProjectName(), std::nullopt);
    EXPECT_EQ(page->workspace(), nullptr);
    EXPECT_EQ(emptyTitle(*page), QStringLiteral("No projects yet"));
}

// Another program holds the memory locked at start: the page says the memory is opening, not
// that there is no project, and lists the projects once it has opened.
TEST_F(ProjectsPageTest, AMemoryLockedAtStartShowsAsOpeningThenItsProjects)
{
    // A memory of its own: an exclusive lock needs the file open nowhere else.
    const QString lockedPath = home.path() + QStringLiteral("/locked.sqlite");
    // The store is a temporary, destroyed at the end of this statement, which leaves the file free
    // for `holder` to lock.
    KelvoStore(lockedPath).setupProject(QStringLiteral("Atlas"), std::nullopt, {});
    auto holder = std::make_unique<RawDatabase>(lockedPath);
    holder->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // The locking mode alone takes no lock. This transaction takes it at once, before the hub
    // tries to open the file.
    holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    KelvoHub locked(lockedPath, [] { return std::nullopt; }, {.openAttempt = std::chrono::milliseconds(10)});
    ASSERT_TRUE(locked.isOpening());
    AppEnvironment lockedEnvironment = environment();
    lockedEnvironment.kelvo = &locked;
    ProjectsPage page(lockedEnvironment);
    page.resize(1100, 800);
    EXPECT_EQ(emptyTitle(page), QStringLiteral("Opening the memory…"));

    // The spy must listen before the lock is released, or the signal of the opening could be
    // missed.
    QSignalSpy opened(&locked, &KelvoHub::storeChanged);
    holder.reset();
    ASSERT_TRUE(opened.wait(20000));
    // The hub being open does not mean that the page has read it yet, so the card is waited for
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.listedCards().size() == 1; }, 20000));
    EXPECT_EQ(page.shownEmptyState(), nullptr);
}

// The page is made anew at each visit: the next one shows the projects the last one read at
// once, before any event, then the memory's content once read; a visit while the memory is
// unchanged reads nothing.
TEST_F(ProjectsPageTest, AVisitShowsTheLastProjectsAtOnceAndReadsOnlyAChangedMemory)
{
    project(QStringLiteral("Atlas"));
    // Atomic because the read may run on another thread than the test.
    std::atomic<int> reads = 0;
    ProjectsPageOptions counting;
    counting.readOverview = [&reads](const KelvoStore &store) {
        ++reads;
        return ProjectsOverview::read(store);
    };
    // The returned page is dropped at once, so what the next one shows first cannot come from a
    // living page.
    loadedPage(counting);
    ASSERT_EQ(reads, 1);

    {
        ProjectsPage again(environment(), counting);
        EXPECT_EQ(namesOf(again.listedCards()), QStringList {QStringLiteral("Atlas")}) << "shown before any event";
        QSignalSpy loaded(&again, &ProjectsPage::loaded);
        ASSERT_TRUE(loaded.wait());
        EXPECT_EQ(reads, 1) << "an unchanged memory is not read again";
    }

    // Written after the last read, so the remembered list lacks Shop until the next page has read
    // the memory, which brings the count to 2.
    project(QStringLiteral("Shop"));
    ProjectsPage changed(environment(), counting);
    EXPECT_EQ(namesOf(changed.listedCards()), QStringList {QStringLiteral("Atlas")}) << "the last visit's projects";
    QSignalSpy loaded(&changed, &ProjectsPage::loaded);
    ASSERT_TRUE(loaded.wait());
    EXPECT_EQ(reads, 2);
    EXPECT_THAT(namesOf(changed.listedCards()), testing::UnorderedElementsAre("Atlas", "Shop"));
}
