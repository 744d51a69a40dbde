/*
 * Condenses usage buckets, timeline items, served contexts and saved prompts into one report
 * value. build works out the window's start, drops older buckets, and lets one helper after
 * another fill its own part of the report. The helpers for timeline, contexts and prompts apply
 * the same start themselves. addDays has to come after the usage and timeline helpers, because it
 * reads the day series they filled.
 */
#include "Analytics/AnalyticsReport.h"

#include "Activity/ModelName.h"
#include "Analytics/AnalyticsShares.h"
#include "Prompts/PromptResult.h"
#include "KelvoCore/ContextEstimate.h"
#include "Usage/UsageWindow.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {
using Report = AnalyticsReport;
using DayTokens = AnalyticsReport::DayTokens;
using DayValue = AnalyticsReport::DayValue;

// The kinds in tokenKinds() order, each with its field of the totals.
const std::array<qint64 UsageTotals::*, 4> kKindFields{&UsageTotals::input, &UsageTotals::cacheWrite,
                                                        &UsageTotals::cacheRead, &UsageTotals::output};

void addUsage(Report &report, const QList<const SourcedBucket *> &kept)
{
    // Days as the buckets store them, by instant.
    std::map<qint64, std::pair<QDateTime, UsageTotals>> perDay;
    // Buckets of the same day are merged whatever their account, model or folder; the map's
    // ordered key makes the series below run from the oldest day to the newest.
    for (const SourcedBucket *bucket : kept) {
        report.totals += bucket->bucket.totals;
        auto &day = perDay[bucket->bucket.day.toMSecsSinceEpoch()];
        day.first = bucket->bucket.day;
        day.second += bucket->bucket.totals;
    }
    const QStringList &kinds = Report::tokenKinds();
    for (const auto &[instant, day] : perDay) {
        const UsageTotals &t = day.second;
        // A kind without tokens gets no row: input 100, cache write 0, cache read 500 and output
        // 20 give three rows, in that order.
        for (std::size_t k = 0; k < kKindFields.size(); ++k) {
            const qint64 tokens = t.*kKindFields[k];
            if (tokens > 0)
                report.daily.append({day.first, kinds.at(qsizetype(k)), tokens});
        }
        // Days without requests are left out, which also keeps the divisor above zero. The
        // division drops the fraction: a context of 1000 over 3 requests gives 333.
        if (t.requests > 0)
            report.contextPerRequest.append({day.first, t.context() / t.requests});
    }
    // Few distinct models: each short name is worked out once.
    auto names = std::make_shared<QHash<QString, QString>>();
    // The key function holds the name cache by pointer, so it can fill it although its own
    // captures are constant, and copies of the function share one cache.
    report.byModel = AnalyticsShares::shares(kept, [names](const SourcedBucket &bucket) {
        auto found = names->constFind(bucket.bucket.model);
        if (found == names->constEnd())
            found = names->insert(bucket.bucket.model, ModelName::shortName(bucket.bucket.model));
        return *found;
    });
    report.byAccount = AnalyticsShares::shares(kept, [](const SourcedBucket &bucket) { return bucket.account; });
}

void addTimeline(Report &report, const QList<TimelineItem> &timeline, const QDateTime &start, const QTimeZone &zone)
{
    QSet<QString> projects;
    QMap<QDateTime, qint64> perDay;
    for (const TimelineItem &item : timeline) {
        if (item.date < start)
            continue;
        // A session without a project still counts here, but adds nothing to the active projects,
        // where each id counts once.
        ++report.sessions;
        if (item.project)
            projects.insert(item.project->id);
        // The start of the day in the given zone is the key, so sessions at 09:00 and 17:00 of one
        // day add up to 2.
        ++perDay[item.date.toTimeZone(zone).date().startOfDay(zone)];
    }
    report.activeProjects = projects.size();
    for (auto day = perDay.cbegin(); day != perDay.cend(); ++day)
        report.sessionsPerDay.append({day.key(), day.value()});
}

