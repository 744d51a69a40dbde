/*
 * Drives the memory page and its editor over a database file in a temporary home. Tests write to
 * the store directly, let the page load, and then check its list, selection and draft. Loads,
 * searches, saves and version reads finish later through the event loop, so helpers wait for them
 * before anything is compared. A second, raw connection to the same file renames a table, adds
 * triggers or holds a lock, which makes the page's work fail or wait. The editor's fixture extends
 * the page's, so both work on one hub, shell and page.
 */
#include "Common/QtPrinters.h"
#include "Platform/Preferences.h"
#include "Common/TestHome.h"
#include "MemoryExplorer/MemoryEditorModel.h"
#include "MemoryExplorer/MemoryExplorerModel.h"
#include "MemoryExplorer/MemoryHistory.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/QueuedResult.h"
#include "RawDatabase/RawDatabase.h"
#include "Shell/Model/ShellModel.h"

#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// The Memory page's model over a small memory: two projects with memories of every kind,
// global memories, archived ones, sessions in both projects.
class MemoryExplorerModelTest : public ::testing::Test
{
protected:
    // The order of these members matters. The path needs the home, the hub needs the path, the
    // shell needs the open preferences, and the page needs hub and shell. They are destroyed in
    // reverse, so the page goes before what it refers to and the temporary home goes last.
    KelvoTest::TestHome home;
    QString path = home.path() + QStringLiteral("/kelvo.sqlite");
    KelvoHub hub {path};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    MemoryExplorerModel page {hub, shell};
    QString shop;
    QString blog;

    // Writes made through this go past the page, which shows them after its next load. The hub
    // must have opened its store, since the pointer is dereferenced unchecked.
    KelvoStore &store() { return *hub.store(); }
    // The writer is claude-code, so a test can tell these rows from those the editor saves under
    // the application's own name.
    QString remember(const std::optional<QString> &projectId, const QString &title, NodeKind kind,
                     Reliability reliability = Reliability::Verified, const QString &body = {})
    {
        return store().remember(std::nullopt, projectId, kind, title, body, reliability, std::nullopt,
                                QStringLiteral("claude-code")).id;
    }
    // Leaves six unarchived project memories, two global ones, two archived ones and one session
    // per project. The word "basket" is in the bodies of Layers, Cart and Style guide and in no
    // title, so finding it proves that bodies are searched.
    void fill()
    {
        shop = store().setupProject(QStringLiteral("Shop"), std::nullopt, {}).project.id;
        blog = store().setupProject(QStringLiteral("Blog"), std::nullopt, {}).project.id;
        remember(shop, QStringLiteral("Layers"), NodeKind::Architecture, Reliability::Verified, QStringLiteral("cart basket"));
        remember(shop, QStringLiteral("Use SQLite"), NodeKind::Decision, Reliability::Inferred);
        remember(shop, QStringLiteral("Cart"), NodeKind::Feature, Reliability::NeedsReview, QStringLiteral("basket"));
        remember(blog, QStringLiteral("Posts"), NodeKind::Module, Reliability::Outdated);
        remember(blog, QStringLiteral("Crash"), NodeKind::Issue, Reliability::Inferred);
        remember(blog, QStringLiteral("Write tests"), NodeKind::Task);
        remember(std::nullopt, QStringLiteral("Style guide"), NodeKind::Note, Reliability::Verified, QStringLiteral("basket"));
        remember(std::nullopt, QStringLiteral("Global issue"), NodeKind::Issue, Reliability::Inferred);
        store().setArchived(remember(shop, QStringLiteral("Old cart"), NodeKind::Feature), true);
        store().setArchived(remember(std::nullopt, QStringLiteral("Old note"), NodeKind::Note), true);
        store().logSession(shop, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("s1"), {}, {}, std::nullopt);
        store().logSession(blog, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("s2"), {}, {}, std::nullopt);
        load();
    }
    // Reads the store again and waits until what was read is applied.
    void load()
    {
        // The spy must exist before reload() is called, or the signal could be missed. wait()
        // counts signals sent while it runs, so this relies on the result arriving through the
        // event loop.
        QSignalSpy loaded(&page, &MemoryExplorerModel::loaded);
        page.reload();
        EXPECT_TRUE(loaded.wait());
    }
    // Until the editor's write is done and handed over.
    void awaitWrite(const MemoryEditorModel &editor)
    {
        // A failed ASSERT leaves this helper but not the test that called it. It also needs a
        // function returning void, which is why the waiting helpers return nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isWriting(); }));
    }
    // The editor reads the versions away from the window's thread.
    void awaitVersions(const MemoryEditorModel &editor, qsizetype count)
    {
        // Both conditions are needed: the count alone could still be that of an earlier read, and
        // a finished read alone could be one from before the last write.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.history().isReading() && editor.history().count() == count; }))
            << editor.history().count();
    }
    // Sets the search text and waits until its hits are applied.
    void search(const QString &query)
    {
        // If the text starts no search, as with an empty one, the condition already holds and the
        // wait ends at once.
        page.setQuery(query);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isSearching(); }));
    }
    QStringList visibleTitles()
    {
        QStringList titles;
        for (const KelvoNode &memory : page.visible())
            titles.append(memory.title);
        return titles;
    }
};

