#pragma once

#include "Base/EnumText.h"

#include <QString>

// The tabs of a project's workspace, in tab-bar order.
enum class ProjectTab { overview, architecture, tasks, files, memory, sessions, graph, settings };

template <>
struct EnumTexts<ProjectTab>
{
    static constexpr std::array<std::pair<ProjectTab, const char *>, 8> table {{
        {ProjectTab::overview, "overview"},
        {ProjectTab::architecture, "architecture"},
        {ProjectTab::tasks, "tasks"},
        {ProjectTab::files, "files"},
        {ProjectTab::memory, "memory"},
        {ProjectTab::sessions, "sessions"},
        {ProjectTab::graph, "graph"},
        {ProjectTab::settings, "settings"},
    }};
};

// The tab's title in the interface language.
QString title(ProjectTab tab);
