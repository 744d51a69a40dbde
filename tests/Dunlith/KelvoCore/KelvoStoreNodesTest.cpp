// Remembering: memories, versions, search rows, links, tasks, archive and delete.
#include "StoreFixture.h"

using NodesTest = StoreFixture;

namespace {
// Both filters are set to their widest: archived memories count, and a null project id then means
// memories of all projects instead of only the global ones. The tests below that expect an empty
// list need this, since the default query would pass over an archived or project-bound memory
// written by mistake.
const NodeQuery everyMemory {.archived = Archived::included, .withoutProject = WithoutProject::allMemories};
} // namespace

// The project is created before the clock is moved to 2000, so a last activity of 2000 on it can
// only come from writing the memory.
TEST_F(NodesTest, CreatesAMemoryWithItsSearchRowLinkAndActivity)
{
    const QString shop = project("Shop");
    clockSeconds = 2000;
    // A null id asks the store to make one. The Done status goes in with a Decision on purpose, to
    // show that it is dropped for a kind that is not a task. The title has blanks and a newline
    // around it and the body only blanks: the title is trimmed, the body kept to the letter.
    const KelvoNode n = store.remember(std::nullopt, shop, NodeKind::Decision, "  Use WAL \n",
                                       "  keeps spaces  ", Reliability::Verified,
                                       TaskStatus::Done, "claude-code");
    // 36 characters is a UUID written with its hyphens and without braces.
    EXPECT_EQ(n.id.size(), 36);
    EXPECT_EQ(n.id, n.id.toLower());
    EXPECT_EQ(n.projectId, shop);
    EXPECT_EQ(n.title, "Use WAL");
    EXPECT_EQ(n.body, "  keeps spaces  ");
    EXPECT_EQ(n.taskStatus, std::nullopt) << "only tasks keep a status";
    EXPECT_EQ(n.source, "claude-code");
    EXPECT_EQ(n.createdAt, at(2000));
    EXPECT_EQ(n.updatedAt, at(2000));
    EXPECT_FALSE(n.archived);
    // The returned value is compared with a fresh read, so remember() cannot report fields that
    // differ from the stored row.
    EXPECT_EQ(store.node(n.id), n);
    EXPECT_EQ(store.edges(shop), (QList<KelvoEdge> {{shop, n.id, "contains"}}));
    EXPECT_EQ(store.requireProject(shop).lastActivityAt, at(2000));
    // Only the last line is looked at, because creating the project has already logged one. The
    // log uses the kind's display label, "Technical Decision", and the trimmed title.
    EXPECT_EQ(activityLines(shop).last(), "memory_added | Technical Decision: Use WAL");
    expectSearchRowsMatchMemories();
}

// A task created without a status starts as Open, while a status that is given is stored as it is.
TEST_F(NodesTest, TaskStatusOnCreate)
{
    const KelvoNode task = store.remember(std::nullopt, std::nullopt, NodeKind::Task, "Ship", "",
                                          Reliability::Inferred, std::nullopt, "kelvo-ai");
    EXPECT_EQ(task.taskStatus, TaskStatus::Open);
    const KelvoNode started = store.remember(std::nullopt, std::nullopt, NodeKind::Task, "Start", "",
                                             Reliability::Inferred, TaskStatus::InProgress, "kelvo-ai");
    EXPECT_EQ(started.taskStatus, TaskStatus::InProgress);
}

// A contains link starts at a project, so a memory without one gets no link, and no activity is
// logged for it. It must still have its search row, which the last check proves.
TEST_F(NodesTest, GlobalMemoryHasNoLinkNoActivity)
{
    const KelvoNode global = remember(std::nullopt, "Global");
    EXPECT_EQ(global.projectId, std::nullopt);
    EXPECT_EQ(store.edgeCount(), 0);
    EXPECT_TRUE(activityLines().isEmpty());
    EXPECT_EQ(titlesOf(store.search("global", std::nullopt, 10)), QStringList {"Global"});
}

