#pragma once

#include "Usage/SourcedBucket.h"
#include "Usage/UsageIndexEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The text of the usage cache file: one JSON object whose members are the absolute paths of
// log files, each holding {"size", "modified", "records"}, and first of all the member
// "summary" (never a log's path, since those are absolute). Dates are seconds since
// 2001-01-01 UTC. The file is one unit: any fault makes the whole of it unusable.
class UsageCache
{
public:
    UsageCache() = delete;

    using Entries = QList<std::pair<QString, UsageIndexEntry>>;

    // What the load that wrote the file found, so that a start whose logs are all unchanged
    // takes the buckets without reading a record: the time zone the days were cut in, every
    // log that gave records, in the order found, and the buckets of all of them.
    struct Summary
    {
        struct Log
        {
            QString account;
            QString path;
            qint64 size = 0;
            QDateTime modified;
            friend bool operator==(const Log &, const Log &) = default;
        };
        QByteArray zone;
        QList<Log> logs;
        QList<SourcedBucket> buckets;
        friend bool operator==(const Summary &, const Summary &) = default;
    };

    // Compact JSON, the summary first, then the entries in the given order.
    static QByteArray encode(const Entries &entries, const std::optional<Summary> &summary = std::nullopt);
    // Nothing when the text is not exactly such an object, every member present and typed.
    static std::optional<QHash<QString, UsageIndexEntry>> decode(const QByteArray &json);
    // The summary alone, read without going through the entries; nothing when the text does
    // not begin with a valid one.
    static std::optional<Summary> decodeSummary(const QByteArray &json);
};
