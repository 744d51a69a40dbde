#include "Activity/ActivityMemory.h"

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

ActivityMemory ActivityMemory::read(const KelvoStore &store)
{
    return {orEmpty([&] { return store.projects(Archived::included); }),
            orEmpty([&] { return store.sessions(std::nullopt, sessionLimit); })};
}