// The title holds only white space, so nothing is left of it after trimming. The write must be
// refused before any row is stored, even though the project and the body are valid.
TEST_F(NodesTest, BlankTitleWritesNothing)
{
    const QString shop = project("Shop");
    try {
        store.remember(std::nullopt, shop, NodeKind::Note, " \n \t", "body", Reliability::Verified,
                       std::nullopt, "kelvo-ai");
        // Reached only if no error was thrown. ADD_FAILURE records the failure and goes on, so the
        // checks after the block still run.
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error, KelvoStoreError::invalid("A memory needs a title."));
    }
    EXPECT_TRUE(store.nodes(std::nullopt, everyMemory).isEmpty());
    // The one line is the creation of the project itself.
    EXPECT_EQ(activityLines().size(), 1);
}

// One memory is written three times, at 100, 200 and 300. Each later write must first save the
// state it replaces, so three writes leave two versions and the current row.
TEST_F(NodesTest, UpdateKeepsTheReplacedStateAsAVersion)
{
    clockSeconds = 50;
    const QString shop = project("Shop");
    const QString other = project("Other");
    clockSeconds = 100;
    const KelvoNode created = store.remember(std::nullopt, shop, NodeKind::Task, "v1", "body 1",
                                             Reliability::Inferred, TaskStatus::InProgress, "claude");
    // Archived at the same clock value as the creation, so the stored time stays 100. The next
    // update is then seen to bring the memory back out of the archive.
    store.setArchived(created.id, true);
    clockSeconds = 200;
    // The update names another project and leaves the status out. Both stored values must survive:
    // the project is fixed at creation as far as remember() goes, and a null status means keep.
    // The kind does change, and the status stays on what is now a Note.
    const KelvoNode second = store.remember(created.id, other, NodeKind::Note, "v2", "body 2",
                                            Reliability::Verified, std::nullopt, "kelvo-ai");
    EXPECT_EQ(second.projectId, shop) << "a memory never changes project";
    EXPECT_EQ(second.taskStatus, TaskStatus::InProgress) << "no status given keeps the stored one";
    EXPECT_FALSE(second.archived);
    EXPECT_EQ(second.createdAt, at(100));
    EXPECT_EQ(second.updatedAt, at(200));
    EXPECT_EQ(second.kind, NodeKind::Note);

    clockSeconds = 300;
    // An update that changes nothing still keeps a version.
    store.remember(created.id, std::nullopt, NodeKind::Note, "v2", "body 2", Reliability::Verified,
                   std::nullopt, "kelvo-ai");

    // Versions come newest first. Each carries the time and source of the state that was replaced,
    // not of the write that replaced it: the update at 300 saves "v2" with 200 and "kelvo-ai", the
    // update at 200 saves "v1" with 100 and "claude".
    const QList<KelvoNodeVersion> versions = store.versions(created.id);
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(store.versionCount(created.id), 2);
    EXPECT_EQ(versions[0], (KelvoNodeVersion {created.id, "v2", "body 2", Reliability::Verified, at(200), "kelvo-ai"}));
    EXPECT_EQ(versions[1], (KelvoNodeVersion {created.id, "v1", "body 1", Reliability::Inferred, at(100), "claude"}));
    EXPECT_EQ(store.edges(std::nullopt).size(), 1) << "no second contains link";
    // mid(1) skips the line for the project's creation. The archiving in between has left no line.
    EXPECT_EQ(activityLines(shop).mid(1),
              (QStringList {"memory_added | Task: v1", "memory_updated | Note: v2", "memory_updated | Note: v2"}));
    // The project named in the update but not used has only its own creation line.
    EXPECT_TRUE(activityLines(other).size() == 1);
    expectSearchRowsMatchMemories();
}

// An id that is given but not stored is no error: the memory is created under exactly that text,
// capitals included, where a made id is lower case.
TEST_F(NodesTest, UnknownIdCreatesAMemoryWithThatId)
{
    const QString shop = project("Shop");
    // A search row left behind under that id by someone else is replaced, not doubled.
    RawDatabase(path).exec("INSERT INTO nodes_fts VALUES ('Custom-ID', 'stale', 'stale')");
    const KelvoNode n = store.remember("Custom-ID", shop, NodeKind::Issue, "Crash", "", Reliability::Outdated,
                                       std::nullopt, "kelvo-ai");
    EXPECT_EQ(n.id, "Custom-ID");
    // Nothing was replaced, so there is no version. The log line still says memory_updated,
    // because an id was given.
    EXPECT_TRUE(store.versions("Custom-ID").isEmpty());
    EXPECT_EQ(store.versionCount("Custom-ID"), 0);
    EXPECT_EQ(activityLines(shop).last(), "memory_updated | Known Issue: Crash");
    expectSearchRowsMatchMemories();
}

