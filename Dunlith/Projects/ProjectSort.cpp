/*
 * Maps each sort order to its translated menu title.
 */
#include "Projects/ProjectSort.h"

#include <QCoreApplication>

QString title(ProjectSort sort)
{
    switch (sort) {
    case ProjectSort::recent:
        return QCoreApplication::translate("ProjectSort", "Recent activity");
    case ProjectSort::name:
        return QCoreApplication::translate("ProjectSort", "Name");
    case ProjectSort::created:
        return QCoreApplication::translate("ProjectSort", "Date created");
    }
    // Reached only with a value outside the enum; the switch has no default, so compilers can warn
    // about an untitled entry.
    return {};
}
