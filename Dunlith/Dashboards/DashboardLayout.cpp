/*
 * Builds the starting layout from a fixed table of widget kinds and sizes, listed in grid order.
 * Ids are created on each call, so two results compare unequal even though their kinds and sizes
 * match.
 */
#include "Dashboards/DashboardLayout.h"

#include <QCoreApplication>

QList<WidgetInstance> DashboardLayout::standardWidgets()
{
    // recentActivity stands here at medium although it is added at large.
    const std::pair<WidgetKind, BentoSize> standard[] = {
        {WidgetKind::recentProjects, BentoSize::Large},  {WidgetKind::aiAccounts, BentoSize::Medium},
        {WidgetKind::claudeLimits, BentoSize::Large},    {WidgetKind::memoryStatus, BentoSize::Medium},
        {WidgetKind::activeTasks, BentoSize::Medium},    {WidgetKind::recentActivity, BentoSize::Medium},
        {WidgetKind::graphPreview, BentoSize::Medium},   {WidgetKind::contextOptimization, BentoSize::Small},
        {WidgetKind::tokenUsage, BentoSize::Small},
    };
    QList<WidgetInstance> widgets;
    for (const auto &[kind, size] : standard)
        widgets.append({QUuid::createUuid(), kind, size});
    return widgets;
}

DashboardLayout DashboardLayout::standard()
{
    // The name is translated here and then held as ordinary text, so a later change of language
    // does not rename the layout.
    return {QUuid::createUuid(), QCoreApplication::translate("DashboardLayout", "Default"), standardWidgets()};
}