TEST_F(MemoryExplorerModelTest, CategoriesFiltersAndSearchNarrowTheList)
{
    fill();
    // One page serves all cases, so each case sets category, grades, project and text again.
    // "bask" must find "basket", which makes it a search by the start of a word; it leaves out
    // Style guide, which is global. Blank text means no search and lists everything in the
    // category, while "?!" is a search that finds nothing.
    const struct
    {
        const char *name;
        MemoryCategory category;
        QSet<Reliability> grades;
        bool shopOnly;
        const char *query;
        QStringList titles;
    } cases[] = {
        {"project", MemoryCategory::project, {}, false, "", {"Layers", "Use SQLite", "Cart", "Posts", "Crash", "Write tests"}},
        {"global", MemoryCategory::global, {}, false, "", {"Style guide", "Global issue"}},
        {"issues", MemoryCategory::issue, {}, false, "", {"Crash", "Global issue"}},
        {"tasks", MemoryCategory::task, {}, false, "", {"Write tests"}},
        {"archived", MemoryCategory::archived, {}, false, "", {"Old cart", "Old note"}},
        {"chips", MemoryCategory::project, {Reliability::Inferred, Reliability::Outdated}, false, "", {"Use SQLite", "Posts", "Crash"}},
        {"project filter", MemoryCategory::project, {}, true, "", {"Layers", "Use SQLite", "Cart"}},
        {"project filter kept in global", MemoryCategory::global, {}, true, "", {}},
        {"search", MemoryCategory::project, {}, false, "bask", {"Layers", "Cart"}},
        {"search and chips", MemoryCategory::project, {Reliability::NeedsReview}, false, "basket", {"Cart"}},
        {"spaces only: no search", MemoryCategory::global, {}, false, " \t ", {"Style guide", "Global issue"}},
        {"punctuation only", MemoryCategory::global, {}, false, "?!", {}},
        {"any query in archived", MemoryCategory::archived, {}, false, "cart", {}},
        {"sessions list no memories", MemoryCategory::sessions, {}, false, "", {}},
    };
    for (const auto &c : cases) {
        page.setCategory(c.category);
        // The page offers a toggle and no setter, so a grade is flipped just when its present
        // state differs from the wanted one. After the case with Inferred and Outdated, the next
        // case flips those two back.
        for (Reliability grade : allCases<Reliability>()) {
            if (page.reliabilityFilter().contains(grade) != c.grades.contains(grade))
                page.toggleReliability(grade);
        }
        page.setProjectFilter(c.shopOnly ? std::optional(shop) : std::nullopt);
        search(QString::fromUtf8(c.query));
        // Listed most recently updated first.
        QStringList expected = c.titles;
        std::reverse(expected.begin(), expected.end());
        EXPECT_THAT(visibleTitles(), ::testing::UnorderedElementsAreArray(expected)) << c.name;
    }
    // The last case left the text empty. No value means that no search is in force, unlike an
    // empty set of hits, which would empty the list.
    EXPECT_EQ(page.searchHits(), std::nullopt) << "an empty query searches nothing";
}

// Keys come faster than the searches: the list keeps the hits it has until those of the text
// now land, and the hits of a text already changed are never applied.
TEST_F(MemoryExplorerModelTest, TheHitsOfTheLastTextAreTheOnesShown)
{
    fill();
    QStringList shown;
    // Records the whole list at each change as one comma-joined line, so the lines tell when the
    // hits were applied.
    QObject::connect(&page, &MemoryExplorerModel::contentChanged, &page, [&] { shown.append(visibleTitles().join(',')); });
    // The loop never returns to the event loop, so no hits can arrive between two keys. "car"
    // would find Cart; if its late result were applied, the list would show the wrong memories.
    for (const char *typed : {"c", "ca", "car", "cra", "cras"})
        page.setQuery(QString::fromUtf8(typed));
    EXPECT_TRUE(page.isSearching());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isSearching(); }));
    EXPECT_THAT(visibleTitles(), ElementsAre("Crash"));
    // Each key showed the list as it was, and the hits came once: those of the last text.
    EXPECT_EQ(shown.size(), 6);
    // Five keys give five lines and the hits give the sixth.
    EXPECT_EQ(shown.last(), "Crash");
    // contains() compares whole lines. The first five list Crash together with other titles, so
    // none of them equals "Crash" alone.
    EXPECT_FALSE(shown.mid(0, 5).contains("Crash"));
}

