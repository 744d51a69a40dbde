/*
 * Registers a factory that builds a new dashboard page, under the given parent, for the dashboard
 * destination.
 */
#include "Pages/Dashboard/DashboardPages.h"

#include "Pages/Dashboard/DashboardPage.h"
#include "Shell/Model/PageRegistry.h"

void registerDashboardPages(PageRegistry &pages)
{
    pages.add(AppDestination::dashboard, [](const AppEnvironment &environment, QWidget *parent) {
        return new DashboardPage(environment, parent);
    });
}
