#pragma once

#include "Activity/ActivityFilter.h"
#include "Activity/ActivityMemory.h"
#include "Activity/TimelineItem.h"
#include "MemoryHub/KeptReadings.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class KelvoHub;
class UsageHub;

// The state of the AI Activity page: the memory read on demand, the filter, the selection,
// and the timeline built from them and the usage hub's sessions. The timeline is rebuilt
// when an input changes (usage sessions, a reload, the filter), never on a read. Main
// thread only; lives as long as the page.
class ActivityModel : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // Either hub may be null: its part of the timeline is then empty. `clock` defaults to
    // the current time; it dates the filter's bound and the day sections.
    ActivityModel(KelvoHub *kelvo, UsageHub *usage, Clock clock = {}, QObject *parent = nullptr);

    // Reads the memory, then asks the usage hub to refresh when its data is old.
    void appear();
    // Reads the memory, then makes the usage hub read the logs again.
    void refresh();
    // Reads every project (archived too) and the newest memory sessions, off the window's
    // thread when the memory changed since they were last read (memoryRead() once read); the
    // last reading shows meanwhile. A missing store or a failing read gives empty lists.
    void reload();

    const QList<KelvoProject> &projects() const { return m_projects; }
    const QList<KelvoSession> &kelvoSessions() const { return m_kelvoSessions; }

    const ActivityFilter &filter() const { return m_filter; }
    void setFilter(const ActivityFilter &filter);

    const std::optional<QString> &selectedId() const { return m_selectedId; }
    void setSelectedId(const std::optional<QString> &id);

    // Every item, newest first.
    const QList<TimelineItem> &all() const { return m_all; }
    // The items that pass the filter, in the order of all().
    const QList<TimelineItem> &visible() const { return m_visible; }
    // The visible item whose id is selected.
    const std::optional<TimelineItem> &selected() const { return m_selected; }
    // The distinct providers and accounts of all items, in canonical text order.
    QStringList providers() const;
    QStringList accounts() const;

    QDateTime now() const { return m_clock(); }
    bool usageLoaded() const;
    bool usageLoading() const;

signals:
    void projectsChanged();
    void filterChanged();
    // all() or visible() changed.
    void timelineChanged();
    // selected() changed: another item, or the item shown or hidden.
    void selectedChanged();
    void usageLoadingChanged(bool loading);
    // A reload has read the memory, or found it unchanged.
    void memoryRead();

private:
    void showMemory(const ActivityMemory &memory, Reading reading);
    void rebuild();
    // True when visible() changed.
    bool refilter();
    void updateSelected();

    KelvoHub *m_kelvo;
    UsageHub *m_usage;
    Clock m_clock;
    QList<KelvoProject> m_projects;
    QList<KelvoSession> m_kelvoSessions;
    ActivityFilter m_filter;
    std::optional<QString> m_selectedId;
    QList<TimelineItem> m_all;
    QList<TimelineItem> m_visible;
    std::optional<TimelineItem> m_selected;
};