TEST_F(MemoryExplorerModelTest, CountsIgnoreFiltersAndSearch)
{
    fill();
    // The chip, the project and the text would each shorten the visible list, yet the counts below
    // must be those of the full memory.
    page.toggleReliability(Reliability::Verified);
    page.setProjectFilter(shop);
    page.setQuery(QStringLiteral("cart"));
    // One number per category, in the order of allCases. The 6 is the project memories, and the
    // twos are global, issues, archived and sessions. Features count 1 and not 2, because "Old
    // cart" is archived.
    const QList<int> counts {2, 6, 1, 1, 1, 1, 2, 1, 2, 2};
    for (qsizetype i = 0; i < counts.size(); ++i)
        EXPECT_EQ(page.count(allCases<MemoryCategory>()[size_t(i)]), counts.at(i)) << i;
}

TEST_F(MemoryExplorerModelTest, SessionHistoryKeepsTheProjectFilter)
{
    fill();
    page.setCategory(MemoryCategory::sessions);
    EXPECT_EQ(page.visibleSessions().size(), 2);
    // The filter is chosen while the sessions are shown and must narrow them too: of s1 in Shop
    // and s2 in Blog, s2 is left.
    page.setProjectFilter(blog);
    ASSERT_EQ(page.visibleSessions().size(), 1);
    EXPECT_EQ(page.visibleSessions().first().summary, QStringLiteral("s2"));
}

TEST_F(MemoryExplorerModelTest, OpeningFromThePaletteChoosesTheHomeCategoryAndClearsFilters)
{
    fill();
    // "Old cart" belongs to a project and is archived as well; being archived decides its
    // category.
    const struct
    {
        QString title;
        MemoryCategory category;
    } cases[] = {{"Old cart", MemoryCategory::archived}, {"Cart", MemoryCategory::project},
                 {"Style guide", MemoryCategory::global}};
    for (const auto &c : cases) {
        page.setCategory(MemoryCategory::task);
        // Opening a memory clears the grades, as checked below, so at the start of each round this
        // toggle switches the grade on and never off.
        page.toggleReliability(Reliability::Outdated);
        page.setProjectFilter(blog);
        page.setQuery(QStringLiteral("zzz"));
        // The iterator points into the page's list and is used again after the memory is opened,
        // so opening must not replace that list.
        const auto memory = std::find_if(page.all().cbegin(), page.all().cend(),
                                         [&](const KelvoNode &node) { return node.title == c.title; });
        // There is no wait after this: the page has to react to the shell's request before the
        // call returns.
        shell.setMemoryToOpen(memory->id);

        EXPECT_EQ(page.category(), c.category) << c.title.toStdString();
        EXPECT_EQ(page.selectedID(), memory->id);
        EXPECT_EQ(page.draft(), MemoryDraft::of(*memory));
        EXPECT_TRUE(page.query().isEmpty());
        EXPECT_TRUE(page.reliabilityFilter().isEmpty());
        EXPECT_EQ(page.projectFilter(), std::nullopt);
        // The page takes the request back once it has opened the memory, so that a later load does
        // not open it again.
        EXPECT_EQ(shell.memoryToOpen(), std::nullopt);
        EXPECT_TRUE(visibleTitles().contains(c.title));
    }

    shell.setMemoryToOpen(QStringLiteral("no-such-memory"));
    // A request for an id the page does not know is left standing, since a later load may bring
    // that memory.
    EXPECT_EQ(shell.memoryToOpen(), QStringLiteral("no-such-memory"));
}

TEST_F(MemoryExplorerModelTest, ARequestBeforeTheFirstLoadIsOpenedByIt)
{
    const QString id = remember(std::nullopt, QStringLiteral("Early"), NodeKind::Note);
    // The page has read nothing yet and cannot find the id. The request stays with the shell, and
    // the load below must look at it again.
    shell.setMemoryToOpen(id);
    EXPECT_EQ(page.selectedID(), std::nullopt);
    load();
    EXPECT_EQ(page.selectedID(), id);
    EXPECT_EQ(page.category(), MemoryCategory::global);
}

TEST_F(MemoryExplorerModelTest, OnlyTheLastLoadAskedForIsApplied)
{
    // A read asked for after the page's comes back after it: the reader reads one after the
    // other, and results come back through the event loop in that order.
    const auto readerCaughtUp = [&] {
        bool back = false;
        // The callback writes to the local variable "back", so this lambda must not return before
        // the callback has run; the wait sees to that.
        whenFinished(&page, hub.reader()->read([](const KelvoStore &) { return 0; }), [&](QFuture<int>) { back = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return back; }));
    };
    QSignalSpy loaded(&page, &MemoryExplorerModel::loaded);
    remember(std::nullopt, QStringLiteral("First"), NodeKind::Note);
    page.reload();
    remember(std::nullopt, QStringLiteral("Second"), NodeKind::Note);
    page.reload();
    readerCaughtUp();
    // Two reloads but one signal: the first result was out of date when it came back and was
    // dropped. The second read started after both memories were written, so nothing is lost.
    EXPECT_EQ(loaded.count(), 1);
    page.setCategory(MemoryCategory::global);
    EXPECT_THAT(visibleTitles(), UnorderedElementsAre("First", "Second"));

    remember(std::nullopt, QStringLiteral("Third"), NodeKind::Note);
    page.reload();
    // Leaving the page makes the pending load stale, though no newer one was asked for. "Third" is
    // in the store but must not reach the list.
    page.leave();
    readerCaughtUp();
    EXPECT_EQ(loaded.count(), 1) << "a load of a page that was left is dropped";
    EXPECT_THAT(visibleTitles(), UnorderedElementsAre("First", "Second"));
}

