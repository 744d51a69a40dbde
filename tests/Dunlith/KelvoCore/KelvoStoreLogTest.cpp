// Sessions, activity, saved prompts and statistics.
#include "StoreFixture.h"

#include "KelvoCore/ContextEstimate.h"

#include <QFile>

#include <limits>

#include <sqlite3.h>

using LogTest = StoreFixture;

TEST_F(LogTest, SessionsAndActivityOrderAndFilter)
{
    const QString shop = project("Shop");
    const QString other = project("Other");
    RawDatabase(path).exec(QStringLiteral(
        "INSERT INTO sessions (id, project_id, client, started_at) VALUES "
        "('s1', '%1', 'a', 10), ('s2', '%1', 'b', 30), ('s3', '%2', 'c', 20)").arg(shop, other));
    QStringList ids;
    // A limit of -1 means no limit. The rows went in with start times 10, 30, 20, so the order
    // expected below can only come from sorting by time.
    for (const KelvoSession &s : store.sessions(std::nullopt, -1))
        ids << s.id;
    EXPECT_EQ(ids, (QStringList {"s2", "s3", "s1"}));
    // value(0) gives an empty session when the list is empty, so a failure is reported as a wrong
    // id instead of a crash.
    EXPECT_EQ(store.sessions(shop, 1).value(0).id, "s2");
    EXPECT_TRUE(store.sessions("unknown", 10).isEmpty());

    // The clock stands still, so both entries carry 5000 and only the order of writing can put the
    // second one first.
    clockSeconds = 5000;
    store.logActivity(shop, "s1", "first", "same instant, written first");
    store.logActivity(std::nullopt, std::nullopt, "second", "same instant, written second");
    const QList<KelvoActivity> rows = store.activity(std::nullopt, 2);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].kind, "second");
    EXPECT_EQ(rows[0].projectId, std::nullopt);
    EXPECT_EQ(rows[1].kind, "first");
    EXPECT_EQ(rows[1].sessionId, "s1");
    // Two entries are logged above; the other two come from making the projects. One of those is
    // the shop's, which gives the shop 2 as well.
    EXPECT_EQ(store.activity(std::nullopt, -1).size(), 4);
    EXPECT_EQ(store.activity(shop, -1).size(), 2);
    EXPECT_TRUE(store.activity("unknown", 10).isEmpty());
}

TEST_F(LogTest, ActivityOfOneKindFromATimeOn)
{
    const QString shop = project("Shop");
    // Two kinds differ from the wanted one only by a suffix or by case: a prefix match, or a
    // comparison blind to case as LIKE is in SQLite, would let them in.
    const struct
    {
        double at;
        const char *kind;
        const char *message;
    } rows[] = {
        {100, "context_served", "before"},  {200, "context_served", "at the start"},
        {200, "context_served_x", "longer kind"}, {250, "Context_Served", "other case"},
        {300, "memory_added", "other kind"}, {400, "context_served", "newest"},
        {400, "context_served", "newest, written later"},
    };
    for (const auto &row : rows) {
        clockSeconds = row.at;
        store.logActivity(shop, std::nullopt, row.kind, row.message);
    }
    const auto messages = [&](const std::optional<QDateTime> &since) {
        QStringList list;
        for (const KelvoActivity &a : store.activityOfKind("context_served", since))
            list.append(a.message);
        return list;
    };
    // The start time itself is included, and of the two entries at 400 the one written later comes
    // first.
    EXPECT_EQ(messages(at(200)), (QStringList {"newest, written later", "newest", "at the start"}));
    EXPECT_EQ(messages(std::nullopt),
              (QStringList {"newest, written later", "newest", "at the start", "before"}));
    // One millisecond past 200 shuts out the entry at 200, so the times aren't cut to whole
    // seconds.
    EXPECT_EQ(messages(at(200.001)), (QStringList {"newest, written later", "newest"}));
    EXPECT_TRUE(messages(at(401)).isEmpty());
    EXPECT_TRUE(store.activityOfKind("unknown", std::nullopt).isEmpty());
}

