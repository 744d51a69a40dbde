#pragma once

#include "Activity/TimelineItem.h"
#include "KelvoCore/KelvoActivity.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/Reliability.h"
#include "KelvoCore/SavedPrompt.h"
#include "Usage/SourcedBucket.h"
#include "Usage/UsageTotals.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTimeZone>

// What the Analytics page draws: Claude Code usage, the activity timeline, the memory's
// served contexts and saved prompts over the last days, condensed into figures, day series
// and shares. A plain value, built from scratch by build().
struct AnalyticsReport
{
    struct DayTokens
    {
        QDateTime day; // as the buckets store it
        QString kind;  // one of tokenKinds()
        qint64 tokens = 0;

        // "<seconds since 1970, shortest decimal, at least one decimal>-<kind>".
        QString identity() const;
        friend bool operator==(const DayTokens &, const DayTokens &) = default;
    };
    struct DayValue
    {
        QDateTime day;
        qint64 value = 0;
        friend bool operator==(const DayValue &, const DayValue &) = default;
    };
    struct Share
    {
        QString name;
        qint64 tokens = 0;
        friend bool operator==(const Share &, const Share &) = default;
    };

    UsageTotals totals;
    // Every calendar day of the window, from its first to today (or to the last day with an
    // entry, when an entry lies ahead): the days the charts show, zero where nothing happened.
    QList<QDate> days;
    qint64 sessions = 0;
    qint64 activeProjects = 0;
    QList<DayTokens> daily;
    QList<DayValue> contextPerRequest;
    QList<DayValue> sessionsPerDay;
    QList<Share> byModel;
    QList<Share> byProject; // at most seven, then "Others"
    QList<Share> byAccount;
    qint64 contextsServed = 0;
    qint64 contextTokensEstimate = 0;
    qint64 promptsSaved = 0;
    qint64 promptSavingsEstimate = 0;
    qint64 averagePromptTokensEstimate = 0;
    QMap<Reliability, qint64> reliability;

    // The verified memories' part of all, 0 without memories.
    double verifiedShare() const;

    // "Input", "Cache write", "Cache read", "Output", translated once on first use.
    static const QStringList &tokenKinds();

    // Entries dated at or after UsageWindow::start(days, now, zone) count; there is no upper bound.
    static AnalyticsReport build(const QList<SourcedBucket> &buckets, const QList<TimelineItem> &timeline,
                                 const QList<KelvoProject> &projects, const QList<KelvoActivity> &activity,
                                 const QList<SavedPrompt> &prompts, const QMap<Reliability, qint64> &reliability,
                                 int days, const QDateTime &now, const QTimeZone &zone);

    friend bool operator==(const AnalyticsReport &, const AnalyticsReport &) = default;
};
