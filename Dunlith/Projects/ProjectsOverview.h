#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoStore.h"

#include <QHash>
#include <QList>
#include <QString>

// What the projects list shows of the memory, read in one go: every project (archived ones
// too, most recently active first) and the statistics of each.
struct ProjectsOverview
{
    QList<KelvoProject> projects {};
    QHash<QString, KelvoStore::ProjectStats> stats {};

    // A list that cannot be read is left empty (the failure is logged); the other is still read.
    static ProjectsOverview read(const KelvoStore &store);

    bool operator==(const ProjectsOverview &) const = default;
};
