#pragma once

#include "Usage/UsageIndexEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The text of the usage cache file: one JSON object whose members are the absolute paths of
// log files, each holding {"size", "modified", "records"}. Dates are seconds since
// 2001-01-01 UTC. The file is one unit: any fault makes the whole of it unusable.
class UsageCache
{
public:
    UsageCache() = delete;

    using Entries = QList<std::pair<QString, UsageIndexEntry>>;

    // Compact JSON, members in the given order.
    static QByteArray encode(const Entries &entries);
    // Nothing when the text is not exactly such an object, every member present and typed.
    static std::optional<QHash<QString, UsageIndexEntry>> decode(const QByteArray &json);
};
