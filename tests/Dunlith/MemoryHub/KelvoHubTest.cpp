/*
 * Exercises a KelvoHub on a real SQLite file, from opening it to writes, counts and the list of
 * targets, while further connections play other programs that lock or change the same database.
 * Reads and writes run away from the test's thread and report back through its event loop, so the
 * tests wait on a spy or a condition before checking them. Tests that want a write to fail give
 * the hub short waits and keep the lock; those that want success let the lock go. A test that
 * needs an open store takes its lock after building the hub, because a hub built against an
 * exclusively locked file starts without a store.
 */
#include "HubTestSupport.h"
#include "Platform/Preferences.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/QueuedResult.h"
#include "Accounts/Profile.h"
#include "Accounts/ProfileManager.h"
#include "Accounts/ProfileStore.h"
#include "RawDatabase/RawDatabase.h"

#include <QSignalSpy>

using KelvoTest::TestHome;
using Target = KelvoHub::Target;

namespace {

// Stands for an app without its server program. The store, the counts and the list of targets
// don't need one, and a refresh of the states still gives an entry per target.
KelvoHub::ExecutableLocator noServer()
{
    return [] { return std::nullopt; };
}

// Counts again and waits until the count has landed: a read asked for after it comes back
// after it.
void recount(KelvoHub &hub)
{
    hub.refreshCounts();
    bool back = false;
    // The value read is of no interest, just its arrival. A timeout in the check below ends this
    // helper alone, and the calling test goes on.
    whenFinished(&hub, hub.reader()->read([](const KelvoStore &) { return 0; }), [&](QFuture<int>) { back = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return back; }));
}

// The id may be in either case, since QUuid parses both alike.
Profile account(const QString &name, AIProvider provider, const QString &id)
{
    Profile profile;
    profile.id = QUuid(id);
    profile.name = name;
    profile.provider = provider;
    profile.createdAt = QDateTime::currentDateTimeUtc();
    return profile;
}

} // namespace

TEST(KelvoHub, ADatabaseThatCannotBeOpenedLeavesTheErrorAndZeros)
{
    TestHome t;
    ASSERT_TRUE(QDir().mkpath(t.path() + "/kelvo.sqlite"));  // a folder where the file should be
    KelvoHub hub(t.path() + "/kelvo.sqlite", noServer());
    EXPECT_EQ(hub.store(), nullptr);
    ASSERT_TRUE(hub.openError().has_value());
    EXPECT_TRUE(hub.openError()->startsWith("Memory database error: ")) << hub.openError()->toStdString();
    EXPECT_EQ(hub.counts(), KelvoStore::Counts {});
    QSignalSpy changed(&hub, &KelvoHub::countsChanged);
    // Without a store this is harmless: the counts stay at zero and no signal is sent.
    hub.refreshCounts();
    EXPECT_EQ(hub.counts(), KelvoStore::Counts {});
    EXPECT_EQ(changed.count(), 0);
}

TEST(KelvoHub, AMemoryOfANewerVersionIsNotOpenedAndTheReasonSaysSo)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    // The temporary connection closes at the end of this statement, so the hub meets a finished
    // file and no lock.
    RawDatabase(path).exec("CREATE TABLE nodes (id TEXT); PRAGMA user_version = 4");
    KelvoHub hub(path, noServer());
    EXPECT_EQ(hub.store(), nullptr);
    ASSERT_TRUE(hub.openError().has_value());
    EXPECT_TRUE(hub.openError()->contains("newer version of Kelvo AI")) << hub.openError()->toStdString();
    // Unlike a lock, a newer version will not pass with time, so the hub does not go on trying.
    EXPECT_FALSE(hub.isOpening());
}

// Another program held the database locked at start: the hub keeps trying off the window's
// thread and opens the memory once the lock is gone.
TEST(KelvoHub, AMemoryLockedAtStartOpensOnceTheLockIsGone)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    {
        // The inner block closes this store before the lock is taken. Its one project is what the
        // count at the end must find.
        KelvoStore store(path);
        store.setupProject("Shop", std::nullopt, {});
    }
    auto holder = std::make_unique<RawDatabase>(path);
    // In WAL mode BEGIN EXCLUSIVE by itself still lets other connections read; the exclusive
    // locking mode shuts them out too, so that even opening fails.
    holder->exec("PRAGMA locking_mode = EXCLUSIVE");
    holder->exec("BEGIN EXCLUSIVE");

    // The constructor makes its first attempt on this thread, and the short limit keeps that
    // brief. What it leaves behind is a null store, a reason and isOpening().
    KelvoHub hub(path, noServer(), {.openAttempt = std::chrono::milliseconds(10)});
    EXPECT_EQ(hub.store(), nullptr);
    EXPECT_TRUE(hub.isOpening());
    ASSERT_TRUE(hub.openError().has_value());
    EXPECT_TRUE(hub.openError()->contains("locked")) << hub.openError()->toStdString();

    QSignalSpy opened(&hub, &KelvoHub::storeChanged);
    QSignalSpy counted(&hub, &KelvoHub::countsChanged);
    // Closing the connection rolls back its open transaction and frees the lock.
    holder.reset();
    ASSERT_TRUE(opened.wait(20000));
    ASSERT_NE(hub.store(), nullptr);
    EXPECT_EQ(hub.openError(), std::nullopt);
    EXPECT_FALSE(hub.isOpening());
    // Nobody asked for a count here: a late opening starts one itself, and its numbers arrive in a
    // signal after storeChanged.
    ASSERT_TRUE(counted.wait());
    EXPECT_EQ(hub.counts().projects, 1);
}

