/*
 * Groups usage buckets by a name that a key function supplies, adds up their tokens and ranks the
 * groups. shares does the grouping for any key, projectKey makes the key that names a bucket's
 * project or folder, and capped shortens a ranked list. capped keeps the leading entries as they
 * come, so its input must already be sorted.
 */
#include "Analytics/AnalyticsShares.h"

#include "Activity/CanonicalText.h"
#include "Base/LastPathComponent.h"
#include "Usage/ProjectMatcher.h"
#include "Usage/UsageTotals.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <memory>

namespace {
constexpr qsizetype kShownProjects = 7;

} // namespace

namespace AnalyticsShares {

QList<AnalyticsReport::Share> shares(const QList<const SourcedBucket *> &buckets, const Key &key)
{
    QHash<QString, qsizetype> index;
    QList<AnalyticsReport::Share> groups;
    for (const SourcedBucket *bucket : buckets) {
        const QString name = key(*bucket);
        // Groups are matched by the composed form of the name, but show the spelling met first.
        const QString composed = CanonicalText::composed(name);
        auto found = index.constFind(composed);
        if (found == index.constEnd()) {
            found = index.insert(composed, groups.size());
            groups.append({name, 0});
        }
        groups[*found].tokens = UsageTotals::saturatedSum(groups[*found].tokens, bucket->bucket.totals.tokens());
    }
    // Empty groups go only after the loop, since removing one earlier would shift the positions
    // held in index.
    groups.removeIf([](const AnalyticsReport::Share &share) { return share.tokens <= 0; });
    std::sort(groups.begin(), groups.end(), [](const AnalyticsReport::Share &a, const AnalyticsReport::Share &b) {
        // std::sort does not keep the order of equal elements, so the name settles ties.
        return a.tokens != b.tokens ? a.tokens > b.tokens : CanonicalText::less(a.name, b.name);
    });
    return groups;
}

QList<AnalyticsReport::Share> capped(QList<AnalyticsReport::Share> shares)
{
    if (shares.size() <= kShownProjects)
        return shares;
    // The tail is summed before resize drops it: of nine shares, the last two become one entry,
    // eight in all.
    qint64 rest = 0;
    for (qsizetype i = kShownProjects; i < shares.size(); ++i)
        rest = UsageTotals::saturatedSum(rest, shares.at(i).tokens);
    shares.resize(kShownProjects);
    shares.append({QCoreApplication::translate("AnalyticsReport", "Others"), rest});
    return shares;
}

Key projectKey(const QList<KelvoProject> &projects)
{
    auto names = std::make_shared<QHash<QString, QString>>();
    const QString folderPrefix = QCoreApplication::translate("AnalyticsReport", "Folder: ");
    // The projects are captured by value, so the key stays usable after the caller's list is gone.
    return [projects, names, folderPrefix](const SourcedBucket &bucket) {
        const QString &cwd = bucket.bucket.cwd;
        auto found = names->constFind(cwd);
        if (found == names->constEnd()) {
            const std::optional<KelvoProject> project = ProjectMatcher::project(cwd, projects);
            // Folders without a project that end in the same component get the same name, so
            // shares puts them into one group.
            found = names->insert(cwd, project ? project->name : folderPrefix + lastPathComponent(cwd));
        }
        return *found;
    };
}

} // namespace AnalyticsShares
