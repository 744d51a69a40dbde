/*
 * Registers a factory that builds a ProjectsPage with default options for the projects
 * destination.
 */
#include "Pages/Projects/ProjectsPages.h"

#include "Pages/Projects/ProjectsPage.h"
#include "Shell/Model/PageRegistry.h"

void registerProjectsPages(PageRegistry &pages)
{
    pages.add(AppDestination::projects, [](const AppEnvironment &environment, QWidget *parent) {
        return new ProjectsPage(environment, {}, parent);
    });
}
