/*
 * Labels the filter menu, taking the status entries' labels from statusTitle by their raw value.
 */
#include "Projects/ProjectFilter.h"

#include "Projects/ProjectStatusText.h"

#include <QCoreApplication>

QString title(ProjectFilter filter)
{
    if (filter == ProjectFilter::all)
        return QCoreApplication::translate("ProjectFilter", "All");
    return statusTitle(toRaw(filter));
}
