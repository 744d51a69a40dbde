#pragma once

#include "Analytics/AnalyticsReport.h"

#include <functional>

// The token shares of the report: groups of buckets by a key, largest first.
namespace AnalyticsShares {

using Key = std::function<QString(const SourcedBucket &)>;

// Tokens (input, output, cache read and write) per key; empty groups left out; largest
// first, equal ones by name.
QList<AnalyticsReport::Share> shares(const QList<const SourcedBucket *> &buckets, const Key &key);

// The first seven shares, then one named "Others" holding the rest.
QList<AnalyticsReport::Share> capped(QList<AnalyticsReport::Share> shares);

// The name of a folder's project, else "Folder: <last component>"; one lookup per folder.
Key projectKey(const QList<KelvoProject> &projects);

} // namespace AnalyticsShares
