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
    whenFinished(&hub, hub.reader()->read([](const KelvoStore &) { return 0; }), [&](QFuture<int>) { back = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return back; }));
}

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
    hub.refreshCounts();
    EXPECT_EQ(hub.counts(), KelvoStore::Counts {});
    EXPECT_EQ(changed.count(), 0);
}

TEST(KelvoHub, AMemoryOfANewerVersionIsNotOpenedAndTheReasonSaysSo)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    RawDatabase(path).exec("CREATE TABLE nodes (id TEXT); PRAGMA user_version = 4");
    KelvoHub hub(path, noServer());
    EXPECT_EQ(hub.store(), nullptr);
    ASSERT_TRUE(hub.openError().has_value());
    EXPECT_TRUE(hub.openError()->contains("newer version of Kelvo AI")) << hub.openError()->toStdString();
    EXPECT_FALSE(hub.isOpening());
}

// Another program held the database locked at start: the hub keeps trying off the window's
// thread and opens the memory once the lock is gone.
TEST(KelvoHub, AMemoryLockedAtStartOpensOnceTheLockIsGone)
{
    TestHome t;
    const QString path = t.path() + "/kelvo.sqlite";
    {
        KelvoStore store(path);
        store.setupProject("Shop", std::nullopt, {});
    }
    auto holder = std::make_unique<RawDatabase>(path);
    holder->exec("PRAGMA locking_mode = EXCLUSIVE");
    holder->exec("BEGIN EXCLUSIVE");

    KelvoHub hub(path, noServer(), std::chrono::milliseconds(10));
    EXPECT_EQ(hub.store(), nullptr);
    EXPECT_TRUE(hub.isOpening());
    ASSERT_TRUE(hub.openError().has_value());
    EXPECT_TRUE(hub.openError()->contains("locked")) << hub.openError()->toStdString();

    QSignalSpy opened(&hub, &KelvoHub::storeChanged);
    QSignalSpy counted(&hub, &KelvoHub::countsChanged);
    holder.reset();
    ASSERT_TRUE(opened.wait(20000));
    ASSERT_NE(hub.store(), nullptr);
    EXPECT_EQ(hub.openError(), std::nullopt);
    EXPECT_FALSE(hub.isOpening());
    ASSERT_TRUE(counted.wait());
    EXPECT_EQ(hub.counts().projects, 1);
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
    for (int i = 0; i < 5; ++i)
        memories << store.remember(std::nullopt, projects.at(i % 3), NodeKind::Note, QString("m%1").arg(i), {},
                                   Reliability::Verified, std::nullopt, "kelvo-ai");
    store.setArchived(memories.at(0).id, true);
    store.setArchived(memories.at(3).id, true);
    RawDatabase raw(path);
    for (int i = 0; i < 4; ++i)
        raw.exec(QString("INSERT INTO sessions (id, project_id, client, started_at) VALUES ('s%1', '%2', 'c', 1)")
                     .arg(i)
                     .arg(projects.at(0)));

    recount(hub);
    EXPECT_EQ(hub.counts(), (KelvoStore::Counts {3, 3, 4}));
    EXPECT_EQ(changed.count(), 1);
    recount(hub);
    EXPECT_EQ(changed.count(), 1) << "the same numbers again are no change";

    raw.exec("DROP TABLE sessions");  // a count that fails gives zeros, unreported
    recount(hub);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.checkingConnection().isEmpty(); }, 20000));

    const QList<Target> targets = KelvoHub::targets(manager);
    EXPECT_EQ(targets, KelvoHub::targets({home, work}, manager.store()));
    ASSERT_EQ(targets.size(), 4);
    EXPECT_EQ(targets.at(2).id, "desktop-" + home.idString());
    EXPECT_EQ(targets.at(3).id, "code-" + work.idString());

    KelvoHub hub(t.path() + "/kelvo.sqlite", noServer());
    HubTest::await(hub.refreshStates(manager));
    EXPECT_EQ(hub.states().keys(), QStringList({"code-" + work.idString(), "code-default",
                                                "desktop-" + home.idString(), "desktop-main"}));
}
