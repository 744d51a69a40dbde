#pragma once

#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoProject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class KelvoStore;

// A first memory for a project without reading its code: the stacks its top-level
// manifest files reveal, its top-level folders and the first plain paragraph of its README,
// recorded as inferred memories.
class ProjectScanner
{
public:
    ProjectScanner() = delete;

    struct Finding
    {
        // Recognised stacks, each once, in the order of the marker table.
        QStringList stacks {};
        // Top-level folders kept, sorted.
        QStringList folders {};
        // The README's first plain paragraph, at most 400 characters.
        std::optional<QString> readme {};
        bool operator==(const Finding &) const = default;
    };

    static inline const QString overviewTitle = QStringLiteral("Project overview (scan)");

    // Looks at the folder's top level only (and the head of its README). Reads only regular
    // files that lie inside the folder, a link only when its target does; anything else is
    // taken as absent. Never fails: an unreadable folder gives an empty finding.
    static Finding scan(const QString &folder);

    // Writes the finding as memories of the project: the overview (updated in place when
    // the project has one) and a module memory per folder that has none yet; sets the
    // project's summary to the README excerpt when the summary is empty. Returns the
    // memories written, the overview first. Throws the store's errors; what was written
    // before an error stays.
    static QList<KelvoNode> record(const Finding &finding, KelvoStore &store,
                                   const KelvoProject &project, const QString &source);
};
