// The snapshot the widgets draw from, read from a memory on disk.
#include "Dashboards/DashboardSnapshot.h"
#include "Usage/UsageWindow.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "RawDatabase/RawDatabase.h"

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// Gives each test a store on a database file and a clock that only the test moves. The helpers
// advance the clock before they write, so rows get distinct, rising times and "newest first" has
// one right answer. The snapshot is loaded from the same store afterwards.
class DashboardSnapshotTest : public ::testing::Test
{
protected:
    TestHome home;
    double clockSeconds = 1'700'000'000;
    QString path = home.path() + "/kelvo.sqlite";
    // The clock is read anew at each call, so changing clockSeconds affects later writes. The path
    // must be declared before the store, which opens it.
    KelvoStore store {path, [this] { return QDateTime::fromMSecsSinceEpoch(qint64(clockSeconds * 1000), Qt::UTC); }};

    KelvoNode remember(const QString &projectId, const QString &title, Reliability reliability = Reliability::Verified)
    {
        clockSeconds += 10;
        return store.remember(std::nullopt, projectId, NodeKind::Note, title, {}, reliability, std::nullopt,
                              QStringLiteral("kelvo-ai"));
    }
    QString project(const QString &name)
    {
        clockSeconds += 10;
        return store.setupProject(name, std::nullopt, {}).project.id;
    }
    // One second per entry is enough to order the log; projects and memories take ten.
    void log(const QString &kind, const QString &message)
    {
        clockSeconds += 1;
        store.logActivity(std::nullopt, std::nullopt, kind, message);
    }
};

QStringList titles(const QList<KelvoNode> &nodes)
{
    QStringList list;
    for (const KelvoNode &node : nodes)
        list.append(node.title);
    return list;
}

} // namespace

TEST_F(DashboardSnapshotTest, NoStoreGivesTheEmptySnapshotOfAnUnreadableMemory)
{
    const DashboardSnapshot snapshot = DashboardSnapshot::load(nullptr);
    // Only the flag differs from an empty snapshot, so widgets can tell an unreadable memory from
    // one without content.
    EXPECT_EQ(snapshot, DashboardSnapshot {.memoryUnreadable = true});
    EXPECT_EQ(snapshot.tokenUsage7d, std::nullopt);
    EXPECT_EQ(snapshot.lastMemoryUpdate, std::nullopt);
    EXPECT_EQ(snapshot.totalMemories, 0);
}

TEST_F(DashboardSnapshotTest, AnEmptyMemoryGivesEmptyFields)
{
    EXPECT_EQ(DashboardSnapshot::load(&store), DashboardSnapshot {});
}

TEST_F(DashboardSnapshotTest, ArchivedMemoriesCountForTheLastUpdateOnly)
{
    const QString shop = project("Shop");
    const KelvoNode archived = remember(shop, "Old");
    // The jump sets the time of archiving apart from the time of writing.
    clockSeconds += 100;
    store.setArchived(archived.id, true);
    const DashboardSnapshot snapshot = DashboardSnapshot::load(&store);
    EXPECT_EQ(snapshot.totalMemories, 0);
    EXPECT_TRUE(snapshot.reliability.isEmpty());
    ASSERT_TRUE(snapshot.lastMemoryUpdate.has_value());
    EXPECT_EQ(*snapshot.lastMemoryUpdate, store.node(archived.id)->updatedAt);
    EXPECT_TRUE(snapshot.graphNodes.isEmpty());
}

TEST_F(DashboardSnapshotTest, TheMostRecentProjectFeedsTheGraphEvenWhenArchived)
{
    const QString older = project("Older");
    remember(older, "Not shown", Reliability::Inferred);
    const QString recent = project("Recent");
    // Even numbers are verified and odd ones outdated, 15 of each.
    for (int i = 0; i < 30; ++i)
        remember(recent, QStringLiteral("Memory %1").arg(i), i % 2 ? Reliability::Outdated : Reliability::Verified);
    // Archiving the project must not hand the graph over to the older one.
    store.updateProject(recent, std::nullopt, std::nullopt, QStringLiteral("archived"));

    const DashboardSnapshot snapshot = DashboardSnapshot::load(&store);
    ASSERT_EQ(snapshot.projects.size(), 2);
    EXPECT_EQ(snapshot.projects.first().name, "Recent");
    QStringList newest;
    // The graph takes the 18 newest memories, 29 down to 12, newest first.
    for (int i = 29; i >= 12; --i)
        newest.append(QStringLiteral("Memory %1").arg(i));
    EXPECT_EQ(titles(snapshot.graphNodes), newest);
    // The totals cover both projects: 30 memories here and the one in "Older", which the graph
    // leaves out.
    EXPECT_EQ(snapshot.totalMemories, 31);
    EXPECT_EQ(snapshot.reliability,
              (QMap<Reliability, qint64> {{Reliability::Verified, 15}, {Reliability::Inferred, 1}, {Reliability::Outdated, 15}}));
}

