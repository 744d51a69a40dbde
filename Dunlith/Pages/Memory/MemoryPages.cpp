/*
 * Registers a factory for the Memory page's destination, which gives null when the environment
 * lacks the hub or the shell the page needs by reference.
 */
#include "Pages/Memory/MemoryPages.h"

#include "Pages/Memory/MemoryExplorerPage.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/PageRegistry.h"

void registerMemoryPages(PageRegistry &pages)
{
    pages.add(AppDestination::memory, [](const AppEnvironment &environment, QWidget *parent) -> QWidget * {
        if (!environment.kelvo || !environment.shell)
            return nullptr;
        return new MemoryExplorerPage(*environment.kelvo, *environment.shell, parent);
    });
}
