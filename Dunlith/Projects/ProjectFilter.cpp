#include "Projects/ProjectFilter.h"

#include "Projects/ProjectStatusText.h"

QString title(ProjectFilter filter)
{
    return capitalizedStatus(toRaw(filter));
}
