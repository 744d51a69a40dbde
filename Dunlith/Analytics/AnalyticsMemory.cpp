#include "Analytics/AnalyticsMemory.h"

namespace {

template <typename Read>
auto orEmpty(Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const KelvoStoreError &) {
        return {};
    }
}

} // namespace

AnalyticsMemory AnalyticsMemory::read(const KelvoStore &store, const QDateTime &windowStart)
{
    return {
        orEmpty([&] { return store.projects(Archived::included); }),
        orEmpty([&] { return store.sessions(std::nullopt, sessionLimit); }),
        orEmpty([&] { return store.activityOfKind(QStringLiteral("context_served"), windowStart); }),
        orEmpty([&] { return store.savedPrompts(std::nullopt, promptLimit); }),
        orEmpty([&] { return store.reliabilityCounts(); }),
    };
}
