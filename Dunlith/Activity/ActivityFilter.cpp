/*
 * Decides whether a timeline item passes the page's filter: the date bound is tested first, then
 * project, provider, account and status, all of which must agree.
 */
#include "Activity/ActivityFilter.h"

#include "Activity/CanonicalText.h"

#include <QHash>

size_t qHash(ActivityFilter::Status status, size_t seed)
{
    return qHash(toRaw(status), seed);
}

namespace {
bool projectPasses(const std::optional<QString> &wanted, const TimelineItem &item)
{
    if (!wanted)
        return true;
    // The marker is tested before any id comparison, and an item without a project passes for the
    // marker alone, not for a project id.
    if (*wanted == ActivityFilter::otherFolders())
        return !item.project;
    return item.project && CanonicalText::equal(item.project->id, *wanted);
}

bool textPasses(const std::optional<QString> &wanted, const QString &value)
{
    return !wanted || CanonicalText::equal(*wanted, value);
}

bool statusPasses(ActivityFilter::Status status, const TimelineItem &item)
{
    switch (status) {
    case ActivityFilter::Status::all:
        return true;
    case ActivityFilter::Status::synced:
        return item.synced();
    case ActivityFilter::Status::notSynced:
        return !item.synced();
    }
    return true;
}
} // namespace

bool ActivityFilter::matches(const TimelineItem &item, const QDateTime &now) const
{
    // The product is worked out in 64 bits: 30 days are 2,592,000,000 ms, more than a 32-bit int
    // holds.
    if (days && item.date < now.addMSecs(-qint64(*days) * 86400 * 1000))
        return false;
    return projectPasses(project, item) && textPasses(provider, item.provider)
        && textPasses(account, item.account) && statusPasses(status, item);
}
