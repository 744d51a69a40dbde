/*
 * Keeps the activity page's timeline in step with its inputs. Usage sessions come from the usage
 * hub's signals and memory comes through reload() and showMemory(); both lead to rebuild(), which
 * builds the full list, filters it and then looks up the selection. A filter change starts at the
 * filtering step, a new selection at the lookup. Each stage compares before it stores, so signals
 * follow real changes.
 */
#include "Activity/ActivityModel.h"

#include "Activity/ActivityTimeline.h"
#include "Activity/CanonicalText.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AssignIfChanged.h"
#include "Usage/UsageHub.h"

#include <QSet>

#include <algorithm>

namespace {
QStringList distinctSorted(const QList<TimelineItem> &items, QString TimelineItem::*field)
{
    // Spellings with the same composed form count as one, and the first one met is the one
    // returned.
    QSet<QString> seen;
    QStringList result;
    for (const TimelineItem &item : items) {
        const QString composed = CanonicalText::composed(item.*field);
        if (!seen.contains(composed)) {
            seen.insert(composed);
            result.append(item.*field);
        }
    }
    std::sort(result.begin(), result.end(), CanonicalText::less);
    return result;
}
} // namespace

ActivityModel::ActivityModel(KelvoHub *kelvo, UsageHub *usage, Clock clock, QObject *parent)
    : QObject(parent)
    , m_kelvo(kelvo)
    , m_usage(usage)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    if (m_usage) {
        connect(m_usage, &UsageHub::sessionsChanged, this, &ActivityModel::rebuild);
        connect(m_usage, &UsageHub::loadingChanged, this, &ActivityModel::usageLoadingChanged);
        // The end of a first load is passed on through the same signal, with the current loading
        // state, so listeners also learn that usageLoaded() may have changed.
        connect(m_usage, &UsageHub::loadedChanged, this, [this] { emit usageLoadingChanged(usageLoading()); });
    }
    // This first timeline holds usage sessions alone; the memory is not read before reload() runs.
    rebuild();
}

void ActivityModel::appear()
{
    reload();
    if (m_usage)
        m_usage->refreshIfNeeded();
}

void ActivityModel::refresh()
{
    reload();
    if (m_usage)
        m_usage->refresh();
}

void ActivityModel::reload()
{
    // The page shows what it has: a failing read is not reported.
    if (!m_kelvo || !m_kelvo->store()) {
        // Empty lists passed as a fresh reading clear what an earlier store had given, and
        // memoryRead() is still emitted.
        showMemory({}, Reading::read);
        return;
    }
    m_kelvo->readings()->read<ActivityMemory>(
        this, {.read = &ActivityMemory::read},
        [this](const ActivityMemory &memory, Reading reading) { showMemory(memory, reading); });
}

void ActivityModel::showMemory(const ActivityMemory &memory, Reading reading)
{
    // An unchanged reading needs no rebuild, as the lists already held are current.
    if (reading != Reading::unchanged) {
        m_kelvoSessions = memory.sessions;
        if (assignIfChanged(m_projects, memory.projects))
            emit projectsChanged();
        rebuild();
    }
    // A kept reading updates the lists but does not announce that the memory was read.
    if (reading != Reading::kept)
        emit memoryRead();
}

void ActivityModel::setFilter(const ActivityFilter &filter)
{
    if (!assignIfChanged(m_filter, filter))
        return;
    emit filterChanged();
    // timelineChanged() goes out before the selection is looked up again, so a slot that reads
    // selected() at that moment still gets the previous item.
    if (refilter())
        emit timelineChanged();
    updateSelected();
}

void ActivityModel::setSelectedId(const std::optional<QString> &id)
{
    if (assignIfChanged(m_selectedId, id))
        updateSelected();
}

QStringList ActivityModel::providers() const
{
    return distinctSorted(m_all, &TimelineItem::provider);
}

QStringList ActivityModel::accounts() const
{
    return distinctSorted(m_all, &TimelineItem::account);
}

bool ActivityModel::usageLoaded() const
{
    return m_usage && m_usage->loaded();
}

bool ActivityModel::usageLoading() const
{
    return m_usage && m_usage->loading();
}

void ActivityModel::rebuild()
{
    bool changed = assignIfChanged(m_all, ActivityTimeline::build(m_usage ? m_usage->sessions() : QList<CodeSession>(),
                                                                  m_kelvoSessions, m_projects));
    // refilter() must stand on the left: after `changed ||` it would be skipped whenever the full
    // list changed, and visible() would keep the old items.
    changed = refilter() || changed;
    if (changed)
        emit timelineChanged();
    updateSelected();
}

bool ActivityModel::refilter()
{
    // In UTC: every item's bound is worked out from it, and a bound in local time consults
    // the time zone files at each step.
    const QDateTime now = m_clock().toUTC();
    QList<TimelineItem> visible;
    for (const TimelineItem &item : std::as_const(m_all)) {
        if (m_filter.matches(item, now))
            visible.append(item);
    }
    return assignIfChanged(m_visible, visible);
}

void ActivityModel::updateSelected()
{
    // The selected id is kept while its item is filtered out, so the item is selected again once
    // the filter lets it through.
    std::optional<TimelineItem> selected;
    if (m_selectedId) {
        const auto found = std::find_if(m_visible.begin(), m_visible.end(),
                                        [&](const TimelineItem &item) { return item.id == *m_selectedId; });
        if (found != m_visible.end())
            selected = *found;
    }
    if (assignIfChanged(m_selected, selected))
        emit selectedChanged();
}