// From the window's first day to today, or further when an entry lies ahead.
void addDays(Report &report, const QDateTime &start, const QDateTime &now, const QTimeZone &zone)
{
    // Today is the least the range reaches; a row dated later moves its end forward.
    QDate last = now.toTimeZone(zone).date();
    const auto later = [&](const QDateTime &day) { last = std::max(last, day.toTimeZone(zone).date()); };
    for (const DayTokens &row : std::as_const(report.daily))
        later(row.day);
    for (const DayValue &value : std::as_const(report.sessionsPerDay))
        later(value.day);
    // Stepping by calendar date rather than by 24 hours keeps a clock change from skipping or
    // repeating a day. A start on the 1st, today the 7th and an entry on the 8th give eight days.
    for (QDate day = start.toTimeZone(zone).date(); day.isValid() && day <= last; day = day.addDays(1))
        report.days.append(day);
}

void addContexts(Report &report, const QList<KelvoActivity> &activity, const QDateTime &start)
{
    for (const KelvoActivity &row : activity) {
        if (row.kind != QStringLiteral("context_served") || row.createdAt < start)
            continue;
        ++report.contextsServed;
        // A message without an estimate adds 0 tokens, though its context has been counted as
        // served.
        report.contextTokensEstimate += contextTokenEstimate(row.message).value_or(0);
    }
}

void addPrompts(Report &report, const QList<SavedPrompt> &prompts, const QDateTime &start)
{
    qint64 decoded = 0;
    qint64 optimized = 0;
    for (const SavedPrompt &prompt : prompts) {
        if (prompt.createdAt < start)
            continue;
        ++report.promptsSaved;
        // A result that cannot be decoded leaves the prompt counted as saved, but out of the
        // savings and of the average.
        const std::optional<PromptResult> result = PromptResult::decode(prompt.result.toUtf8());
        if (!result)
            continue;
        ++decoded;
        optimized += result->tokens.optimized;
        // A prompt whose added context exceeds the full memory counts as no saving: 900 against
        // 1200 adds 0, not -300.
        report.promptSavingsEstimate += qMax<qint64>(0, result->tokens.fullMemory - result->tokens.contextAdded);
    }
    // The divisor is the decoded prompts, not the saved ones: three saved, two of them decoded
    // with 400 and 600 tokens, average 500.
    report.averagePromptTokensEstimate = decoded > 0 ? optimized / decoded : 0;
}
} // namespace

QString AnalyticsReport::DayTokens::identity() const
{
    const double seconds = day.toMSecsSinceEpoch() / 1000.0;
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    // A whole number gets a decimal, so 1234567 becomes 1234567.0; text with a point or an
    // exponent stays as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('-') + kind;
}

double AnalyticsReport::verifiedShare() const
{
    qint64 total = 0;
    for (const qint64 count : reliability)
        total += count;
    // Three verified memories among twelve give 0.25; a map without a verified entry counts as
    // zero verified.
    return total == 0 ? 0.0 : double(reliability.value(Reliability::Verified)) / double(total);
}

const QStringList &AnalyticsReport::tokenKinds()
{
    // The order is relied on elsewhere: kKindFields pairs its fields with these positions, and
    // AnalyticsModel takes the cache-read kind by index.
    static const QStringList kinds{
        QCoreApplication::translate("AnalyticsReport", "Input"),
        QCoreApplication::translate("AnalyticsReport", "Cache write"),
        QCoreApplication::translate("AnalyticsReport", "Cache read"),
        QCoreApplication::translate("AnalyticsReport", "Output"),
    };
    return kinds;
}

AnalyticsReport AnalyticsReport::build(const QList<SourcedBucket> &buckets, const QList<TimelineItem> &timeline,
                                       const QList<KelvoProject> &projects, const QList<KelvoActivity> &activity,
                                       const QList<SavedPrompt> &prompts, const QMap<Reliability, qint64> &reliability,
                                       int days, const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime start = UsageWindow::start(days, now, zone);
    // These pointers refer to elements of the caller's list, which must stay unchanged until the
    // shares are worked out.
    QList<const SourcedBucket *> kept;
    kept.reserve(buckets.size());
    for (const SourcedBucket &bucket : buckets) {
        if (bucket.bucket.day >= start)
            kept.append(&bucket);
    }
    AnalyticsReport report;
    addUsage(report, kept);
    report.byProject = AnalyticsShares::capped(AnalyticsShares::shares(kept, AnalyticsShares::projectKey(projects)));
    addTimeline(report, timeline, start, zone);
    addContexts(report, activity, start);
    addPrompts(report, prompts, start);
    report.reliability = reliability;
    addDays(report, start, now, zone);
    return report;
}
