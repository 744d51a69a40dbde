#include "Dashboards/DashboardSnapshot.h"

#include "KelvoCore/ContextEstimate.h"
#include "Usage/UsageWindow.h"

#include <limits>

namespace {

// Runs one read; a failing one leaves what it would have filled empty.
template <typename Read>
void tryRead(Read &&read)
{
    try {
        read();
    } catch (const KelvoStoreError &) {
    }
}

// Figures a client wrote by hand can be as large as 64 bits allow; the sum stops there.
qint64 addSaturating(qint64 sum, qint64 figure)
{
    return figure > std::numeric_limits<qint64>::max() - sum ? std::numeric_limits<qint64>::max() : sum + figure;
}

} // namespace

DashboardSnapshot DashboardSnapshot::load(const KelvoStore *store)
{
    DashboardSnapshot snapshot;
    if (!store)
        return snapshot;
    tryRead([&] { snapshot.projects = store->projects(Archived::included); });
    tryRead([&] {
        snapshot.reliability = store->reliabilityCounts();
        for (const qint64 count : std::as_const(snapshot.reliability))
            snapshot.totalMemories += count;
    });
    tryRead([&] { snapshot.lastMemoryUpdate = store->lastMemoryUpdate(); });
    tryRead([&] { snapshot.tasks = store->openTasks(taskLimit); });
    tryRead([&] { snapshot.activity = store->activity(std::nullopt, activityLimit); });
    tryRead([&] {
        // Counted over every row of the kind, not only over the newest rows of all kinds.
        qint64 served = 0;
        qint64 estimate = 0;
        for (const KelvoActivity &row : store->activityOfKind(QLatin1String(contextServedKind), std::nullopt)) {
            ++served;
            estimate = addSaturating(estimate, contextTokenEstimate(row.message).value_or(0));
        }
        snapshot.contextsServed = served;
        snapshot.contextTokensEstimate = estimate;
    });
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
