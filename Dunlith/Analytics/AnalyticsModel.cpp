#include "Analytics/AnalyticsModel.h"

#include "Activity/ActivityTimeline.h"
#include "MemoryHub/KelvoHub.h"
#include "KelvoCore/StoreRead.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"
#include "Usage/UsageHub.h"
#include "Usage/UsageWindow.h"

#include <QFuture>
#include <QSettings>

namespace {
int storedDays(const QSettings &preferences)
{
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
    rebuild();
    if (m_usage)
        handedTo(this, m_usage->refreshIfNeeded()).then([this] { rebuild(); });
}

void AnalyticsModel::rebuild()
{
    KelvoStore *store = m_kelvo ? m_kelvo->store() : nullptr;
    const QDateTime now = m_clock();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QList<KelvoProject> projects =
        readOrEmpty(store, [](KelvoStore &s) { return s.projects(Archived::included); });
    const QList<KelvoSession> kelvoSessions =
        readOrEmpty(store, [](KelvoStore &s) { return s.sessions(std::nullopt, memorySessionLimit); });
    const QList<CodeSession> codeSessions = m_usage ? m_usage->sessions() : QList<CodeSession>();
    const QList<SourcedBucket> buckets = m_usage ? m_usage->buckets() : QList<SourcedBucket>();
    // Every served context of the window, however busy the rest of the log is.
    const QDateTime start = UsageWindow::start(m_days, now, zone);
    const QList<KelvoActivity> contexts = readOrEmpty(
        store, [&](KelvoStore &s) { return s.activityOfKind(QStringLiteral("context_served"), start); });
    const QList<SavedPrompt> prompts =
        readOrEmpty(store, [](KelvoStore &s) { return s.savedPrompts(std::nullopt, promptLimit); });
    const QMap<Reliability, qint64> reliability =
        readOrEmpty(store, [](KelvoStore &s) { return s.reliabilityCounts(); });

    const AnalyticsReport report =
        AnalyticsReport::build(buckets, ActivityTimeline::build(codeSessions, kelvoSessions, projects), projects,
                               contexts, prompts, reliability, m_days, now, zone);
    if (assignIfChanged(m_report, report))
        emit reportChanged();
}

void AnalyticsModel::setDays(int days)
{
    if (!assignIfChanged(m_days, days))
        return;
    m_preferences.setValue(daysKey(), days);
    emit daysChanged(days);
    rebuild();
}

void AnalyticsModel::setHideCacheReads(bool hide)
{
    if (!assignIfChanged(m_hideCacheReads, hide))
        return;
    m_preferences.setValue(hideCacheReadsKey(), hide);
    emit hideCacheReadsChanged(hide);
}

QList<AnalyticsReport::DayTokens> AnalyticsModel::dailyRows() const
{
    QList<AnalyticsReport::DayTokens> rows = m_report.daily;
    if (m_hideCacheReads) {
        const QString cacheRead = AnalyticsReport::tokenKinds().at(2);
        rows.removeIf([&](const AnalyticsReport::DayTokens &row) { return row.kind == cacheRead; });
    }
    return rows;
}

bool AnalyticsModel::showsReport() const
{
    return !m_usage || m_usage->loaded() || !m_usage->loading();
}

bool AnalyticsModel::usageLoading() const
{
    return m_usage && m_usage->loading();
}