// While another program holds the memory's write lock, a write of the window waits for its
// turn on the writer's thread: the call returns at once, the window's reads go on, and the
// write is done once the lock is gone.
TEST(KelvoHub, AWriteWaitsForItsTurnAwayFromTheWindowAndIsDoneOnceTheLockGoes)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    KelvoHub hub(path, noServer());
    const QString shop = hub.store()->setupProject("Shop", std::nullopt, {}).project.id;
    auto holder = std::make_unique<RawDatabase>(path);
    // Takes the write lock at once but leaves readers alone, which lets the read below finish
    // while the write has to wait.
    holder->exec("BEGIN IMMEDIATE");
    holder->exec("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)");

    QSignalSpy written(&hub, &KelvoHub::written);
    // `shop` is captured by value because the work runs later, on another thread.
    const QFuture<void> logged = hub.writeReporting("The line was not written.", [shop](KelvoStore &store) {
        store.logActivity(shop, std::nullopt, "context_served", "ours");
    });
    QFuture<int> projects = hub.reader()->read([](const KelvoStore &store) { return int(store.projects(Archived::included).size()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return projects.isFinished(); }));
    EXPECT_EQ(projects.result(), 1);
    EXPECT_FALSE(logged.isFinished()) << "the lock is still held";
    EXPECT_EQ(written.count(), 0);

    QSignalSpy failed(&hub, &KelvoHub::writeFailed);
    holder->exec("COMMIT");
    ASSERT_TRUE(written.wait());
    EXPECT_TRUE(logged.isFinished());
    // The rows come newest first by their time, not by insertion. "theirs" went in after the
    // project was created, but with created_at 1 it sorts last.
    const QList<KelvoActivity> rows = hub.store()->activity(std::nullopt, -1);
    ASSERT_EQ(rows.size(), 3);  // the project's creation between the two
    EXPECT_EQ(rows.first().message, "ours");
    EXPECT_EQ(rows.last().message, "theirs");
    EXPECT_EQ(failed.count(), 0);
}

// A write that does not get its turn in time fails: its caller gets the reason. A view that is
// still there shows it; for a view gone meanwhile, or a write that no view shows, writeFailed()
// says what was not saved, wherever the user is by then.
TEST(KelvoHub, AWriteThatNeverGetsItsTurnIsSaidNotSaved)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    const std::chrono::milliseconds shortWait(100);
    // The lock is held for the whole wait, so with 100 ms for both limits each write runs out of
    // time soon.
    KelvoHub hub(path, noServer(), {.writes = {.attempt = shortWait, .turn = shortWait}});
    ASSERT_NE(hub.store(), nullptr);
    RawDatabase holder(path);
    holder.exec("BEGIN IMMEDIATE");
    holder.exec("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)");

    QSignalSpy failed(&hub, &KelvoHub::writeFailed);
    QSignalSpy failedAnywhere(&hub, &KelvoHub::anyWriteFailed);
    // Three owners for three failing writes: `view` lives on, `leftView` is destroyed before the
    // failure can be delivered, and the last write has none. writeFailed must therefore come twice
    // and anyWriteFailed three times.
    QObject view;
    auto leftView = std::make_unique<QObject>();
    QFuture<void> refused = hub.write({"The budget was not changed.", &view},
                                      [](KelvoStore &store) { store.setSetting("context_budget", "8000"); });
    hub.write({"The task was not added.", leftView.get()}, [](KelvoStore &store) {
        store.logActivity(std::nullopt, std::nullopt, "prompt_sent", "task");
    });
    leftView.reset();
    hub.writeReporting("The line was not written.", [](KelvoStore &store) {
        store.logActivity(std::nullopt, std::nullopt, "prompt_sent", "ours");
    });
    EXPECT_EQ(hub.pendingWrites(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub.pendingWrites() == 0; }, 30000));
    QStringList said;
    // Keeps the part before the database's own message, which leaves the sentence given with the
    // write.
    for (const QList<QVariant> &signal : failed)
        said.append(signal.first().toString().section(" Memory database error: ", 0, 0));
    EXPECT_EQ(said, (QStringList {"The task was not added.", "The line was not written."}))
        << "never the write whose view shows it";
    EXPECT_EQ(failedAnywhere.count(), 3);
    try {
        // Waiting on a failed future rethrows the exception stored in it, so reaching the next
        // line would mean the write went through.
        refused.waitForFinished();
        ADD_FAILURE() << "written while locked";
    } catch (const KelvoStoreError &error) {
        EXPECT_TRUE(error.isLocked()) << error.what();
    }
    holder.exec("ROLLBACK");
    EXPECT_EQ(hub.store()->setting("context_budget"), std::nullopt);
    // Empty because the holder's own line was rolled back too; a row here could come only from a
    // write reported as failed.
    EXPECT_TRUE(hub.store()->activity(std::nullopt, 5).isEmpty());
}