TEST_F(MemoryExplorerModelTest, NewMemoryStartsFromTheCategory)
{
    // The first case sets a project filter and still expects a draft without a project, because
    // the category is global. The others run without projects, where even a project category must
    // give a global draft. A task is the one kind that starts with a status.
    const struct
    {
        const char *name;
        bool withProject;
        MemoryCategory category;
        MemoryDraft expected;
    } cases[] = {
        {"global with projects", true, MemoryCategory::global, {std::nullopt, std::nullopt, NodeKind::Note, {}, {}, Reliability::Verified, std::nullopt}},
        {"architecture without projects", false, MemoryCategory::architecture, {std::nullopt, std::nullopt, NodeKind::Architecture, {}, {}, Reliability::Verified, std::nullopt}},
        {"project memory without projects", false, MemoryCategory::project, {std::nullopt, std::nullopt, NodeKind::Note, {}, {}, Reliability::Verified, std::nullopt}},
        {"tasks", false, MemoryCategory::task, {std::nullopt, std::nullopt, NodeKind::Task, {}, {}, Reliability::Verified, TaskStatus::Open}},
    };
    for (const auto &c : cases) {
        if (c.withProject) {
            store().setupProject(QStringLiteral("Shop"), std::nullopt, {});
            load();
            page.setProjectFilter(page.projects().first().id);
        }
        page.setCategory(c.category);
        page.startNewMemory();
        EXPECT_TRUE(page.isNew()) << c.name;
        EXPECT_EQ(page.selectedID(), std::nullopt) << c.name;
        EXPECT_EQ(page.draft(), c.expected) << c.name;
        if (c.withProject) {
            // The cases after this one need a store without projects. The page still lists the
            // deleted one until load() reads again.
            store().deleteProject(page.projects().first().id);
            page.setProjectFilter(std::nullopt);
            load();
        }
    }
}

TEST_F(MemoryExplorerModelTest, ANewProjectMemoryWithoutProjectsIsListedAsGlobalAndStaysOpen)
{
    load();
    page.setCategory(MemoryCategory::project);
    page.startNewMemory();
    // The page hands out its draft for reading and takes a whole draft back, so an edit is copy,
    // change, set.
    MemoryDraft draft = *page.draft();
    draft.title = QStringLiteral("First");
    page.setDraft(draft);
    MemoryEditorModel editor {hub, page};

    editor.save();
    awaitWrite(editor);

    ASSERT_TRUE(page.selectedID());
    EXPECT_FALSE(page.isNew());
    EXPECT_EQ(page.draft()->title, QStringLiteral("First"));
    // The saved memory is global and the category is still "project", so the list stays empty
    // while the new memory remains selected. Saving must neither switch the category nor drop the
    // selection.
    EXPECT_THAT(visibleTitles(), IsEmpty());
    page.setCategory(MemoryCategory::global);
    EXPECT_THAT(visibleTitles(), ElementsAre("First"));
}

TEST_F(MemoryExplorerModelTest, WithoutAStoreNothingIsListedAndTheReasonIsKept)
{
    // A file where the database's folder should be: the hub opens no store.
    const QString blocker = home.writeFile(QStringLiteral("blocker"), "not a folder");
    KelvoHub broken {blocker + QStringLiteral("/kelvo.sqlite")};
    ASSERT_FALSE(broken.store());
    MemoryExplorerModel empty {broken, shell};
    // The checks follow without a turn of the event loop, so with no store the outcome must be
    // settled when these calls return.
    empty.reload();
    empty.setQuery(QStringLiteral("cart"));
    EXPECT_TRUE(empty.all().isEmpty());
    EXPECT_TRUE(empty.visible().isEmpty());
    EXPECT_EQ(empty.count(MemoryCategory::project), 0);
    // Unknown, not empty: the page says why instead of "Memory is empty".
    EXPECT_EQ(empty.readError(), broken.openError());
}

