#pragma once

#include "Usage/SourcedBucket.h"
#include "Usage/UsageIndexEntry.h"
#include "Usage/UsageSource.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <stop_token>

// The index of every Claude Code session log of the given sources. Files whose size and
// modification date match the cache are not read again; the others are parsed in parallel.
class UsageIndex
{
public:
    UsageIndex() = delete;

    using Entry = UsageIndexEntry;

    // What one load did, for the benchmark and the tests.
    struct Stats
    {
        qsizetype files = 0;      // log files found
        qint64 bytes = 0;         // their sizes added up
        qsizetype parsed = 0;     // files read whole and parsed (the others came from the cache)
        qint64 parsedBytes = 0;
        bool cacheWritten = false;    // the cache is being rewritten (see waitForCacheWrite)
        qsizetype foldersRead = 0;    // folders listed (the others were known and unchanged)
        bool recordsDecoded = false;  // the cache file's records were read
        qsizetype rebucketedLogs = 0; // logs whose records were bucketed again
    };

    // <data home>/KelvoAI/usage-cache-v2.json
    static QString cachePath();
    // A larger cache file is not read (it holds about 20 MB per gigabyte of logs).
    static constexpr qint64 maxCacheBytes = qint64(1) << 30;

    // Reads the cache at `cachePath`, finds every *.jsonl file below each source's folder,
    // parses what changed, rewrites the cache when its content changes and returns the
    // buckets of all records, days cut in `zone`. Blocking; never fails: what cannot be
    // read is left out and tried again next time. What it read is kept in memory for the
    // next load of the same cache, which then reads only what changed. The cache file is
    // replaced by a background task that the next load of the same cache waits for.
    static QList<SourcedBucket> load(const QList<UsageSource> &sources, const QString &cachePath,
                                     const QTimeZone &zone, Stats *stats = nullptr);
    // The same load, which ends early once `stop` is requested (the application quits):
    // between two logs, or two pieces of one. A stopped load gives nothing, writes no cache
    // file and keeps nothing of what it read; the next load reads those logs again.
    static std::optional<QList<SourcedBucket>> load(const QList<UsageSource> &sources, const QString &cachePath,
                                                    const QTimeZone &zone, const std::stop_token &stop,
                                                    Stats *stats = nullptr);

    // Returns once the last load's rewrite of the cache file, if any, has ended.
    static void waitForCacheWrite(const QString &cachePath);
};
