/*
 * Turns layouts into flat lists in their own order, so one comparison covers both content and
 * order. A layout without widgets gives an empty list.
 */
#pragma once

#include "Dashboards/DashboardStore.h"
#include "Base/UuidText.h"

#include <QStringList>

// Small readers that make layouts easy to compare in the dashboard tests.
namespace DashboardTesting {

// A small tokenUsage widget becomes "tokenUsage:small".
inline QStringList kindsAndSizes(const DashboardLayout &layout)
{
    QStringList list;
    for (const WidgetInstance &widget : layout.widgets)
        list.append(toRaw(widget.kind) + QLatin1Char(':') + toRaw(widget.size));
    return list;
}

inline QList<QUuid> widgetIds(const DashboardLayout &layout)
{
    QList<QUuid> ids;
    for (const WidgetInstance &widget : layout.widgets)
        ids.append(widget.id);
    return ids;
}

inline QStringList names(const QList<DashboardLayout> &layouts)
{
    QStringList list;
    for (const DashboardLayout &layout : layouts)
        list.append(layout.name);
    return list;
}

// The order counts, as tests compare the whole list. A change to the standard layout has to be
// made here too.
inline const QStringList standardKindsAndSizes {
    "recentProjects:large", "aiAccounts:medium",   "claudeLimits:large",
    "memoryStatus:medium",  "activeTasks:medium",  "recentActivity:medium",
    "graphPreview:medium",  "contextOptimization:small", "tokenUsage:small",
};

} // namespace DashboardTesting
