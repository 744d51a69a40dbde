/*
 * Fills one page registry by passing it through the registration function of each page area in
 * turn. The registry is taken by reference and stays the caller's; a new area needs both its
 * include and its call in registerPages().
 */
#include "App/AppPages.h"

#include "Pages/Accounts/AccountsPages.h"
#include "Pages/Activity/ActivityPages.h"
#include "Pages/Analytics/AnalyticsPages.h"
#include "Pages/Dashboard/DashboardPages.h"
#include "Pages/Extensions/ExtensionsPages.h"
#include "Pages/KnowledgeGraph/KnowledgeGraphPages.h"
#include "Pages/Memory/MemoryPages.h"
#include "Pages/Motion/MotionPages.h"
#include "Pages/Projects/ProjectsPages.h"
#include "Pages/PromptEngineer/PromptEngineerPage.h"
#include "Shell/Model/PageRegistry.h"

void registerPages(PageRegistry &pages)
{
    registerActivityPages(pages);
    registerAnalyticsPages(pages);
    registerAccountsPages(pages);
    registerProjectsPages(pages);
    registerKnowledgeGraphPages(pages);
    registerMemoryPages(pages);
    registerDashboardPages(pages);
    registerExtensionsPages(pages);
    registerPromptEngineerPages(pages);
    registerMotionPages(pages);
}
