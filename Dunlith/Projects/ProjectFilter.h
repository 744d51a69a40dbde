#pragma once

#include "Base/EnumText.h"

#include <QString>

// The status menu of the projects list. `all` keeps every project; the others keep the
// projects whose status text is exactly the raw value.
enum class ProjectFilter { all, active, inactive, archived };

template <>
struct EnumTexts<ProjectFilter>
{
    static constexpr std::array<std::pair<ProjectFilter, const char *>, 4> table {{
        {ProjectFilter::all, "all"},
        {ProjectFilter::active, "active"},
        {ProjectFilter::inactive, "inactive"},
        {ProjectFilter::archived, "archived"},
    }};
};

// "All", then the status titles ("Archived"), in the interface language.
QString title(ProjectFilter filter);