TEST_F(MemoryExplorerModelTest, AFailedReadKeepsWhatWasListedAndSaysWhy)
{
    fill();
    const qsizetype listed = page.all().size();
    // A separate connection to the same file, so the change happens behind the back of the hub's
    // own store.
    RawDatabase raw(path);
    raw.exec("ALTER TABLE nodes RENAME TO hidden"); // every read of the memories fails
    // load() expects the loaded signal here too: a read that failed must still announce that it is
    // over.
    load();
    EXPECT_EQ(page.all().size(), listed) << "the memory did not become empty";
    ASSERT_TRUE(page.readError().has_value());

    // With the table back under its name the next load succeeds, and it must clear the old error.
    raw.exec("ALTER TABLE hidden RENAME TO nodes");
    load();
    EXPECT_EQ(page.readError(), std::nullopt);
}

// The editor over the same memory.
class MemoryEditorModelTest : public MemoryExplorerModelTest
{
protected:
    // Without fill() the project id is empty and the memory is made global. The load has to come
    // before the selection, because the page can select just what it has read.
    QString open(const QString &title, NodeKind kind = NodeKind::Note, Reliability grade = Reliability::Inferred)
    {
        const QString id = remember(shop.isEmpty() ? std::nullopt : std::optional(shop), title, kind, grade);
        load();
        page.selectMemory(id);
        return id;
    }
    // Needs an open draft, since the optional is dereferenced. The change goes through setDraft(),
    // the same way typing reaches the page.
    void edit(const std::function<void(MemoryDraft &)> &change)
    {
        MemoryDraft draft = *page.draft();
        change(draft);
        page.setDraft(draft);
    }
};

TEST_F(MemoryEditorModelTest, SaveNeedsATitleAndAChange)
{
    open(QStringLiteral("Note"));
    const KelvoNode stored = *page.selectedNode();
    const MemoryDraft same = MemoryDraft::of(stored);
    // Changed and then set back, this draft equals the stored memory again; what counts is the
    // difference and not that something was touched.
    MemoryDraft changedBack = same;
    changedBack.body = QStringLiteral("x");
    changedBack.body = stored.body;
    // A title of blanks and line breaks counts as no title, so the changed body does not make this
    // draft ready to save.
    MemoryDraft blank = same;
    blank.title = QStringLiteral("  \n\t ");
    blank.body = QStringLiteral("changed");
    MemoryDraft fresh = MemoryDraft::newIn(MemoryCategory::global, std::nullopt);

    EXPECT_FALSE(MemoryEditorModel::canSave(same, stored));
    EXPECT_FALSE(MemoryEditorModel::canSave(changedBack, stored));
    EXPECT_FALSE(MemoryEditorModel::canSave(blank, stored));
    EXPECT_FALSE(MemoryEditorModel::canSave(fresh, std::nullopt));
    // For a new memory there is nothing stored to differ from, so a title alone is enough.
    fresh.title = QStringLiteral("x");
    EXPECT_TRUE(MemoryEditorModel::canSave(fresh, std::nullopt));
}

TEST_F(MemoryEditorModelTest, VerifiedHintOnlyForAStoredMemoryNotYetVerified)
{
    MemoryDraft verified = MemoryDraft::newIn(MemoryCategory::global, std::nullopt);
    KelvoNode inferred;
    inferred.reliability = Reliability::Inferred;
    KelvoNode alreadyVerified;
    alreadyVerified.reliability = Reliability::Verified;
    // The hint needs three things at once: the draft says verified, the memory is already stored,
    // and its stored grade is another one. Each of the three refusals here breaks one of them.
    EXPECT_FALSE(MemoryEditorModel::showsVerifiedHint(verified, MemoryEditing::newMemory, std::nullopt));
    EXPECT_FALSE(MemoryEditorModel::showsVerifiedHint(verified, MemoryEditing::existingMemory, alreadyVerified));
    EXPECT_TRUE(MemoryEditorModel::showsVerifiedHint(verified, MemoryEditing::existingMemory, inferred));
    verified.reliability = Reliability::Inferred;
    EXPECT_FALSE(MemoryEditorModel::showsVerifiedHint(verified, MemoryEditing::existingMemory, inferred));
}

TEST_F(MemoryEditorModelTest, TaskStatusIsSentOnlyForTasks)
{
    open(QStringLiteral("Job"), NodeKind::Task);
    MemoryEditorModel editor {hub, page};
    // Kind and status change in one edit. As the draft is no longer a task, Done must not be sent
    // and the stored Open remains.
    edit([](MemoryDraft &draft) {
        draft.kind = NodeKind::Note;
        draft.taskStatus = TaskStatus::Done;
    });
    editor.save();
    awaitWrite(editor);
    EXPECT_EQ(page.selectedNode()->kind, NodeKind::Note);
    EXPECT_EQ(page.selectedNode()->taskStatus, TaskStatus::Open) << "no status sent: the stored one stays";

    const QString note = open(QStringLiteral("Idea"));
    MemoryEditorModel second {hub, page};
    // The other way round: a note becomes a task without a status, and the stored task must come
    // out as Open.
    edit([](MemoryDraft &draft) {
        draft.kind = NodeKind::Task;
        draft.taskStatus = std::nullopt;
    });
    second.save();
    awaitWrite(second);
    EXPECT_EQ(store().node(note)->taskStatus, TaskStatus::Open);
}

