#pragma once

#include "Dashboards/WidgetKind.h"
#include "DesignSystem/Vocabulary/BentoSize.h"

#include <QUuid>

// One widget placed in a layout. Moving, resizing and removing address it by `id`, which
// is unique within its layout.
struct WidgetInstance
{
    QUuid id {};
    WidgetKind kind = WidgetKind::recentProjects;
    BentoSize size = BentoSize::Small;

    friend bool operator==(const WidgetInstance &, const WidgetInstance &) = default;
};
