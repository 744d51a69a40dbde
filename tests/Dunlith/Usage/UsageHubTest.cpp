/*
 * Drives a UsageHub over a temporary home folder and a clock the tests set by hand. A refresh
 * turns loading on at once, reads the logs while the event loop runs, then publishes buckets,
 * sessions and the refresh time and finishes its future. Signal spies count the notifications, so
 * a test also sees the ones that should not come. The later tests cover the controls around a
 * reading: the one-minute freshness limit, stopping for good, holding readings back until they are
 * started, and the provider that names the accounts.
 */
#include "Usage/UsageHub.h"
#include "Usage/UsageIndex.h"
#include "UsageLogs/LargeLogFolder.h"
#include "UsageLogs/UsageLogLines.h"

#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;
using namespace UsageLogLines;

namespace {

// Runs the event loop while it waits, for at most 20 seconds, so that whatever is delivered
// through this thread still arrives. A blocking wait on the future would keep such work from
// running.
bool finishes(const QFuture<void> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
}

// The order of the members matters: the home exists before the hub asks for its cache path, and
// the hub is destroyed before the clock and the folder it uses.
class UsageHubTest : public testing::Test
{
protected:
    UsageHubTest()
    {
        home.writeFile("home/.claude/projects/p/A.jsonl", assistant + "\n");
    }

