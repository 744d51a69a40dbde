#pragma once

#include "KelvoCore/KelvoProject.h"
#include "Projects/ProjectFilter.h"
#include "Projects/ProjectSort.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// The rules of the projects list: which projects a search and a status keep, and in which
// order they are shown. Free of any view.
class ProjectListing
{
public:
    ProjectListing() = delete;

    // Keeps the projects of the status (every one under `all`) whose name, summary or root
    // path contains the query (spaces and tabs around it dropped, case ignored), then sorts
    // them stably: ties keep the input order. Names are compared as `collation` orders
    // them, case ignored.
    static QList<KelvoProject> apply(QList<KelvoProject> projects, const QString &query,
                                     ProjectFilter filter, ProjectSort sort, const QLocale &collation);

    // The date the list shows and sorts by: the last activity, else the last update.
    static QDateTime activityDate(const KelvoProject &project);
    // The query as matched: spaces and tabs at both ends removed (line breaks kept), lower case.
    static QString normalizedQuery(const QString &query);
};
