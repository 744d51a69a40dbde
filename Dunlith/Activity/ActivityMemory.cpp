/*
 * Reads the projects and the sessions separately, so that one failing read does not cost the
 * other.
 */
#include "Activity/ActivityMemory.h"

#include "KelvoCore/StoreRead.h"

ActivityMemory ActivityMemory::read(const KelvoStore &store)
{
    return {readOrEmpty(&store, [](const KelvoStore &s) { return s.projects(Archived::included); }),
            readOrEmpty(&store, [](const KelvoStore &s) { return s.sessions(std::nullopt, sessionLimit); })};
}