// A hub that goes (a quit that did not wait) while writes wait behind another program's lock:
// the write under way ends with its own wait, the later ones are not tried, and no future
// is left unfinished.
TEST(KelvoHub, AHubGoneWithWritesQueuedBehindALockTriesOnlyTheOneUnderWay)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    // The holder and the list of futures are declared outside the block so that both outlive the
    // hub: the lock is still held while it is destroyed.
    RawDatabase holder(path);
    QList<QFuture<void>> writes;
    {
        KelvoHub hub(path, noServer(), {.writes = {.attempt = std::chrono::milliseconds(100),
                                                   .turn = std::chrono::milliseconds(300)}});
        ASSERT_NE(hub.store(), nullptr);
        holder.exec("BEGIN IMMEDIATE");
        holder.exec("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)");
        for (int i = 0; i < 3; ++i) {
            // `i` is copied, as the loop has moved on by the time the work would run.
            writes.append(hub.writeReporting("The line was not written.", [i](KelvoStore &store) {
                store.logActivity(std::nullopt, std::nullopt, "prompt_sent", QString::number(i));
            }));
        }
    }
    for (QFuture<void> &write : writes) {
        // Checked without waiting: the hub's destructor must not return before the futures are
        // finished, and those never tried carry an error as well.
        EXPECT_TRUE(write.isFinished());
        EXPECT_THROW(write.waitForFinished(), KelvoStoreError);
    }
    // The lock is released and the holder's line saved before the file is opened again. A queued
    // write that had slipped through would make the count more than one.
    holder.exec("COMMIT");
    KelvoStore store(path);
    EXPECT_EQ(store.activity(std::nullopt, 5).size(), 1) << "only the other program's line";
}

TEST(KelvoHub, WithoutAMemoryAWriteFailsAtOnceWithWhy)
{
    TestHome t;
    ASSERT_TRUE(QDir().mkpath(t.path() + "/kelvo.sqlite"));  // a folder where the file should be
    KelvoHub hub(t.path() + "/kelvo.sqlite", noServer());
    QSignalSpy failed(&hub, &KelvoHub::writeFailed);
    // The work does nothing and could not fail by itself, so the error can come only from the lack
    // of a store.
    QFuture<void> write = hub.writeReporting("The line was not written.", [](KelvoStore &) {});
    // wait() counts signals sent after it begins, so this also shows that the failure is reported
    // through the event loop and not from inside the call.
    ASSERT_TRUE(failed.wait());
    EXPECT_EQ(failed.first().first().toString(), "The line was not written. " + *hub.openError());
    EXPECT_THROW(write.waitForFinished(), KelvoStoreError);
}

