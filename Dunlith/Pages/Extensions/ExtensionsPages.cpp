/*
 * Gives the registry a factory for each of three destinations. Extensions and skills share one
 * page class and differ in the mode passed to it, while MCP servers have a class of their own. A
 * factory call makes a new page under the given parent.
 */
#include "Pages/Extensions/ExtensionsPages.h"

#include "Pages/Extensions/ExtensionsPage.h"
#include "Pages/Extensions/MCPServersPage.h"
#include "Shell/Model/PageRegistry.h"

void registerExtensionsPages(PageRegistry &pages)
{
    pages.add(AppDestination::extensions, [](const AppEnvironment &environment, QWidget *parent) {
        return new ExtensionsPage(ExtensionsPage::Mode::all, environment, parent);
    });
    pages.add(AppDestination::skills, [](const AppEnvironment &environment, QWidget *parent) {
        return new ExtensionsPage(ExtensionsPage::Mode::skills, environment, parent);
    });
    pages.add(AppDestination::mcpServers, [](const AppEnvironment &environment, QWidget *parent) {
        return new MCPServersPage(environment, parent);
    });
}
