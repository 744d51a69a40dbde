#include "Pages/KnowledgeGraph/KnowledgeGraphPages.h"

#include "Pages/KnowledgeGraph/KnowledgeGraphPage.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/PageRegistry.h"

void registerKnowledgeGraphPages(PageRegistry &pages)
{
    // Kept: its web view, with the browser profile and page it loads, costs to make.
    pages.add(
        AppDestination::knowledgeGraph,
        [](const AppEnvironment &environment, QWidget *parent) -> QWidget * {
            if (!environment.kelvo || !environment.shell)
                return nullptr;
            return new KnowledgeGraphPage(*environment.kelvo, *environment.shell, parent);
        },
        PageLifetime::wholeRun);
}
