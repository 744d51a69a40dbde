#pragma once

#include "KelvoCore/KelvoActivity.h"
#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoStore.h"
#include "KelvoCore/Reliability.h"
#include "Usage/SourcedBucket.h"
#include "Usage/UsageTotals.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QTimeZone>

#include <optional>

// What every dashboard widget draws from: a summary of the memory and of Claude Code's
// token usage taken in one pass. Holds no live object; the default value is the empty
// snapshot (empty lists, zeros, nothing optional set).
struct DashboardSnapshot
{
    static constexpr int taskLimit = 8;
    static constexpr int activityLimit = 12;
    static constexpr int graphNodeLimit = 18;

    // The memory could not be read (no open database, or its projects could not be read):
    // the memory's widgets are then unknown, not empty.
    bool memoryUnreadable = false;
    // The memory is still being read (a page's first snapshot, until its reading arrives):
    // the memory's widgets are then unknown too.
    bool memoryReading = false;
    // Every project, archived ones too, most recently active first.
    QList<KelvoProject> projects {};
    // Memories that are not archived, per grade; a grade no memory has is absent.
    QMap<Reliability, qint64> reliability {};
    qint64 totalMemories = 0;
    // The latest update of any memory, archived ones included.
    std::optional<QDateTime> lastMemoryUpdate {};
    // Open and in-progress tasks, in progress first, then most recently updated.
    QList<KelvoStore::OpenTask> tasks {};
    // The newest activity rows of every project, newest first.
    QList<KelvoActivity> activity {};
    // The most recently updated memories of the first project, not archived.
    QList<KelvoNode> graphNodes {};
    qint64 edgeCount = 0;
    // Every "context_served" row, and the sum of the token estimates their messages carry.
    qint64 contextsServed = 0;
    qint64 contextTokensEstimate = 0;
    // Claude Code's totals of the last 7 days; absent until the usage log has loaded.
    std::optional<UsageTotals> tokenUsage7d {};

    // Reads everything but the token usage from the store; without one, the empty
    // snapshot. Never fails: each read is on its own, and one that fails leaves only its
    // own fields empty.
    static DashboardSnapshot load(const KelvoStore *store);
    // The totals of the buckets dated from the start of the window of `days` calendar days
    // ending with the day of `now` (in `zone`) on, later days included.
    static UsageTotals lastDays(int days, const QList<SourcedBucket> &buckets, const QDateTime &now,
                                const QTimeZone &zone);

    friend bool operator==(const DashboardSnapshot &, const DashboardSnapshot &) = default;
};
