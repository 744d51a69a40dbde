#pragma once

#include "Base/EnumText.h"

#include <QString>

// The sort menu of the projects list.
enum class ProjectSort { recent, name, created };

template <>
struct EnumTexts<ProjectSort>
{
    static constexpr std::array<std::pair<ProjectSort, const char *>, 3> table {{
        {ProjectSort::recent, "recent"},
        {ProjectSort::name, "name"},
        {ProjectSort::created, "created"},
    }};
};

// The menu title in the interface language.
QString title(ProjectSort sort);
