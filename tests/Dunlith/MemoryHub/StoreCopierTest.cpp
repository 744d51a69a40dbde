/*
 * Exercises copying a whole memory file, first through StoreCopier alone and then through the
 * hub's restore. Each test works in its own test home, starts a copy that returns a QFuture, and
 * waits for it with a helper that keeps the event loop running, so signals can still be delivered
 * meanwhile. What happened is then judged by project names, read from the live store and from the
 * safety file, which must hold the memory as it was just before the restore.
 */
#include "HubTestSupport.h"
#include "MemoryHub/KelvoHub.h"
#include "RawDatabase/RawDatabase.h"
#include "MemoryHub/StoreCopier.h"
#include "MemoryHub/StoreReader.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <gmock/gmock.h>

using KelvoTest::TestHome;

namespace {

// A locator that reports no executable, so the hub under test has none to start.
KelvoHub::ExecutableLocator noServer()
{
    return [] { return std::nullopt; };
}

// qWaitFor processes events while it polls, so work that has to be delivered on this thread can
// still complete; a plain blocking wait could stall it. After 20 seconds it gives up and returns
// false, which fails the test instead of hanging it. A future that ended in an exception counts as
// finished too.
template <typename T>
bool finishes(const QFuture<T> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
}

QStringList projectNames(const KelvoStore &store)
{
    QStringList names;
    // Archived projects are listed as well, so a project that was merely archived cannot pass for
    // one that is gone.
    for (const KelvoProject &project : store.projects(Archived::included))
        names.append(project.name);
    return names;
}

// A memory file holding one project of that name.
QString memoryFile(const TestHome &t, const QString &name)
{
    const QString path = t.path() + "/" + name + ".sqlite";
    // For "Theirs" the project is created in Theirs-live.sqlite and reaches Theirs.sqlite only
    // through backup(), so the tests restore from a file made the way a real copy is.
    KelvoStore store(t.path() + "/" + name + "-live.sqlite");
    store.setupProject(name, std::nullopt, {});
    store.backup(path);
    return path;
}

} // namespace

// The copies run one after the other on a thread of their own, each with a connection of its
// own, and the copier says which one is under way.
TEST(StoreCopier, RunsTheCopiesInTurnAwayFromTheWindowsThread)
{
    TestHome t;
    StoreCopier copier(t.path() + "/kelvo.sqlite");
    QList<std::optional<StoreCopier::Kind>> shown;
    QObject::connect(&copier, &StoreCopier::currentChanged, [&] { shown.append(copier.current()); });
    // Shared ownership, because the copy runs on another thread and may still use the semaphore
    // after a failed assertion has left this function.
    auto gate = std::make_shared<QSemaphore>();
    QThread *window = QThread::currentThread();

    // Holds the first copy on the semaphore, so it is certainly unfinished while the checks before
    // the release look at the copier's state.
    const QFuture<bool> first = copier.run(StoreCopier::Kind::backup, [gate, window](KelvoStore &) {
        gate->acquire();
        return QThread::currentThread() != window;
    });
    const QFuture<QStringList> second = copier.run(StoreCopier::Kind::restore, [](KelvoStore &store) {
        store.setupProject("Atlas", std::nullopt, {});
        return projectNames(store);
    });
    EXPECT_EQ(copier.current(), StoreCopier::Kind::backup);
    EXPECT_FALSE(second.isFinished()) << "the second waits for the first";

    gate->release();
    ASSERT_TRUE(finishes(second));
    EXPECT_TRUE(first.result());
    EXPECT_EQ(second.result(), QStringList {"Atlas"});
    // The second future can finish before the copier has cleared its current kind, so the clearing
    // gets its own wait; without it the last entry might still be missing from the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !copier.current(); }, 20000));
    // Exactly three changes are expected: no empty value appears between two copies when the
    // second is already waiting.
    EXPECT_EQ(shown, (QList<std::optional<StoreCopier::Kind>> {StoreCopier::Kind::backup, StoreCopier::Kind::restore,
                                                               std::nullopt}));
}