TEST(KelvoHub, CountsProjectsActiveMemoriesAndSessionsAndSignalsOnlyChanges)
{
    TestHome t;
    const QString path = t.path() + "/data/kelvo.sqlite";
    KelvoHub hub(path, noServer());
    ASSERT_NE(hub.store(), nullptr);
    EXPECT_EQ(hub.openError(), std::nullopt);
    EXPECT_EQ(hub.counts(), KelvoStore::Counts {});
    QSignalSpy changed(&hub, &KelvoHub::countsChanged);

    KelvoStore &store = *hub.store();
    QStringList projects;
    for (const QString name : {"Shop", "Blog", "Docs"})
        projects << store.setupProject(name, std::nullopt, {}).project.id;
    QList<KelvoNode> memories;
    // The index modulo 3 spreads the memories: m0 and m3 go to Shop, m1 and m4 to Blog, m2 to
    // Docs.
    for (int i = 0; i < 5; ++i)
        memories << store.remember(std::nullopt, projects.at(i % 3), NodeKind::Note, QString("m%1").arg(i), {},
                                   Reliability::Verified, std::nullopt, "kelvo-ai");
    // Archives both of Shop's memories. The project must still be counted although it has no
    // active memory left.
    store.setArchived(memories.at(0).id, true);
    store.setArchived(memories.at(3).id, true);
    RawDatabase raw(path);
    for (int i = 0; i < 4; ++i)
        raw.exec(QString("INSERT INTO sessions (id, project_id, client, started_at) VALUES ('s%1', '%2', 'c', 1)")
                     .arg(i)
                     .arg(projects.at(0)));

    recount(hub);
    // Three projects, 5 - 2 = 3 active memories and four sessions. The writes above went straight
    // to the store or the raw connection, so the single signal comes from the recount.
    EXPECT_EQ(hub.counts(), (KelvoStore::Counts {3, 3, 4}));
    EXPECT_EQ(changed.count(), 1);
    recount(hub);
    EXPECT_EQ(changed.count(), 1) << "the same numbers again are no change";

    raw.exec("DROP TABLE sessions");  // a count that fails gives zeros, unreported
    recount(hub);
    // One failing table empties the whole result: the projects and memories are still there, but
    // no partial numbers are shown.
    EXPECT_EQ(hub.counts(), KelvoStore::Counts {});
    EXPECT_EQ(changed.count(), 2);
}

TEST(KelvoHub, TargetsComeInAFixedOrderWithTheAccountsInTheirs)
{
    TestHome t;
    const ProfileStore store(t.path() + "/Dunlith");
    const QList<Target> fixed = KelvoHub::targets({}, store);
    ASSERT_EQ(fixed.size(), 2);
    EXPECT_EQ(fixed.at(0),
              (Target {"code-default", "Claude Code",
                       "Your default configuration (~/.claude), also used by Claude Desktop's Code tab", "terminal",
                       Target::Code {std::nullopt}, false}));
    EXPECT_EQ(fixed.at(1), (Target {"desktop-main", "Claude Desktop", "Your main Claude app · chat, and its Code tab",
                                    "macwindow", Target::Desktop {t.configHome() + "/Claude/claude_desktop_config.json"},
                                    true}));

    const QString a = "8F14E45F-CEEA-467F-A0E6-3B2C1D0E9A77";
    const QString b = "0B5A1C3D-1111-4222-8333-444455556666";
    // The first id is passed in lower case, yet the target's id and its folder below are expected
    // in upper case. An id thus gives the same target however it was written.
    const QList<Target> all = KelvoHub::targets(
        {account("Home", AIProvider::claudeDesktop, a.toLower()), account("Work", AIProvider::claudeCode, b)}, store);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.mid(0, 2), fixed);
    const QString root = t.path() + "/Dunlith/profiles/";
    EXPECT_EQ(all.at(2), (Target {"desktop-" + a, "Home", "Claude Desktop account · chat, and its Code tab", "macwindow",
                                  Target::Desktop {root + a + "/user-data/claude_desktop_config.json"}, true}));
    EXPECT_EQ(all.at(3), (Target {"code-" + b, "Work", "Claude Code account", "terminal",
                                  Target::Code {root + b + "/claude-code"}, false}));
}

TEST(KelvoHub, TheProfileManagersAccountsGiveTheTargets)
{
    TestHome t;
    ProfileManager manager(ProfileStore(t.path() + "/Dunlith"), nullptr, *Preferences::open());
    const Profile home = manager.add("Home", AIProvider::claudeDesktop, ProfileColor::blue, "star.fill").value();
    const Profile work = manager.add("Work", AIProvider::claudeCode, ProfileColor::green, "star.fill").value();
    // Lets the connection checks of the new accounts end, so that none is under way while the
    // targets are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.checkingConnection().isEmpty(); }, 20000));

    const QList<Target> targets = KelvoHub::targets(manager);
    // Both calls must agree, which also shows that the manager keeps its accounts in the order
    // they were added.
    EXPECT_EQ(targets, KelvoHub::targets({home, work}, manager.store()));
    ASSERT_EQ(targets.size(), 4);
    EXPECT_EQ(targets.at(2).id, "desktop-" + home.idString());
    EXPECT_EQ(targets.at(3).id, "code-" + work.idString());

    KelvoHub hub(t.path() + "/kelvo.sqlite", noServer());
    HubTest::await(hub.refreshStates(manager));
    // Keys come sorted, not in target order. The ids are random, but their digits and upper-case
    // letters sort before the lower-case "default" and "main", so this order holds for any id.
    EXPECT_EQ(hub.states().keys(), QStringList({"code-" + work.idString(), "code-default",
                                                "desktop-" + home.idString(), "desktop-main"}));
}