TEST_F(MemoryEditorModelTest, SavingAnArchivedMemoryUnarchivesItAndWritesAsTheApplication)
{
    const QString id = open(QStringLiteral("Shelved"));
    // Archived past the page, so the load below is needed before the editor sees an archived
    // memory.
    store().setArchived(id, true);
    load();
    MemoryEditorModel editor {hub, page};
    edit([](MemoryDraft &draft) { draft.body = QStringLiteral("back"); });
    editor.save();
    awaitWrite(editor);
    EXPECT_FALSE(page.selectedNode()->archived);
    // The memory was written as claude-code; the save puts the application's name in its place.
    EXPECT_EQ(page.selectedNode()->source, QStringLiteral("kelvo-ai"));
    // One version, the state before the save. Archiving added none, or there would be two.
    awaitVersions(editor, 1);
}

TEST_F(MemoryEditorModelTest, RestoreAddsAVersionAndDoesNothingOnceTheMemoryIsGone)
{
    const QString id = open(QStringLiteral("v1"));
    MemoryEditorModel editor {hub, page};
    edit([](MemoryDraft &draft) { draft.title = QStringLiteral("v2"); });
    editor.save();
    awaitWrite(editor);
    awaitVersions(editor, 1);

    // The first entry is the newest version, here v1, which the save of v2 replaced. Restoring is
    // itself a write: v1 becomes current and v2 is kept as a version, so their number grows from
    // one to two.
    editor.restore(editor.history().entries().first());
    awaitWrite(editor);
    EXPECT_EQ(page.draft()->title, QStringLiteral("v1"));
    awaitVersions(editor, 2);
    EXPECT_EQ(editor.history().entries().first().version.title, QStringLiteral("v2"));

    // Held in a local copy, so the version can still be handed to restore() after its memory has
    // been deleted. That call must not bring the memory back.
    const KelvoVersionExcerpt version = editor.history().entries().first();
    store().deleteNode(id);
    editor.restore(version);
    awaitWrite(editor);
    EXPECT_FALSE(store().node(id));
}

TEST_F(MemoryEditorModelTest, DeleteRemovesMemoryAndVersionsAndClearsTheSelection)
{
    const QString id = open(QStringLiteral("Doomed"));
    MemoryEditorModel editor {hub, page};
    // The memory is changed and saved first so that it has a version; otherwise the check that
    // deleting removes versions would prove nothing.
    edit([](MemoryDraft &draft) { draft.title = QStringLiteral("Doomed 2"); });
    editor.save();
    awaitWrite(editor);
    editor.deleteMemory();
    awaitWrite(editor);
    EXPECT_FALSE(store().node(id));
    EXPECT_TRUE(store().versions(id).isEmpty());
    EXPECT_EQ(page.selectedID(), std::nullopt);
    EXPECT_EQ(page.draft(), std::nullopt);
}

// The failure's reload reads a memory that another connection changed meanwhile (here the
// trigger's own commit): the edit stays over it until the cause is gone and it is saved.
TEST_F(MemoryEditorModelTest, AFailedSaveShowsTheErrorAndKeepsTheDraftThroughTheReload)
{
    const QString id = open(QStringLiteral("Note"));
    MemoryEditorModel editor {hub, page};
    RawDatabase raw(path);
    // Refuses each UPDATE of a memory with a text of its own, while reading still works. The save
    // fails but the reload after it succeeds.
    raw.exec("CREATE TRIGGER no_updates BEFORE UPDATE ON nodes BEGIN SELECT RAISE(ABORT, 'updates refused'); END");
    edit([](MemoryDraft &draft) { draft.body = QStringLiteral("kept"); });

    QSignalSpy loaded(&page, &MemoryExplorerModel::loaded);
    editor.save();
    awaitWrite(editor);
    // The reload may already have finished during awaitWrite(), and wait() does not count signals
    // sent before it, so the count is looked at first.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait()) << "the page reads what the database holds";
    ASSERT_TRUE(editor.error());
    EXPECT_EQ(*editor.error(), QStringLiteral("Memory database error: updates refused"));
    EXPECT_EQ(page.draft()->body, QStringLiteral("kept"));
    // Stored body and draft still differ, so the user can try again without typing anything.
    EXPECT_TRUE(editor.canSave());

    raw.exec("DROP TRIGGER no_updates");
    editor.save();
    awaitWrite(editor);
    EXPECT_EQ(editor.error(), std::nullopt);
    EXPECT_EQ(store().node(id)->body, QStringLiteral("kept"));
}