TEST(StoreCopier, AMemoryThatCannotBeOpenedFailsTheCopy)
{
    TestHome t;
    ASSERT_TRUE(QDir().mkpath(t.path() + "/kelvo.sqlite")); // a folder where the file should be
    StoreCopier copier(t.path() + "/kelvo.sqlite");
    bool ran = false;
    QFuture<void> copy = copier.run(StoreCopier::Kind::backup, [&ran](KelvoStore &) { ran = true; });
    ASSERT_TRUE(finishes(copy));
    // The future carries the exception from the copier's thread and rethrows it here. The action
    // itself must not have run, since there was no store to give it.
    EXPECT_THROW(copy.waitForFinished(), KelvoStoreError);
    EXPECT_FALSE(ran);
}

// A restore goes through a connection of its own; the hub's connections stay open and read
// the restored memory, and the pages are told to read it again.
TEST(KelvoHubRestore, TheHubReadsTheRestoredMemoryAndTellsThePages)
{
    TestHome t;
    KelvoHub hub(t.path() + "/kelvo.sqlite", noServer());
    hub.store()->setupProject("Mine", std::nullopt, {});
    const QString theirs = memoryFile(t, "Theirs");
    QSignalSpy changed(&hub, &KelvoHub::storeChanged);
    QSignalSpy counted(&hub, &KelvoHub::countsChanged);

    // The first path receives the memory as it was, the second is the file to restore from.
    QFuture<void> restored = hub.restore(t.path() + "/safety.sqlite", theirs);
    ASSERT_TRUE(finishes(restored));
    restored.waitForFinished();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(projectNames(*hub.store()), QStringList {"Theirs"});
    // The signal may already have arrived while the restore was awaited; waiting unconditionally
    // would then time out on something already past.
    ASSERT_TRUE(counted.count() > 0 || counted.wait());
    EXPECT_EQ(hub.counts().projects, 1);
    const QFuture<QStringList> read = hub.reader()->read(&projectNames);
    ASSERT_TRUE(finishes(read));
    EXPECT_EQ(read.result(), QStringList {"Theirs"});
    EXPECT_EQ(projectNames(KelvoStore(t.path() + "/safety.sqlite")), QStringList {"Mine"});
}

// A save that waits for another program's lock when a restore is asked for goes into the
// memory the restore replaces, never into the restored one.
TEST(KelvoHubRestore, TheWritesAskedForBeforeARestoreAreNotInTheRestoredMemory)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    KelvoHub hub(path, noServer());
    hub.store()->setupProject("Mine", std::nullopt, {});
    const QString theirs = memoryFile(t, "Theirs");
    auto holder = std::make_unique<RawDatabase>(path);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the hub's save cannot go through until
    // the COMMIT below.
    holder->exec("BEGIN IMMEDIATE");
    holder->exec("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)");
    const QFuture<void> saved = hub.writeReporting("The project was not added.", [](KelvoStore &store) {
        store.setupProject("Saved before the restore", std::nullopt, {});
    });
    QFuture<void> restored = hub.restore(t.path() + "/safety.sqlite", theirs);
    holder->exec("COMMIT");
    holder.reset();

    ASSERT_TRUE(finishes(restored));
    restored.waitForFinished();
    // Checked without another wait: the restore may only finish after the save that was asked for
    // first.
    EXPECT_TRUE(saved.isFinished());
    EXPECT_EQ(projectNames(*hub.store()), QStringList {"Theirs"});
    EXPECT_THAT(projectNames(KelvoStore(t.path() + "/safety.sqlite")),
                ::testing::UnorderedElementsAre("Mine", "Saved before the restore"));
}

TEST(KelvoHubRestore, AFailedRestoreChangesNothingAndTellsNoOne)
{
    TestHome t;
    KelvoHub hub(t.path() + "/kelvo.sqlite", noServer());
    hub.store()->setupProject("Mine", std::nullopt, {});
    QSignalSpy changed(&hub, &KelvoHub::storeChanged);
    const QString text = t.writeFile("notes.txt", "not a memory");

    QFuture<void> restored = hub.restore(t.path() + "/safety.sqlite", text);
    ASSERT_TRUE(finishes(restored));
    // Caught by hand rather than with EXPECT_THROW, because the message shown to the user is
    // checked as well.
    try {
        restored.waitForFinished();
        ADD_FAILURE() << "the restore succeeded";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.description(), "This file isn't a Kelvo AI memory.");
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(projectNames(*hub.store()), QStringList {"Mine"});
}
