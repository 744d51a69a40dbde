#include "App/AppPages.h"

#include "Shell/Model/PageRegistry.h"

void registerPages(PageRegistry &pages)
{
    // Each page family adds its page here, e.g.
    //   pages.add(AppDestination::projects, [](const AppEnvironment &environment, QWidget *parent) {
    //       return new ProjectsPage(environment, parent);
    //   });
    Q_UNUSED(pages);
}