TEST_F(NodesTest, FailedWriteLeavesNothingBehind)
{
    // A project id that names no project breaks the foreign key: the whole write rolls back.
    try {
        // No project has been created in this test, so the tables start empty, and any row counted
        // below would be left over from this failed write.
        remember("no-such-project", "Orphan");
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error, KelvoStoreError::sqlite("FOREIGN KEY constraint failed"));
    }
    // The tables are counted with plain SQL, so a row that the store's own queries would filter
    // out or fail to join is found too.
    RawDatabase raw(path);
    for (const char *table : {"nodes", "nodes_fts", "edges", "activity"})
        EXPECT_EQ(raw.integer(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
}

// remember() must not commit by itself when the caller already has a transaction open. If it did,
// "first" would be stored for good before the throw, and the outer rollback could no longer take
// it back.
TEST_F(NodesTest, RememberJoinsTheCallersTransaction)
{
    const QString shop = project("Shop");
    const auto failing = [&] {
        store.transaction([&] {
            remember(std::nullopt, "first");
            remember(shop, "second");
            throw KelvoStoreError::invalid("changed my mind");
        });
    };
    EXPECT_THROW(failing(), KelvoStoreError);
    EXPECT_TRUE(store.nodes(std::nullopt, everyMemory).isEmpty());
    // The rollback has to take the search rows with it, or they would point at memories that do
    // not exist.
    expectSearchRowsMatchMemories();
}

TEST_F(NodesTest, SearchRowsFollowEveryMemoryOperation)
{
    const QString shop = project("Shop");
    const QString gone = project("Gone");
    // Each memory has its part: alpha is edited, archived and restored, beta is only repaired,
    // gamma goes with its project and delta is deleted directly.
    const KelvoNode a = remember(shop, "alpha", "first body");
    const KelvoNode b = remember(shop, "beta");
    remember(gone, "gamma");
    const KelvoNode d = remember(std::nullopt, "delta");

    // A search row lost or doubled by an earlier program is mended by the next write.
    RawDatabase(path).exec(QStringLiteral("DELETE FROM nodes_fts WHERE node_id = '%1';"
                                          "INSERT INTO nodes_fts VALUES ('%2', 'beta', ''), ('%2', 'beta', '')")
                               .arg(a.id, b.id));
    // The order matters. The update comes first because it touches both damaged memories, so the
    // rows match from the first check on. It also leaves the version "alpha" that the restore step
    // reads; archiving and unarchiving add no version, so that one is still the first.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"update", [&] {
             store.remember(a.id, std::nullopt, NodeKind::Note, "alpha 2", "new", Reliability::Verified, std::nullopt, "x");
             store.remember(b.id, std::nullopt, NodeKind::Note, "beta 2", "", Reliability::Verified, std::nullopt, "x");
         }},
        {"archive", [&] { store.setArchived(a.id, true); }},
        {"unarchive", [&] { store.setArchived(a.id, false); }},
        {"restore", [&] { store.restoreVersion(store.versions(a.id).first()); }},
        {"task status", [&] { store.setTaskStatus(remember(shop, "task", "", NodeKind::Task).id, TaskStatus::Done, "x"); }},
        {"delete", [&] { store.deleteNode(d.id); }},
        {"project delete", [&] { store.deleteProject(gone); }},
        {"create", [&] { remember(shop, "epsilon"); }},
    };
    // The rows are compared after every step, and the step's name is put into the trace, so a
    // mismatch is reported at the operation that caused it and not hidden by a later one that
    // mends it.
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        expectSearchRowsMatchMemories();
    }
    // The title is "alpha" again rather than "alpha 2", since the restore came after the update.
    // The deleted memories must not be found by their old words.
    EXPECT_EQ(titlesOf(store.search("alpha", std::nullopt, 10)), QStringList {"alpha"});
    EXPECT_EQ(store.search("delta", std::nullopt, 10).size(), 0);
    EXPECT_EQ(store.search("gamma", std::nullopt, 10).size(), 0);
}

