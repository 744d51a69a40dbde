/*
 * Reads the report's five inputs from the store, each through its own readOrEmpty call so that
 * failures stay separate.
 */
#include "Analytics/AnalyticsMemory.h"

#include "KelvoCore/StoreRead.h"

AnalyticsMemory AnalyticsMemory::read(const KelvoStore &store, const QDateTime &windowStart)
{
    // The results fill the struct by position, so they must stay in the order its fields are
    // declared.
    return {
        readOrEmpty(&store, [](const KelvoStore &s) { return s.projects(Archived::included); }),
        readOrEmpty(&store, [](const KelvoStore &s) { return s.sessions(std::nullopt, sessionLimit); }),
        readOrEmpty(&store,
                    [&](const KelvoStore &s) { return s.activityOfKind(QStringLiteral("context_served"), windowStart); }),
        readOrEmpty(&store, [](const KelvoStore &s) { return s.savedPrompts(std::nullopt, promptLimit); }),
        readOrEmpty(&store, [](const KelvoStore &s) { return s.reliabilityCounts(); }),
    };
}
