/*
 * Filters and orders the projects list without touching any stored state. apply() normalizes the
 * query once, drops the projects that fail the status or the text test, then sorts what is left by
 * one of three orders.
 */
#include "Projects/ProjectListing.h"

#include "Base/SpacesAndTabs.h"

#include <QCollator>

#include <algorithm>

namespace {

bool keptByFilter(const KelvoProject &project, ProjectFilter filter)
{
    // The status is compared exactly, so a project stored as "Active" is kept under `all` but not
    // under `active`.
    return filter == ProjectFilter::all || project.status == toRaw(filter);
}

bool matches(const KelvoProject &project, const QString &needle)
{
    if (needle.isEmpty())
        return true;
    // The needle has to be lower case already, since only the project's texts are lowered here.
    return project.name.toLower().contains(needle) || project.summary.toLower().contains(needle)
           || (project.rootPath && project.rootPath->toLower().contains(needle));
}

} // namespace

QString ProjectListing::normalizedQuery(const QString &query)
{
    return trimmedOfSpacesAndTabs(query).toLower();
}

QDateTime ProjectListing::activityDate(const KelvoProject &project)
{
    return project.lastActivityAt.value_or(project.updatedAt);
}

QList<KelvoProject> ProjectListing::apply(QList<KelvoProject> projects, const QString &query,
                                          ProjectFilter filter, ProjectSort sort, const QLocale &collation)
{
    const QString needle = normalizedQuery(query);
    projects.removeIf([&](const KelvoProject &project) {
        return !keptByFilter(project, filter) || !matches(project, needle);
    });
    switch (sort) {
    case ProjectSort::recent:
        std::stable_sort(projects.begin(), projects.end(), [](const KelvoProject &a, const KelvoProject &b) {
            // Newest first; a project without recorded activity takes its place by its last
            // update.
            return activityDate(a) > activityDate(b);
        });
        break;
    case ProjectSort::name: {
        QCollator collator(collation);
        // Names that differ only in case compare as equal, so they keep their input order.
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(projects.begin(), projects.end(), [&](const KelvoProject &a, const KelvoProject &b) {
            return collator.compare(a.name, b.name) < 0;
        });
        break;
    }
    case ProjectSort::created:
        std::stable_sort(projects.begin(), projects.end(), [](const KelvoProject &a, const KelvoProject &b) {
            return a.createdAt > b.createdAt;
        });
        break;
    }
    return projects;
}