// Restoring is itself an update: "new" is saved as a version before "old" is put back, so there
// are two versions afterwards and the restore can be undone. A version holds no task status, so
// InProgress comes from the current row, and the source becomes "kelvo-ai", not the version's
// "claude".
TEST_F(NodesTest, RestoreVersionPutsTheOldTextBackAndKeepsTheCurrentOne)
{
    const QString shop = project("Shop");
    const KelvoNode n = store.remember(std::nullopt, shop, NodeKind::Task, "old", "old body",
                                       Reliability::Outdated, TaskStatus::InProgress, "claude");
    store.remember(n.id, std::nullopt, NodeKind::Task, "new", "new body", Reliability::Verified,
                   std::nullopt, "claude");
    const KelvoNode restored = store.restoreVersion(store.versions(n.id).first());
    EXPECT_EQ(restored.title, "old");
    EXPECT_EQ(restored.body, "old body");
    EXPECT_EQ(restored.reliability, Reliability::Outdated);
    EXPECT_EQ(restored.taskStatus, TaskStatus::InProgress);
    EXPECT_EQ(restored.source, "kelvo-ai");
    const QList<KelvoNodeVersion> versions = store.versions(n.id);
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions.first().title, "new");

    // This copy outlives the memory and its history. Restoring from it must fail, unlike
    // remember(), which would create a memory under an unknown id.
    const KelvoNodeVersion orphan = versions.first();
    store.deleteNode(n.id);
    try {
        store.restoreVersion(orphan);
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.description(), "Memory not found.");
    }
}

// A history read a page at a time: newest first, each page after the last version of the one
// before, a version written meanwhile not shifting the next page; titles and bodies cut.
TEST_F(NodesTest, VersionExcerptsComeAPageAtATimeAndRestoreReadsTheWholeVersion)
{
    // Each body is 50 letters and then its number, so the number is lost in a 10-character excerpt
    // and shows only when the whole text is read.
    const KelvoNode n = store.remember(std::nullopt, std::nullopt, NodeKind::Note, "t0", QString(50, 'a') + "0",
                                       Reliability::Inferred, std::nullopt, "claude");
    // After the loop "t5" is the current text and "t0" to "t4" are the versions, which is why the
    // first page of two holds "t4" and "t3".
    for (int i = 1; i <= 5; ++i)
        store.remember(n.id, std::nullopt, NodeKind::Note, "t" + QString::number(i), QString(50, 'a') + QString::number(i),
                       Reliability::Inferred, std::nullopt, "claude");
    store.remember(std::nullopt, std::nullopt, NodeKind::Note, "other", "", Reliability::Inferred, std::nullopt, "claude");

    const auto titles = [](const QList<KelvoVersionExcerpt> &page) {
        QStringList list;
        for (const KelvoVersionExcerpt &entry : page)
            list.append(entry.version.title);
        return list;
    };
    const QList<KelvoVersionExcerpt> first = store.versionExcerpts(n.id, {.limit = 2, .excerptLength = 10});
    EXPECT_EQ(titles(first), (QStringList {"t4", "t3"}));
    EXPECT_EQ(first.first().version.body, QString(10, 'a'));
    EXPECT_EQ(first.first().version.nodeId, n.id);

    // This write turns "t5" into a version at the head of the list. Skipping two rows would now
    // give "t3" a second time. Asking for what lies before the id of "t3" goes on with "t2",
    // wherever the head is.
    store.remember(n.id, std::nullopt, NodeKind::Note, "t6", "", Reliability::Inferred, std::nullopt, "claude");
    const QList<KelvoVersionExcerpt> next =
        store.versionExcerpts(n.id, {.before = first.last().id, .limit = 10, .excerptLength = 10});
    EXPECT_EQ(titles(next), (QStringList {"t2", "t1", "t0"}));

    const KelvoNode restored = store.restoreVersion(next.first().id);
    EXPECT_EQ(restored.title, "t2");
    EXPECT_EQ(restored.body, QString(50, 'a') + "2") << "restored whole, not as excerpted";
    // Seven versions: "t0" to "t5" from the six updates, and "t6", saved when "t2" was restored.
    EXPECT_EQ(store.versionCount(n.id), 7);

    store.deleteNode(n.id);
    try {
        // The excerpt's id was valid when it was read, but deleting the memory took its versions
        // away.
        store.restoreVersion(next.last().id);
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.description(), "Memory not found.");
    }
}