namespace {

// The steps of the query's plan, one per line; the fourth column tells which index a step
// searches.
QString queryPlan(const QString &path, const char *query)
{
    sqlite3 *db = nullptr;
    // A failed open can still leave a handle behind, so it's closed on this path too; closing null
    // does nothing. The read-only flag keeps a wrong path from creating a new file.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return QStringLiteral("cannot open the database");
    }
    sqlite3_stmt *plan = nullptr;
    QStringList details;
    // EXPLAIN QUERY PLAN only describes the query, so its question marks need no values. An error
    // text goes into the list like a step, and the failing test then prints it.
    if (sqlite3_prepare_v2(db, (QByteArray("EXPLAIN QUERY PLAN ") + query).constData(), -1, &plan, nullptr) != SQLITE_OK)
        details.append(QString::fromUtf8(sqlite3_errmsg(db)));
    // plan stays null when the prepare failed. SQLite counts result columns from 0, so 3 is the
    // fourth.
    while (plan && sqlite3_step(plan) == SQLITE_ROW)
        details.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3))));
    sqlite3_finalize(plan);
    sqlite3_close_v2(db);
    return details.join(u'\n');
}

} // namespace

TEST_F(LogTest, ActivityOfOneKindIsFilteredOnTheKindIndex)
{
    const QString plan = queryPlan(path, "SELECT id, project_id, session_id, kind, message, created_at "
                                         "FROM activity WHERE kind = ? AND created_at >= ? ORDER BY created_at DESC, id DESC");
    // Both conditions stand in the brackets, so the index narrows by kind and by time. SQLite's
    // plan writes the >= of the query as a plain >.
    EXPECT_TRUE(plan.contains("USING INDEX activity_kind (kind=? AND created_at>?)")) << plan.toStdString();
}

// The projects page counts every project's memories each time it is shown: from an index
// alone, not from the rows with their bodies.
TEST_F(LogTest, ProjectCountsAreReadFromAnIndexAlone)
{
    const QString plan = queryPlan(path, "SELECT project_id, COUNT(*), SUM(kind = 'task'), "
                                         "SUM(kind = 'task' AND task_status = 'done') FROM nodes "
                                         "WHERE archived = 0 AND project_id IS NOT NULL GROUP BY project_id");
    // COVERING means that the index holds each column the query names. A column added to the query
    // but not to the index would bring back the reading of rows.
    EXPECT_TRUE(plan.contains("USING COVERING INDEX nodes_project_stats")) << plan.toStdString();
}

