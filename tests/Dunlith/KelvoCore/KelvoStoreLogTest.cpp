// Sessions, activity, saved prompts and statistics.
#include "StoreFixture.h"

using LogTest = StoreFixture;

TEST_F(LogTest, SessionsAndActivityOrderAndFilter)
{
    const QString shop = project("Shop");
    const QString other = project("Other");
    RawDatabase(path).exec(QStringLiteral(
        "INSERT INTO sessions (id, project_id, client, started_at) VALUES "
        "('s1', '%1', 'a', 10), ('s2', '%1', 'b', 30), ('s3', '%2', 'c', 20)").arg(shop, other));
    QStringList ids;
    for (const KelvoSession &s : store.sessions(std::nullopt, -1))
        ids << s.id;
    EXPECT_EQ(ids, (QStringList {"s2", "s3", "s1"}));
    EXPECT_EQ(store.sessions(shop, 1).value(0).id, "s2");
    EXPECT_TRUE(store.sessions("unknown", 10).isEmpty());

    clockSeconds = 5000;
    store.logActivity(shop, "s1", "first", "same instant, written first");
    store.logActivity(std::nullopt, std::nullopt, "second", "same instant, written second");
    const QList<KelvoActivity> rows = store.activity(std::nullopt, 2);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].kind, "second");
    EXPECT_EQ(rows[0].projectId, std::nullopt);
    EXPECT_EQ(rows[1].kind, "first");
    EXPECT_EQ(rows[1].sessionId, "s1");
    EXPECT_EQ(store.activity(std::nullopt, -1).size(), 4);
    EXPECT_EQ(store.activity(shop, -1).size(), 2);
    EXPECT_TRUE(store.activity("unknown", 10).isEmpty());
}

TEST_F(LogTest, SavedPrompts)
{
    const QString shop = project("Shop");
    clockSeconds = 100.5;
    const SavedPrompt first = store.savePrompt({.projectId = shop, .request = "r1", .mode = "plan",
                                                .target = "claude-code", .prompt = "p1",
                                                .result = "{\"a\":1}", .engine = "local"});
    clockSeconds = 200;
    const SavedPrompt second = store.savePrompt({.request = "r2", .mode = "motion", .target = "t",
                                                 .prompt = "p2", .result = "{}", .engine = "claude"});
    EXPECT_EQ(first.id.size(), 36);
    EXPECT_EQ(first.id, first.id.toLower());
    EXPECT_EQ(first.createdAt, at(100.5));
    EXPECT_EQ(store.savedPrompts(std::nullopt, 10), (QList<SavedPrompt> {second, first}));
    EXPECT_EQ(store.savedPrompts(shop, 10), QList<SavedPrompt> {first});
    EXPECT_EQ(store.savedPrompts(std::nullopt, 1), QList<SavedPrompt> {second});

    store.deletePrompt("unknown");
    store.deletePrompt(second.id);
    EXPECT_EQ(store.savedPrompts(std::nullopt, -1), QList<SavedPrompt> {first});

    EXPECT_THROW(store.savePrompt({.projectId = "no-such-project", .request = "r", .mode = "m",
                                   .target = "t", .prompt = "p", .result = "{}", .engine = "e"}),
                 KelvoStoreError);
}

TEST_F(LogTest, CountsAndEdgeCount)
{
    const QString shop = project("Shop");
    const QString old = project("Old");
    store.updateProject(old, std::nullopt, std::nullopt, "archived");
    const KelvoNode a = remember(shop, "a");
    remember(std::nullopt, "b");
    RawDatabase(path).exec(QStringLiteral("INSERT INTO sessions (id, project_id, client, started_at) "
                                          "VALUES ('s', '%1', 'c', 1)").arg(shop));
    EXPECT_EQ(store.counts(), (KelvoStore::Counts {2, 2, 1}));
    store.setArchived(a.id, true);
    EXPECT_EQ(store.counts(), (KelvoStore::Counts {2, 1, 1}));
    EXPECT_EQ(store.edgeCount(), 1);
}

TEST_F(LogTest, ProjectStats)
{
    const QString busy = project("Busy");
    const QString sessionsOnly = project("Sessions only");
    project("Idle");
    remember(busy, "note");
    remember(busy, "task open", "", NodeKind::Task);
    store.setTaskStatus(remember(busy, "task done", "", NodeKind::Task).id, TaskStatus::Done, "x");
    store.setArchived(remember(busy, "archived task", "", NodeKind::Task).id, true);
    store.setArchived(remember(sessionsOnly, "archived", "").id, true);
    remember(std::nullopt, "global");
    RawDatabase(path).exec(QStringLiteral(
        "INSERT INTO sessions (id, project_id, client, started_at) VALUES "
        "('s1', '%1', 'early', 1), ('s2', '%1', 'latest', 9)").arg(sessionsOnly));

    const QHash<QString, KelvoStore::ProjectStats> stats = store.projectStats();
    EXPECT_EQ(stats.size(), 2);
    EXPECT_EQ(stats.value(busy), (KelvoStore::ProjectStats {3, 2, 1, std::nullopt}));
    EXPECT_EQ(stats.value(sessionsOnly), (KelvoStore::ProjectStats {0, 0, 0, "latest"}));
}
