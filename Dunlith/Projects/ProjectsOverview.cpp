/*
 * Reads the projects and their statistics inside a single store.reading call. Each read has its
 * own readOrEmpty, so a store error in one is caught before it can discard the other's result.
 */
#include "Projects/ProjectsOverview.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcProjects, "ai.kelvo.projects")

template <typename Read>
auto readOrEmpty(Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const KelvoStoreError &error) {
        qCWarning(lcProjects) << "cannot read the projects:" << error.what();
        return {};
    }
}

} // namespace

ProjectsOverview ProjectsOverview::read(const KelvoStore &store)
{
    return store.reading([&] {
        return ProjectsOverview {readOrEmpty([&] { return store.projects(Archived::included); }),
                                 readOrEmpty([&] { return store.projectStats(); })};
    });
}
