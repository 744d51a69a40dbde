/*
 * Maps each workspace tab to its translated title, looked up on each call, so a title follows the
 * translator installed at that time.
 */
#include "Projects/ProjectTab.h"

#include <QCoreApplication>

QString title(ProjectTab tab)
{
    switch (tab) {
    case ProjectTab::overview:
        return QCoreApplication::translate("ProjectTab", "Overview");
    case ProjectTab::architecture:
        return QCoreApplication::translate("ProjectTab", "Architecture");
    case ProjectTab::tasks:
        return QCoreApplication::translate("ProjectTab", "Tasks");
    case ProjectTab::files:
        return QCoreApplication::translate("ProjectTab", "Files");
    case ProjectTab::memory:
        return QCoreApplication::translate("ProjectTab", "Memory");
    case ProjectTab::sessions:
        return QCoreApplication::translate("ProjectTab", "Sessions");
    case ProjectTab::graph:
        // The title differs from the raw value "graph", so the two cannot be derived from each
        // other.
        return QCoreApplication::translate("ProjectTab", "Knowledge Graph");
    case ProjectTab::settings:
        return QCoreApplication::translate("ProjectTab", "Settings");
    }
    // Reached only with a value outside the enum.
    return {};
}
