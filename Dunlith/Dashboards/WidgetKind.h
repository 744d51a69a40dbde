#pragma once

#include "Base/EnumText.h"
#include "DesignSystem/Vocabulary/BentoSize.h"

#include <QString>

// The kinds of dashboard widget, in the order the widget library offers them. The raw
// texts (the case names) are what layouts.json stores.
enum class WidgetKind {
    recentProjects,
    aiAccounts,
    memoryStatus,
    activeTasks,
    recentActivity,
    graphPreview,
    activeProjects,
    contextOptimization,
    tokenUsage,
    claudeLimits,
};

template <>
struct EnumTexts<WidgetKind>
{
    static constexpr std::array<std::pair<WidgetKind, const char *>, 10> table {{
        {WidgetKind::recentProjects, "recentProjects"},
        {WidgetKind::aiAccounts, "aiAccounts"},
        {WidgetKind::memoryStatus, "memoryStatus"},
        {WidgetKind::activeTasks, "activeTasks"},
        {WidgetKind::recentActivity, "recentActivity"},
        {WidgetKind::graphPreview, "graphPreview"},
        {WidgetKind::activeProjects, "activeProjects"},
        {WidgetKind::contextOptimization, "contextOptimization"},
        {WidgetKind::tokenUsage, "tokenUsage"},
        {WidgetKind::claudeLimits, "claudeLimits"},
    }};
};

// The title and one-sentence summary in the interface language, looked up when asked.
QString title(WidgetKind kind);
QString summary(WidgetKind kind);
// The symbol drawn beside the title.
QString systemImage(WidgetKind kind);
// The size a widget of this kind gets when it is added to a layout.
BentoSize sizeWhenAdded(WidgetKind kind);

size_t qHash(WidgetKind kind, size_t seed = 0);