// A link is known by its two ends and its kind together, so "blocks" between the same ends is a
// second link. Adding the same one again changes nothing: the creation time stays 1 and does not
// become 2. The ends need not be stored memories.
TEST_F(NodesTest, AddEdgeOnce)
{
    clockSeconds = 1;
    store.addEdge("a", "b", "relates");
    clockSeconds = 2;
    store.addEdge("a", "b", "relates");
    store.addEdge("a", "b", "blocks");
    EXPECT_EQ(store.edgeCount(), 2);
    EXPECT_EQ(RawDatabase(path).column("SELECT created_at FROM edges WHERE kind = 'relates'"),
              QStringList {"1.0"});
}

TEST_F(NodesTest, SetTaskStatusWritesStatusAndActivity)
{
    const QString shop = project("Shop");
    const KelvoNode task = remember(shop, "Ship it", "", NodeKind::Task);
    const KelvoNode global = remember(std::nullopt, "Global task", "", NodeKind::Task);
    clockSeconds = 5000;
    // Done is set twice on purpose: a repeated status is not filtered out and logs its line again.
    // The last status is Open, which shows that a finished task can be reopened.
    for (const TaskStatus status : {TaskStatus::InProgress, TaskStatus::Done, TaskStatus::Done, TaskStatus::Open})
        store.setTaskStatus(task.id, status, "claude-code");
    store.setTaskStatus(global.id, TaskStatus::Done, "claude-code");

    const KelvoNode stored = *store.node(task.id);
    EXPECT_EQ(stored.taskStatus, TaskStatus::Open);
    EXPECT_EQ(stored.source, "claude-code");
    EXPECT_EQ(stored.updatedAt, at(5000));
    // A change of status updates the source and the time of the memory but saves no version.
    EXPECT_TRUE(store.versions(task.id).isEmpty());
    EXPECT_EQ(store.requireProject(shop).lastActivityAt, at(5000));
    // mid(2) skips the creation of the project and of its task. The global task's change is not
    // among the lines, since it has no project to log under.
    EXPECT_EQ(activityLines().mid(2), (QStringList {
                                          "task_in_progress | Task “Ship it” → in progress",
                                          "task_done | Task “Ship it” → done",
                                          "task_done | Task “Ship it” → done",
                                          "task_open | Task “Ship it” → open",
                                      }));
    EXPECT_EQ(store.node(global.id)->taskStatus, TaskStatus::Done);
}

// A memory that exists but is not a task gets the same error as an id that does not exist, and
// neither is written to.
TEST_F(NodesTest, SetTaskStatusOnlyForTasks)
{
    const KelvoNode note = remember(project("Shop"), "A note");
    for (const QString &id : {note.id, QStringLiteral("missing")}) {
        try {
            store.setTaskStatus(id, TaskStatus::Done, "x");
            ADD_FAILURE() << "no error for " << id.toStdString();
        } catch (const KelvoStoreError &error) {
            EXPECT_EQ(error.description(), "Task " + id + " not found.");
        }
    }
    EXPECT_EQ(store.node(note.id)->taskStatus, std::nullopt);
    // The two lines are the creation of the project and of the note; the refused calls added none.
    EXPECT_EQ(activityLines().size(), 2);
}

TEST_F(NodesTest, ArchiveAndDelete)
{
    const QString shop = project("Shop");
    const KelvoNode a = remember(shop, "keep me");
    const KelvoNode b = remember(shop, "delete me");
    // The edit gives the memory a version, so the delete has history to remove.
    store.remember(b.id, std::nullopt, NodeKind::Note, "delete me too", "", Reliability::Verified,
                   std::nullopt, "kelvo-ai");
    // One link in each direction, because deleting must clear those that start at the memory as
    // well as those that end at it.
    store.addEdge(a.id, b.id, "relates");
    store.addEdge(b.id, a.id, "relates");
    const qsizetype activityBefore = activityLines().size();

    clockSeconds = 3000;
    store.setArchived(a.id, true);
    // Archiving or deleting an unknown id is silently accepted, unlike setTaskStatus(), which
    // throws.
    store.setArchived("missing", true);
    EXPECT_TRUE(store.node(a.id)->archived);
    EXPECT_EQ(store.node(a.id)->updatedAt, at(3000));
    // An archived memory leaves the search results and comes back when it is unarchived, while its
    // search row stays in place all along.
    EXPECT_TRUE(store.search("keep", shop, 10).isEmpty());
    store.setArchived(a.id, false);
    EXPECT_EQ(titlesOf(store.search("keep", shop, 10)), QStringList {"keep me"});

    store.deleteNode(b.id);
    store.deleteNode("missing");
    EXPECT_EQ(store.node(b.id), std::nullopt);
    EXPECT_TRUE(store.versions(b.id).isEmpty());
    // The whole table is empty, since the other memory was archived and unarchived but never
    // edited.
    EXPECT_EQ(RawDatabase(path).integer("SELECT COUNT(*) FROM node_versions"), 0);
    EXPECT_EQ(store.edges(std::nullopt), (QList<KelvoEdge> {{shop, a.id, "contains"}}));
    EXPECT_EQ(activityLines().size(), activityBefore) << "archiving and deleting log nothing";
    expectSearchRowsMatchMemories();
}

