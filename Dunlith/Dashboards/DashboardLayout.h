#pragma once

#include "Dashboards/WidgetInstance.h"

#include <QList>
#include <QString>
#include <QUuid>

// One named arrangement of widgets; the grid packs `widgets` in their order.
struct DashboardLayout
{
    QUuid id {};
    QString name {};
    QList<WidgetInstance> widgets {};

    // A new layout named "Default" (in the interface language) with the nine standard
    // widgets, every id fresh.
    static DashboardLayout standard();
    // The standard widgets alone, with fresh ids.
    static QList<WidgetInstance> standardWidgets();

    friend bool operator==(const DashboardLayout &, const DashboardLayout &) = default;
};
