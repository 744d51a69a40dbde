#include "App/AppPages.h"

#include "Pages/KnowledgeGraph/KnowledgeGraphPages.h"
#include "Pages/Memory/MemoryPages.h"
#include "Pages/Projects/ProjectsPages.h"
#include "Shell/Model/PageRegistry.h"

void registerPages(PageRegistry &pages)
{
    registerProjectsPages(pages);
    registerKnowledgeGraphPages(pages);
    registerMemoryPages(pages);
}