// Moving has its own method because remember() ignores the project of a memory that already
// exists. Both a move to another project and one to no project are run from the same start.
TEST_F(StoreFixture, MovingAMemoryMovesItsContainsLinkAndTouchesBothProjects)
{
    const QString shop = project("Shop");
    const QString blog = project("Blog");
    const struct
    {
        const char *name;
        std::optional<QString> to;
    } cases[] = {{"to another project", blog}, {"to global", std::nullopt}};
    for (const auto &c : cases) {
        // The memory is made at 2000 and moved at 3000, so an activity time of 3000 can only come
        // from the move.
        clockSeconds = 2000;
        const KelvoNode memory = remember(shop, QStringLiteral("Cart %1").arg(QLatin1String(c.name)),
                                          QStringLiteral("basket"));
        clockSeconds = 3000;

        const KelvoNode moved = store.moveNode(memory.id, c.to);

        EXPECT_EQ(moved.projectId, c.to) << c.name;
        EXPECT_EQ(store.node(memory.id)->projectId, c.to) << c.name;
        const QList<KelvoEdge> links = store.edges(std::nullopt);
        EXPECT_FALSE(links.contains(KelvoEdge {shop, memory.id, "contains"})) << c.name;
        // One check for both cases: the link from the new project must exist after a move to it,
        // and must not after a move to global.
        EXPECT_EQ(links.contains(KelvoEdge {blog, memory.id, "contains"}), c.to.has_value()) << c.name;
        // Moving changes neither title nor body, and no version is saved for it.
        EXPECT_TRUE(store.versions(memory.id).isEmpty()) << c.name;
        EXPECT_EQ(store.requireProject(shop).lastActivityAt, at(3000)) << c.name;
        // Only a move to a project has a second project to look at; reading the empty optional
        // would be undefined.
        if (c.to) {
            EXPECT_EQ(store.requireProject(*c.to).lastActivityAt, at(3000)) << c.name;
        }
        EXPECT_TRUE(titlesOf(store.search(QStringLiteral("basket"), shop, 10)).isEmpty()) << c.name;
        if (c.to) {
            EXPECT_EQ(titlesOf(store.search(QStringLiteral("basket"), c.to, 10)).size(), 1) << c.name;
        }
        store.deleteNode(memory.id);
    }
}

TEST_F(StoreFixture, MovingToAMissingProjectChangesNothing)
{
    const QString shop = project("Shop");
    const KelvoNode memory = remember(shop, QStringLiteral("Cart"));
    RawDatabase raw(path);
    // A snapshot of memories, links and activity times. Joining text with NULL gives NULL in SQL,
    // so a missing activity time is replaced by an empty string to keep the project's id visible.
    const QStringList before = raw.column("SELECT id || project_id FROM nodes")
        + raw.column("SELECT from_id || to_id || kind FROM edges")
        + raw.column("SELECT id || IFNULL(last_activity_at, '') FROM projects");
    // The clock moves on, so a project touched by a refused move would show a different time.
    clockSeconds = 5000;

    // First a missing target, then a missing memory with a valid target. Either must throw before
    // anything is kept.
    EXPECT_THROW(store.moveNode(memory.id, QStringLiteral("gone")), KelvoStoreError);
    EXPECT_THROW(store.moveNode(QStringLiteral("no-memory"), shop), KelvoStoreError);

    EXPECT_EQ(raw.column("SELECT id || project_id FROM nodes") + raw.column("SELECT from_id || to_id || kind FROM edges")
                  + raw.column("SELECT id || IFNULL(last_activity_at, '') FROM projects"),
              before);
}
