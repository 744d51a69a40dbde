/*
 * Registers a factory that creates an AnalyticsPage for the analytics destination, with an empty
 * clock for the current time.
 */
#include "Pages/Analytics/AnalyticsPages.h"

#include "Pages/Analytics/AnalyticsPage.h"
#include "Shell/Model/PageRegistry.h"

void registerAnalyticsPages(PageRegistry &pages)
{
    pages.add(AppDestination::analytics, [](const AppEnvironment &environment, QWidget *parent) {
        return new AnalyticsPage(environment, {}, parent);
    });
}
