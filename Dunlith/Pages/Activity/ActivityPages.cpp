/*
 * Registers a factory that builds the activity page under the given parent, leaving its clock at
 * the default.
 */
#include "Pages/Activity/ActivityPages.h"

#include "Pages/Activity/AIActivityPage.h"
#include "Shell/Model/PageRegistry.h"

void registerActivityPages(PageRegistry &pages)
{
    pages.add(AppDestination::aiActivity, [](const AppEnvironment &environment, QWidget *parent) {
        return new AIActivityPage(environment, {}, parent);
    });
}