TEST_F(LogTest, ServedContextsAreSummedInTheDatabaseAsTheRowsWouldBe)
{
    // The figures in turn: 120; 30, since the last figure counts and not the 999; none; another
    // kind, not summed; 20 digits, too large for qint64 and so taken as none; 7.
    const struct
    {
        double at;
        const char *kind;
        const char *message;
    } rows[] = {
        {100, "context_served", "Context sent to Zoë’s client (~120 tokens, estimate)"},
        {200, "context_served", "Context sent to x (~999 tokens (~30 tokens, estimate)"},
        {200, "context_served", "Context sent without a figure"},
        {250, "memory_added", "Added (~5000 tokens, estimate)"},
        {300, "context_served", "Context copied to the clipboard (~99999999999999999999 tokens, estimate)"},
        {400, "context_served", "Context sent to Claude Code (~7 tokens, estimate)"},
    };
    for (const auto &row : rows) {
        clockSeconds = row.at;
        store.logActivity(std::nullopt, std::nullopt, row.kind, QString::fromUtf8(row.message));
    }
    // Adding up one message after another gives the measure for the database's sum. A row without
    // a readable figure adds no tokens but still counts as one context.
    const auto rowByRow = [&](const std::optional<QDateTime> &since) {
        KelvoStore::ServedContexts sum;
        for (const KelvoActivity &row : store.activityOfKind("context_served", since)) {
            ++sum.count;
            sum.tokensEstimate += contextTokenEstimate(row.message).value_or(0);
        }
        return sum;
    };
    // From 200 on there are four contexts with 30 + 7 = 37 tokens. From 400.5 on there are none,
    // where SQL's SUM gives null and the total must still be 0.
    for (const std::optional<QDateTime> &since : {std::optional<QDateTime>(), std::optional(at(200)),
                                                   std::optional(at(400.5))})
        EXPECT_EQ(store.servedContexts(since), rowByRow(since));
    // 120 + 30 + 0 + 0 + 7 = 157 over five rows. The fixed figures matter, because the comparison
    // above would also pass if both ways were wrong alike.
    EXPECT_EQ(store.servedContexts(std::nullopt), (KelvoStore::ServedContexts {5, 157}));

    // Ten below the largest figure, with the 157 from before, goes 147 over the top.
    const QString near = QString::number(std::numeric_limits<qint64>::max() - 10);
    store.logActivity(std::nullopt, std::nullopt, "context_served", "Context sent to x (~" + near + " tokens, estimate)");
    EXPECT_EQ(store.servedContexts(std::nullopt).tokensEstimate, std::numeric_limits<qint64>::max())
        << "the sum stops at the largest figure instead of wrapping";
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

    // Deleting an unknown id is no error and removes nothing.
    store.deletePrompt("unknown");
    store.deletePrompt(second.id);
    EXPECT_EQ(store.savedPrompts(std::nullopt, -1), QList<SavedPrompt> {first});

    // A prompt may do without a project, as the second one does, but a project it names must
    // exist.
    EXPECT_THROW(store.savePrompt({.projectId = "no-such-project", .request = "r", .mode = "m",
                                   .target = "t", .prompt = "p", .result = "{}", .engine = "e"}),
                 KelvoStoreError);
}

TEST_F(LogTest, SavedPromptsFilteredByModeBeforeTheLimit)
{
    const QString shop = project("Shop");
    QStringList requests;
    for (int i = 0; i < 6; ++i) {
        clockSeconds = 100 + i;
        // The two oldest are prompts, the four newest motion rows.
        const QString mode = i < 2 ? "bugFix" : "motion";
        store.savePrompt({.projectId = shop, .request = QString::number(i), .mode = mode, .target = "t",
                          .prompt = "p", .result = "{}", .engine = "e"});
    }
    const auto requestsOf = [](const QList<SavedPrompt> &rows) {
        QStringList list;
        for (const SavedPrompt &row : rows)
            list << row.request;
        return list;
    };
    using Filter = KelvoStore::ModeFilter;
    // The two newest rows are both motion. A limit applied first would take 5 and 4, and the
    // filter would then leave nothing.
    EXPECT_EQ(requestsOf(store.savedPrompts(shop, 2, Filter::allBut("motion"))), (QStringList {"1", "0"}));
    EXPECT_EQ(requestsOf(store.savedPrompts(std::nullopt, 2, Filter::only("motion"))), (QStringList {"5", "4"}));
    EXPECT_EQ(requestsOf(store.savedPrompts(shop, 2)), (QStringList {"5", "4"}));
    EXPECT_TRUE(store.savedPrompts("other", 2, Filter::allBut("motion")).isEmpty());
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
    // The figures are projects, memories and sessions. An archived project still counts, but an
    // archived memory doesn't: the second figure falls from 2 to 1 below.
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
    // Idle has neither memories nor sessions and gets no entry, and the global memory belongs to
    // no project. The size is checked because value() gives an empty entry for a missing key as
    // well.
    EXPECT_EQ(stats.size(), 2);
    // The note, the open task and the done task make 3, two of them tasks and one done; the
    // archived task is in none of the figures.
    EXPECT_EQ(stats.value(busy), (KelvoStore::ProjectStats {3, 2, 1, std::nullopt}));
    // Sessions alone are enough for an entry. Its client is that of the latest start, 9 against 1.
    EXPECT_EQ(stats.value(sessionsOnly), (KelvoStore::ProjectStats {0, 0, 0, "latest"}));
}