// Another program holds the memory's write lock while the user saves and types on: what was
// typed meanwhile stays, Save offers it, and the next save stores it.
TEST_F(MemoryEditorModelTest, WhatIsTypedWhileASaveWaitsStaysAndTheNextSaveStoresIt)
{
    const QString id = open(QStringLiteral("Note"));
    MemoryEditorModel editor {hub, page};
    RawDatabase holder(path);
    // BEGIN IMMEDIATE takes SQLite's write lock at once. The row written next goes to another
    // table, so the memory itself is not in conflict; the save just has to wait for the lock.
    holder.exec("BEGIN IMMEDIATE");
    holder.exec("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)");
    edit([](MemoryDraft &draft) { draft.body = QStringLiteral("ALPHA"); });
    editor.save();
    ASSERT_TRUE(editor.isWriting());
    // Typed after save() took its copy of the draft, so the write under way must store ALPHA and
    // leave this longer text alone.
    edit([](MemoryDraft &draft) { draft.body = QStringLiteral("ALPHA BRAVO"); });
    EXPECT_FALSE(editor.canSave()) << "one write at a time";

    QSignalSpy loaded(&page, &MemoryExplorerModel::loaded);
    holder.exec("COMMIT");
    awaitWrite(editor);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait());
    EXPECT_EQ(store().node(id)->body, QStringLiteral("ALPHA"));
    EXPECT_EQ(page.draft()->body, QStringLiteral("ALPHA BRAVO"));
    // The draft is now compared with the stored ALPHA and differs by " BRAVO", which makes it
    // ready to save again.
    EXPECT_TRUE(editor.canSave());

    editor.save();
    awaitWrite(editor);
    EXPECT_EQ(store().node(id)->body, QStringLiteral("ALPHA BRAVO"));
    EXPECT_FALSE(editor.canSave());
}

