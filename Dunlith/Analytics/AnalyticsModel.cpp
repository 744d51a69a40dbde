/*
 * Keeps the analytics report current and stores the two settings of its page. The page appearing,
 * a new period and a finished usage refresh lead to rebuild, which obtains the memory reading and
 * passes it to buildReport, where it is joined with the usage hub's buckets and sessions. One
 * reading spans the longest period, so the chosen period is applied only while the report is
 * built.
 */
#include "Analytics/AnalyticsModel.h"

#include "Activity/ActivityTimeline.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"
#include "Usage/UsageHub.h"
#include "Usage/UsageWindow.h"

#include <QFuture>
#include <QTimeZone>
#include <QSettings>

namespace {
int storedDays(const QSettings &preferences)
{
    // A missing or non-numeric value leaves ok false; a stored 45 is numeric but not offered, so
    // it too gives 30.
    bool ok = false;
    const int days = preferences.value(AnalyticsModel::daysKey()).toInt(&ok);
    return ok && (days == 7 || days == 30 || days == 90) ? days : AnalyticsModel::defaultDays;
}
} // namespace

AnalyticsModel::AnalyticsModel(KelvoHub *kelvo, UsageHub *usage, QSettings &preferences, Clock clock,
                               QObject *parent)
    : QObject(parent)
    , m_kelvo(kelvo)
    , m_usage(usage)
    , m_preferences(preferences)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_days(storedDays(preferences))
    , m_hideCacheReads(preferences.value(hideCacheReadsKey(), false).toBool())
{
    if (m_usage) {
        connect(m_usage, &UsageHub::lastRefreshChanged, this, &AnalyticsModel::rebuild);
        connect(m_usage, &UsageHub::loadingChanged, this, &AnalyticsModel::usageStateChanged);
        connect(m_usage, &UsageHub::loadedChanged, this, &AnalyticsModel::usageStateChanged);
    }
}

void AnalyticsModel::appear()
{
    // Shows what is known already, without waiting for the usage refresh below.
    rebuild();
    if (m_usage)
        handedTo(this, m_usage->refreshIfNeeded()).then([this] { rebuild(); });
}

void AnalyticsModel::rebuild()
{
    // The time and zone are taken once, so a report built now and one built after the reading
    // cover the same window.
    const QDateTime now = m_clock();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Every served context of the longest period, however busy the rest of the log is: the
    // report keeps those of its own period, and another period needs no other reading.
    const QDateTime start = UsageWindow::start(longestDays, now, zone);
    // An unchanged memory leaves the report built from the kept reading just before.
    const auto build = [this, now, zone](const AnalyticsMemory &memory, Reading reading) {
        if (reading != Reading::unchanged)
            buildReport(memory, now, zone);
    };
    // Without a store an empty memory is passed on as a fresh reading, so the usage figures are
    // still reported.
    if (!m_kelvo || !m_kelvo->store()) {
        build({}, Reading::read);
        return;
    }
    // The key comes from the longest period's start and not from m_days, so going from 7 to 30
    // days asks for the same reading.
    m_kelvo->readings()->read<AnalyticsMemory>(
        this,
        {.read = [start](const KelvoStore &store) { return AnalyticsMemory::read(store, start); },
         .key = start.toString(Qt::ISODateWithMs)},
        build);
}

void AnalyticsModel::buildReport(const AnalyticsMemory &memory, const QDateTime &now, const QTimeZone &zone)
{
    const QList<CodeSession> codeSessions = m_usage ? m_usage->sessions() : QList<CodeSession>();
    const QList<SourcedBucket> buckets = m_usage ? m_usage->buckets() : QList<SourcedBucket>();
    const AnalyticsReport report =
        AnalyticsReport::build(buckets, ActivityTimeline::build(codeSessions, memory.sessions, memory.projects),
                               memory.projects, memory.contexts, memory.prompts, memory.reliability, m_days, now, zone);
    // An equal report raises no reportChanged, while rebuilt is emitted after each build.
    if (assignIfChanged(m_report, report))
        emit reportChanged();
    emit rebuilt();
}

void AnalyticsModel::setDays(int days)
{
    // m_days has to hold the new period before rebuild runs, because buildReport takes it from
    // there.
    if (!assignIfChanged(m_days, days))
        return;
    m_preferences.setValue(daysKey(), days);
    emit daysChanged(days);
    rebuild();
}

void AnalyticsModel::setHideCacheReads(bool hide)
{
    // No rebuild is needed: the report keeps its cache-read rows and dailyRows filters a copy.
    if (!assignIfChanged(m_hideCacheReads, hide))
        return;
    m_preferences.setValue(hideCacheReadsKey(), hide);
    emit hideCacheReadsChanged(hide);
}

QList<AnalyticsReport::DayTokens> AnalyticsModel::dailyRows() const
{
    QList<AnalyticsReport::DayTokens> rows = m_report.daily;
    if (m_hideCacheReads) {
        // Position 2 of tokenKinds is the cache-read kind, so this index depends on the order of
        // that list.
        const QString cacheRead = AnalyticsReport::tokenKinds().at(2);
        rows.removeIf([&](const AnalyticsReport::DayTokens &row) { return row.kind == cacheRead; });
    }
    return rows;
}

bool AnalyticsModel::showsReport() const
{
    // When usage is neither loaded nor loading there is nothing to wait for, so the report shows
    // with what it has.
    return !m_usage || m_usage->loaded() || !m_usage->loading();
}

bool AnalyticsModel::usageLoading() const
{
    return m_usage && m_usage->loading();
}
