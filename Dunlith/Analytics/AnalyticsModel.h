#pragma once

#include "Analytics/AnalyticsMemory.h"
#include "Analytics/AnalyticsReport.h"
#include "MemoryHub/KeptReadings.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class KelvoHub;
class QSettings;
class QTimeZone;
class UsageHub;

// The state of the Analytics page: the report on screen, its period and the daily chart's
// cache-read switch (both kept in the preferences). The report is rebuilt from the store and
// the usage hub when the page appears, when the period changes and after every completed
// usage refresh; never while drawing. The memory is read off the window's thread, and only
// when it changed since the last reading, which meanwhile shows. Main thread only.
class AnalyticsModel : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int defaultDays = 30;
    static constexpr int longestDays = 90;
    static QString daysKey() { return QStringLiteral("analyticsDays"); }
    static QString hideCacheReadsKey() { return QStringLiteral("analyticsHideCacheReads"); }

    // Either hub may be null. The period and the switch are read from `preferences` and
    // stored there; it outlives the model. `clock` defaults to the current time.
    AnalyticsModel(KelvoHub *kelvo, UsageHub *usage, QSettings &preferences, Clock clock = {},
                   QObject *parent = nullptr);

    // Rebuilds, asks the usage hub to refresh when its data is old, and rebuilds again once
    // that has finished.
    void appear();
    // Recomputes the report from the store (each failing read gives its empty value; read
    // again only when it changed) and the usage hub's current buckets and sessions: at once
    // from the last reading, again once the memory has been read; rebuilt() each time.
    void rebuild();

    const AnalyticsReport &report() const { return m_report; }
    // 7, 30 or 90; any other stored value reads as 30.
    int days() const { return m_days; }
    void setDays(int days);
    bool hideCacheReads() const { return m_hideCacheReads; }
    void setHideCacheReads(bool hide);
    // The daily chart's rows: the report's, without cache reads when they are hidden.
    QList<AnalyticsReport::DayTokens> dailyRows() const;
    // False only while no usage load has finished and one is running.
    bool showsReport() const;
    bool usageLoading() const;

signals:
    void reportChanged();
    void daysChanged(int days);
    void hideCacheReadsChanged(bool hide);
    void usageStateChanged();
    // A rebuild has ended: report() is the one it worked out.
    void rebuilt();

private:
    void buildReport(const AnalyticsMemory &memory, const QDateTime &now, const QTimeZone &zone);

    KelvoHub *m_kelvo;
    UsageHub *m_usage;
    QSettings &m_preferences;
    Clock m_clock;
    AnalyticsReport m_report;

    int m_days = defaultDays;
    bool m_hideCacheReads = false;
};