    TestHome home;
    QDateTime now = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    // The clock reads `now` at each call, so a test moves the hub's time by assigning to `now`.
    UsageHub hub{UsageIndex::cachePath(), {}, [this] { return now; }};
};

TEST_F(UsageHubTest, ARefreshPublishesTheDefaultConfigurationsUsage)
{
    QSignalSpy buckets(&hub, &UsageHub::bucketsChanged);
    QSignalSpy sessions(&hub, &UsageHub::sessionsChanged);
    QSignalSpy loaded(&hub, &UsageHub::loadedChanged);
    QSignalSpy loading(&hub, &UsageHub::loadingChanged);
    QSignalSpy refreshed(&hub, &UsageHub::lastRefreshChanged);

    const QFuture<void> done = hub.refresh();
    // Holds before the event loop has run, so refresh() itself sets it and not some later
    // callback.
    EXPECT_TRUE(hub.loading());
    ASSERT_TRUE(finishes(done));

    EXPECT_FALSE(hub.loading());
    EXPECT_TRUE(hub.loaded());
    EXPECT_EQ(hub.lastRefresh(), now);
    ASSERT_EQ(hub.buckets().size(), 1);
    EXPECT_EQ(hub.buckets()[0].account, "Claude Code (default)");
    ASSERT_EQ(hub.sessions().size(), 1);
    EXPECT_EQ(hub.sessions()[0].id(), "Claude Code (default)|s1");
    // The cache file is written apart from the refresh, so a finished future doesn't yet mean that
    // the file is there.
    UsageIndex::waitForCacheWrite(hub.cachePath());
    EXPECT_TRUE(QFile::exists(home.dataHome() + "/KelvoAI/usage-cache-v2.json"));
    EXPECT_EQ(buckets.count(), 1);
    EXPECT_EQ(sessions.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
    // Once when it turns on and once when it turns off.
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(UsageHubTest, ARefreshThatFindsNothingNewNotifiesOnlyItsTime)
{
    ASSERT_TRUE(finishes(hub.refresh()));
    // The spies start after the first refresh, so they count only what the second one sends.
    QSignalSpy buckets(&hub, &UsageHub::bucketsChanged);
    QSignalSpy sessions(&hub, &UsageHub::sessionsChanged);
    QSignalSpy loaded(&hub, &UsageHub::loadedChanged);
    QSignalSpy loading(&hub, &UsageHub::loadingChanged);
    QSignalSpy refreshed(&hub, &UsageHub::lastRefreshChanged);

    // Without this step the second refresh would have the same time as the first, and the check of
    // lastRefresh() would prove nothing.
    now = now.addSecs(5);
    ASSERT_TRUE(finishes(hub.refresh()));
    EXPECT_EQ(buckets.count(), 0);
    EXPECT_EQ(sessions.count(), 0);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(hub.lastRefresh(), now);
}

TEST_F(UsageHubTest, ARefreshWhileOneRunsChangesNothing)
{
    QSignalSpy loading(&hub, &UsageHub::loadingChanged);
    const QFuture<void> first = hub.refresh();
    // The second call gets a future that is already finished, not the one of the running refresh:
    // a caller that needs the data has to wait for the first.
    const QFuture<void> second = hub.refresh();
    EXPECT_TRUE(second.isFinished()) << "returns at once";
    ASSERT_TRUE(finishes(first));
    EXPECT_EQ(loading.count(), 2);
}

struct Freshness
{
    std::string name;
    int secondsLater;
    bool refreshes;

    friend void PrintTo(const Freshness &c, std::ostream *os) { *os << c.name; }
};

class FreshnessTable : public UsageHubTest, public testing::WithParamInterface<Freshness>
{};

// The first call starts from a hub that never loaded, which refreshes whatever the clock says. The
// second is judged by the age of that load alone: two loading changes mean that it read, none that
// it returned without reading.
TEST_P(FreshnessTable, RefreshIfNeededWaitsAMinute)
{
    ASSERT_TRUE(finishes(hub.refreshIfNeeded())) << "never loaded: always refreshes";
    ASSERT_TRUE(hub.loaded());
    QSignalSpy loading(&hub, &UsageHub::loadingChanged);
    now = now.addSecs(GetParam().secondsLater);
    const QFuture<void> done = hub.refreshIfNeeded();
    ASSERT_TRUE(finishes(done));
    EXPECT_EQ(loading.count(), GetParam().refreshes ? 2 : 0);
}

// The limit itself still counts as fresh: at exactly 60 seconds nothing is read, at 61 it is.
INSTANTIATE_TEST_SUITE_P(UsageHub, FreshnessTable,
                         testing::Values(Freshness{"After30Seconds", 30, false},
                                         Freshness{"After60Seconds", 60, false},
                                         Freshness{"After61Seconds", 61, true}),
                         [](const testing::TestParamInfo<Freshness> &info) { return info.param.name; });

// At quit the hub stops its reading: nothing is published, no cache file is written, and
// a later refresh reads nothing.
TEST_F(UsageHubTest, AStopEndsTheReadingWithoutPublishingOrWriting)
{
    const QString big = home.home() + "/.claude/projects/big";
    ASSERT_TRUE(writeLargeLogFolder(big, 1000, 4)) << "4 GB of logs to read";
    QSignalSpy buckets(&hub, &UsageHub::bucketsChanged);
    QSignalSpy loaded(&hub, &UsageHub::loadedChanged);

    const QFuture<void> done = hub.refresh();
    const qint64 self = QCoreApplication::applicationPid();
    // The stop has to come in the middle of a reading. An open file below the folder, held by this
    // very process, proves that the reading has got there; stopping earlier might only test a
    // refresh that had not begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return KelvoTest::holdsFileOpenBelow(self, big); }, 20000));
    hub.stop();
    // A stopped refresh still finishes its future, so nobody who waits for it hangs.
    ASSERT_TRUE(finishes(done));
    EXPECT_FALSE(hub.loading());
    EXPECT_FALSE(hub.loaded());
    EXPECT_FALSE(hub.lastRefresh().isValid());
    EXPECT_EQ(buckets.count(), 0);
    EXPECT_EQ(loaded.count(), 0);
    UsageIndex::waitForCacheWrite(hub.cachePath());
    EXPECT_FALSE(QFile::exists(hub.cachePath()));

    EXPECT_TRUE(hub.refresh().isFinished()) << "reads nothing";
    EXPECT_FALSE(hub.loading());
}

// The application holds the first reading until its window has painted: a refresh asked for
// meanwhile shows as loading and reads once the readings start.
TEST_F(UsageHubTest, ARefreshAskedForWhileReadingsAreHeldReadsOnceTheyStart)
{
    hub.holdReadings();
    const QFuture<void> held = hub.refresh();
    // The witness has its own cache file, so that the held hub's file can be checked for absence
    // below. Waiting for it also runs the event loop, which would deliver a result of the held hub
    // if there were one.
    EXPECT_TRUE(hub.loading());
    // A witness that a reading had the time to end: another hub reads the same logs.
    UsageHub witness(home.path() + "/witness-cache.json", {}, [this] { return now; });
    ASSERT_TRUE(finishes(witness.refresh()));
    EXPECT_FALSE(held.isFinished());
    EXPECT_FALSE(hub.loaded());
    EXPECT_FALSE(QFile::exists(home.dataHome() + "/KelvoAI/usage-cache-v2.json"));

    hub.startReading();
    // The future given out during the hold is the one that finishes, so the caller doesn't have to
    // ask again.
    ASSERT_TRUE(finishes(held));
    EXPECT_TRUE(hub.loaded());
    EXPECT_EQ(hub.buckets().size(), 1);
}

TEST_F(UsageHubTest, AStopEndsARefreshStillHeld)
{
    hub.holdReadings();
    const QFuture<void> held = hub.refresh();
    hub.stop();
    // Checked without running the event loop: stop() finishes the held future itself.
    EXPECT_TRUE(held.isFinished());
    EXPECT_FALSE(hub.loading());
    // A stop outlasts the hold: starting the readings afterwards revives neither the held refresh
    // nor a new one.
    hub.startReading();
    EXPECT_TRUE(finishes(hub.refresh()));
    EXPECT_FALSE(hub.loaded());
}

TEST_F(UsageHubTest, TheSourceProviderNamesTheAccounts)
{
    // The copy gets its own session and request ids, because the same response found under two
    // accounts counts only once, and "Work" would then have no session to show.
    home.writeFile("accounts/one/claude-code/projects/p/B.jsonl",
                   with(assistant, {{R"("sessionId":"s1")", R"("sessionId":"s2")"},
                                    {R"("requestId":"r1")", R"("requestId":"r2")"}}));
    const QString one = home.path() + "/accounts/one/claude-code";
    hub.setSourceProvider([&] { return UsageHub::sources({{"Work", one}}); });
    ASSERT_TRUE(finishes(hub.refresh()));
    QStringList accounts;
    for (const CodeSession &s : hub.sessions())
        accounts.append(s.account);
    // Sorted because only the set of names matters here, not the order of the sessions.
    accounts.sort();
    EXPECT_EQ(accounts, (QStringList{"Claude Code (default)", "Work"}));
}

// Two accounts may share a label: both stay in the list, in the order given, each with "/projects"
// added to its own folder. The temporary home has to exist first, as the default source's path is
// built from it.
TEST(UsageHubSources, DefaultConfigurationFirstThenEachAccount)
{
    TestHome home;
    const QList<UsageSource> sources =
        UsageHub::sources({{"Work", "/data/profiles/ID1/claude-code"},
                           {"Work", "/data/profiles/ID2/claude-code"}});
    EXPECT_EQ(sources, (QList<UsageSource>{
                           {"Claude Code (default)", home.home() + "/.claude/projects"},
                           {"Work", "/data/profiles/ID1/claude-code/projects"},
                           {"Work", "/data/profiles/ID2/claude-code/projects"}}));
}

} // namespace