// When the memory is read again after another program changed it, a draft the user has not
// touched follows it; a changed one stays, dirty against what is now stored. A body the field
// holds but has not handed over counts as a change.
TEST_F(MemoryEditorModelTest, OnlyADraftTheUserHasNotChangedFollowsTheStoredMemory)
{
    const struct
    {
        const char *name;
        // Runs on the page after the memory is opened and before the other program's write; it
        // stands for what the user did.
        std::function<void(MemoryExplorerModel &)> change;
        bool follows;
    } cases[] = {
        {"untouched", [](MemoryExplorerModel &) {}, true},
        {"changed and changed back", [](MemoryExplorerModel &page) {
             MemoryDraft draft = *page.draft();
             const QString title = draft.title;
             draft.title = QStringLiteral("other");
             page.setDraft(draft);
             draft.title = title;
             page.setDraft(draft);
         }, true},
        {"title typed", [](MemoryExplorerModel &page) {
             MemoryDraft draft = *page.draft();
             draft.title += QStringLiteral(" typed");
             page.setDraft(draft);
         }, false},
        {"body edited in the field", [](MemoryExplorerModel &page) { page.markBodyEdited(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = open(QStringLiteral("Shared ") + QLatin1String(c.name));
        MemoryEditorModel editor {hub, page};
        c.change(page);
        const MemoryDraft before = *page.draft();
        // The other program's write: same id and title, new body. The title must match, since a
        // followed draft is expected to have nothing left to save.
        store().remember(id, std::nullopt, NodeKind::Note, QStringLiteral("Shared ") + QLatin1String(c.name),
                         QStringLiteral("theirs"), Reliability::Inferred, std::nullopt, QStringLiteral("claude-code"));
        load();
        if (c.follows) {
            EXPECT_EQ(page.draft()->body, QStringLiteral("theirs"));
            EXPECT_FALSE(editor.canSave());
        } else {
            // The draft keeps the user's state while selectedNode() already shows the stored one.
            // That difference is what makes Save available.
            EXPECT_EQ(*page.draft(), before);
            EXPECT_EQ(page.selectedNode()->body, QStringLiteral("theirs"));
            EXPECT_TRUE(editor.canSave());
        }
    }
}

// A memory typed on while it is being created: the draft stays and now names the memory
// created, so that the next save updates it instead of creating a second one.
TEST_F(MemoryEditorModelTest, TypingWhileANewMemoryIsCreatedUpdatesItNext)
{
    load();
    page.startNewMemory();
    MemoryEditorModel editor {hub, page};
    edit([](MemoryDraft &draft) { draft.title = QStringLiteral("Fresh"); });
    editor.save();
    // Comes straight after save() with no turn of the event loop, so the new memory's id cannot
    // have reached the page yet.
    edit([](MemoryDraft &draft) { draft.body = QStringLiteral("typed meanwhile"); });
    awaitWrite(editor);
    ASSERT_TRUE(page.selectedID());
    EXPECT_EQ(page.draft()->id, page.selectedID());
    EXPECT_EQ(page.draft()->body, QStringLiteral("typed meanwhile"));
    EXPECT_TRUE(editor.canSave());

    editor.save();
    awaitWrite(editor);
    load();
    // Had the draft stayed without an id, the second save would have created another memory titled
    // "Fresh" and the count would be 2.
    EXPECT_EQ(std::count_if(page.all().cbegin(), page.all().cend(),
                            [](const KelvoNode &memory) { return memory.title == QStringLiteral("Fresh"); }),
              1);
    EXPECT_EQ(store().node(*page.selectedID())->body, QStringLiteral("typed meanwhile"));
}

// A read-only or locked memory: each failure is shown, and the list shows what the database
// holds (a memory whose delete failed is still there, still selected).
TEST_F(MemoryEditorModelTest, FailedArchiveDeleteAndRestoreAreShownAndTheListShowsTheDatabase)
{
    // Archiving and restoring change the memory's row and are stopped by a trigger on UPDATE;
    // deleting needs one on DELETE.
    const struct
    {
        const char *what;
        const char *refusal;
        std::function<void(MemoryEditorModel &)> act;
    } cases[] = {
        {"archive", "CREATE TRIGGER refused BEFORE UPDATE ON nodes BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [](MemoryEditorModel &editor) { editor.toggleArchived(); }},
        {"delete", "CREATE TRIGGER refused BEFORE DELETE ON nodes BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [](MemoryEditorModel &editor) { editor.deleteMemory(); }},
        {"restore", "CREATE TRIGGER refused BEFORE UPDATE ON nodes BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [](MemoryEditorModel &editor) { editor.restore(editor.history().entries().first()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = open(QStringLiteral("Kept ") + QLatin1String(c.what));
        MemoryEditorModel editor {hub, page};
        edit([](MemoryDraft &draft) { draft.body = QStringLiteral("second"); });
        // This save runs before the trigger exists and must succeed. It leaves a version for the
        // restore case and the body "second", by which an undone restore can be recognised.
        editor.save();
        awaitWrite(editor);
        awaitVersions(editor, 1);
        RawDatabase raw(path);
        raw.exec(c.refusal);

        c.act(editor);
        awaitWrite(editor);
        load(); // what the database holds now

        // The error has to survive the load just made; a successful read must not wipe out the
        // message of a failed write.
        ASSERT_TRUE(editor.error()) << "the failure is shown";
        EXPECT_EQ(*editor.error(), QStringLiteral("Memory database error: refused"));
        EXPECT_EQ(page.selectedID(), id);
        ASSERT_TRUE(page.selectedNode());
        EXPECT_FALSE(page.selectedNode()->archived);
        EXPECT_EQ(page.selectedNode()->body, QStringLiteral("second"));
        // Triggers live in the database file, so this one would outlast the round. The next case's
        // first save would be refused, and creating a trigger of the same name would fail.
        raw.exec("DROP TRIGGER refused");
    }
}

TEST_F(MemoryEditorModelTest, ANewScopeMovesTheMemory)
{
    // Sets the project ids, so the memory opened next starts in Shop.
    fill();
    const QString id = open(QStringLiteral("Movable"));
    MemoryEditorModel editor {hub, page};
    const struct
    {
        const char *name;
        std::optional<QString> to;
    } cases[] = {{"another project", blog}, {"global", std::nullopt}};
    for (const auto &c : cases) {
        edit([&](MemoryDraft &draft) { draft.projectID = c.to; });
        editor.save();
        awaitWrite(editor);
        EXPECT_EQ(store().node(id)->projectId, c.to) << c.name;
        EXPECT_EQ(page.draft()->projectID, c.to) << c.name;
        const QList<KelvoEdge> links = store().edges(std::nullopt);
        // Belonging to a project is also stored as a "contains" link, which has to move along with
        // the memory. The link from Shop must be gone after the first move; the one from Blog
        // exists after it and is gone once the memory is global.
        EXPECT_FALSE(links.contains(KelvoEdge {shop, id, "contains"})) << c.name;
        EXPECT_EQ(links.contains(KelvoEdge {blog, id, "contains"}), c.to.has_value()) << c.name;
    }
    page.setCategory(MemoryCategory::global);
    EXPECT_TRUE(visibleTitles().contains("Movable"));
    // Each of the two moves is a save and keeps the state before it as a version.
    EXPECT_EQ(store().versions(id).size(), 2);
}

TEST_F(MemoryEditorModelTest, AMoveToADeletedProjectChangesNothing)
{
    fill();
    const QString id = open(QStringLiteral("Movable"));
    MemoryEditorModel editor {hub, page};
    // Project and body change in one save, so a write applied by halves would show up as a new
    // body in the old project.
    edit([&](MemoryDraft &draft) {
        draft.projectID = blog;
        draft.body = QStringLiteral("new body");
    });
    // Deleted past the page and without a load, so the draft still names Blog when it is saved.
    store().deleteProject(blog);

    editor.save();
    awaitWrite(editor);

    EXPECT_TRUE(editor.error());
    EXPECT_EQ(store().node(id)->projectId, shop);
    EXPECT_TRUE(store().node(id)->body.isEmpty());
    // The version is part of the same refused save; one left behind would record a change that
    // never took place.
    EXPECT_TRUE(store().versions(id).isEmpty());
}

} // namespace
