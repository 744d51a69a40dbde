/*
 * Gathers the memory's summary from the store through separate reads, and sums token usage over a
 * window of days. The reads run in tryRead, which absorbs store errors, so a failure in one does
 * not stop the next; only a failed project read marks the memory unreadable. The graph read needs
 * the projects read before it. The two functions share no data, and load leaves the token totals
 * unset.
 */
#include "Dashboards/DashboardSnapshot.h"

#include "Usage/UsageWindow.h"

namespace {

// Runs one read; a failing one leaves what it would have filled empty. False when it failed.
template <typename Read>
bool tryRead(Read &&read)
{
    // Only KelvoStoreError is absorbed; an unrelated exception type leaves load.
    try {
        read();
        return true;
    } catch (const KelvoStoreError &) {
        return false;
    }
}

} // namespace

DashboardSnapshot DashboardSnapshot::load(const KelvoStore *store)
{
    DashboardSnapshot snapshot;
    if (!store) {
        snapshot.memoryUnreadable = true;
        return snapshot;
    }
    snapshot.memoryUnreadable = !tryRead([&] { snapshot.projects = store->projects(Archived::included); });
    tryRead([&] {
        // A throw here leaves the map empty and the total at 0, as the sum runs only after a
        // successful read.
        snapshot.reliability = store->reliabilityCounts();
        for (const qint64 count : std::as_const(snapshot.reliability))
            snapshot.totalMemories += count;
    });
    tryRead([&] { snapshot.lastMemoryUpdate = store->lastMemoryUpdate(); });
    tryRead([&] { snapshot.tasks = store->openTasks(taskLimit); });
    tryRead([&] { snapshot.activity = store->activity(std::nullopt, activityLimit); });
    tryRead([&] {
        // Counted over every row of the kind, not only over the newest rows of all kinds.
        const KelvoStore::ServedContexts served = store->servedContexts(std::nullopt);
        snapshot.contextsServed = served.count;
        snapshot.contextTokensEstimate = served.tokensEstimate;
    });
    // Without a project there is no id to ask for, and first() requires a non-empty list.
    if (!snapshot.projects.isEmpty()) {
        tryRead([&] {
            snapshot.graphNodes = store->nodes(snapshot.projects.first().id, {.limit = graphNodeLimit});
        });
    }
    tryRead([&] { snapshot.edgeCount = store->edgeCount(); });
    return snapshot;
}

UsageTotals DashboardSnapshot::lastDays(int days, const QList<SourcedBucket> &buckets, const QDateTime &now,
                                        const QTimeZone &zone)
{
    const QDateTime start = UsageWindow::start(days, now, zone);
    UsageTotals totals;
    for (const SourcedBucket &sourced : buckets) {
        if (sourced.bucket.day >= start)
            totals += sourced.bucket.totals;
    }
    return totals;
}