TEST_F(DashboardSnapshotTest, ContextsServedCountEveryRowOfTheKindWithTheServersOwnFigures)
{
    for (int i = 0; i < 220; ++i) {
        // The first message holds two figures, the earlier one being part of the name. Only the
        // last may count, otherwise the sum would be far above 220 * 100 = 22,000.
        log("context_served", i == 0 ? QStringLiteral("Context sent to x (~999999 tokens (~100 tokens, estimate)")
                                     : QStringLiteral("Context sent to Claude Code (~100 tokens, estimate)"));
    }
    // These newer rows push the served contexts out of the recent activity, and their own token
    // figures must not enter the sum.
    for (int i = 0; i < 30; ++i)
        log("memory_added", QStringLiteral("Added (~5 tokens, estimate)"));
    // Counts as a served context, making 221, but adds no tokens.
    log("context_served", "Context sent without a figure");

    const DashboardSnapshot snapshot = DashboardSnapshot::load(&store);
    EXPECT_EQ(snapshot.contextsServed, 221) << "not only among the newest rows of every kind";
    EXPECT_EQ(snapshot.contextTokensEstimate, 22'000);
    // The activity stops at 12 entries: this last message and the 11 newest "memory_added" rows.
    ASSERT_EQ(snapshot.activity.size(), 12);
    EXPECT_EQ(snapshot.activity.first().message, "Context sent without a figure");
    EXPECT_EQ(snapshot.activity.last().kind, "memory_added");
}

TEST_F(DashboardSnapshotTest, AFailingReadEmptiesOnlyItsOwnFields)
{
    const QString shop = project("Shop");
    const KelvoNode a = remember(shop, "A");
    const KelvoNode b = remember(shop, "B");
    store.addEdge(a.id, b.id, QStringLiteral("relates"));
    clockSeconds += 10;
    store.remember(std::nullopt, shop, NodeKind::Task, "Ship it", {}, Reliability::Verified, TaskStatus::InProgress,
                   QStringLiteral("kelvo-ai"));
    // The expected count comes from the table itself. It must also be above zero, or the 0 after
    // the table is dropped would prove nothing.
    ASSERT_EQ(DashboardSnapshot::load(&store).edgeCount, RawDatabase(path).integer("SELECT COUNT(*) FROM edges"));
    ASSERT_GT(DashboardSnapshot::load(&store).edgeCount, 0);

    // Takes the table away through a second connection while the store stays open, so that only
    // the reading of edges fails.
    RawDatabase(path).exec("DROP TABLE edges");
    const DashboardSnapshot snapshot = DashboardSnapshot::load(&store);
    EXPECT_EQ(snapshot.edgeCount, 0);
    EXPECT_EQ(snapshot.projects.size(), 1);
    // The two notes and the task, which is a memory as well and so also appears in the graph.
    EXPECT_EQ(snapshot.totalMemories, 3);
    EXPECT_TRUE(snapshot.lastMemoryUpdate.has_value());
    ASSERT_EQ(snapshot.tasks.size(), 1);
    EXPECT_EQ(snapshot.tasks.first().projectName, "Shop");
    EXPECT_FALSE(snapshot.activity.isEmpty());
    EXPECT_EQ(snapshot.graphNodes.size(), 3);
}

TEST(DashboardSnapshotLastDays, AddsTheBucketsFromTheWindowStartOnLaterDaysIncluded)
{
    const QTimeZone utc = QTimeZone::utc();
    // Wednesday 11 March 2026, 09:00: the window starts on Thursday 5 March, 00:00.
    const QDateTime now(QDate(2026, 3, 11), QTime(9, 0), utc);
    // Each figure is a different multiple of the input, so swapped or skipped fields show up: an
    // input of 10 gives 10, 20, 30, 40 and a count of 1.
    const auto bucket = [](QDate day, const QTimeZone &zone, qint64 input) {
        SourcedBucket sourced;
        sourced.bucket.day = day.startOfDay(zone);
        sourced.bucket.totals = {input, 2 * input, 3 * input, 4 * input, 1};
        return sourced;
    };
    const QList<SourcedBucket> buckets {
        bucket(QDate(2026, 3, 4), utc, 1000), bucket(QDate(2026, 3, 5), utc, 1),
        bucket(QDate(2026, 3, 11), utc, 10), bucket(QDate(2026, 3, 20), utc, 100),
    };
    // The bucket of 4 March falls before the window and drops out, leaving 1 + 10 + 100 = 111. The
    // one of 20 March counts although it lies after now, as the window has no upper end.
    EXPECT_EQ(DashboardSnapshot::lastDays(7, buckets, now, utc), (UsageTotals {111, 222, 333, 444, 3}));
    EXPECT_EQ(DashboardSnapshot::lastDays(7, {}, now, utc), UsageTotals {});

    // Under Paris, around the spring change of clocks, it starts where the analytics window does.
    const QTimeZone paris("Europe/Paris");
    const QDateTime parisNow(QDate(2026, 3, 30), QTime(0, 30), paris);
    const QDateTime start = UsageWindow::start(7, parisNow, paris);
    // The window starts on 23 March, not on the 24th. That agrees with going back six times 24
    // hours: the clocks went forward on the 29th, so 00:30 on the 30th leads to 23:30 on the 23rd.
    ASSERT_EQ(start, QDate(2026, 3, 23).startOfDay(paris));
    const QList<SourcedBucket> parisBuckets {bucket(QDate(2026, 3, 22), paris, 1000), bucket(QDate(2026, 3, 23), paris, 1)};
    // The bucket of 22 March is just outside, and the one that begins exactly at the start is
    // included.
    EXPECT_EQ(DashboardSnapshot::lastDays(7, parisBuckets, parisNow, paris).input, 1);
}
