#include "Usage/UsageIndex.h"

#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Platform/RegularFile.h"
#include "Usage/LogFileReader.h"
#include "Usage/LogFolderScan.h"
#include "Usage/UsageAggregate.h"
#include "Usage/UsageCache.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace {

// A cached entry still describes a file whose size is the same and whose modification date
// moved by at most this much.
constexpr qint64 modifiedToleranceMSecs = 1;

struct Job
{
    QString account;
    QString path;
    qint64 size = 0;
    QDateTime modified;
    bool subagent = false;
    std::optional<UsageIndexEntry> entry;
};

// The cache file: our own, so a link may not lead out of our folders.
std::optional<QByteArray> readCacheFile(const QString &cachePath)
{
    auto text = RegularFile::read(cachePath, {.maxBytes = UsageIndex::maxCacheBytes,
                                              .spareCapacity = qsizetype(simdjson::SIMDJSON_PADDING)});
    return text ? std::optional<QByteArray>(std::move(*text)) : std::nullopt;
}

// Which file a cache text was read from or written to: the same device, inode, size and
// modification time mean the same content.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;

    static FileIdentity of(const struct stat &status)
    {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                status.st_mtim.tv_nsec};
    }
    static std::optional<FileIdentity> of(const QString &path)
    {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::nullopt;
        return of(status);
    }
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The logs are read on threads of their own. Qt's painting splits large fills over the
// global pool and the window's thread waits for them: a first reading holding every thread of
// that pool for seconds would freeze the window, and keep it from seeing the quit.
QThreadPool &readingPool()
{
    static QThreadPool pool;
    return pool;
}

// Parses the jobs without an entry, in parallel; each gets the entry of what it read, or
// stays without one when its file cannot be read. False when `stop` cut the parsing short:
// the jobs are then left as they were.
bool parseChanged(std::vector<Job> &jobs, UsageIndex::Stats &stats, const std::stop_token &stop)
{
    std::vector<size_t> toParse;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].entry)
            toParse.push_back(i);
    }
    // Largest first, so that one big file started last does not keep the others waiting.
    std::stable_sort(toParse.begin(), toParse.end(),
                     [&](size_t a, size_t b) { return jobs[a].size > jobs[b].size; });

    // One reader per worker, each taking the next file until none is left: a reader keeps
    // its buffers from one file to the next.
    std::vector<std::optional<UsageIndexEntry>> results(jobs.size());
    std::atomic<size_t> next = 0;
    std::vector<int> workers(size_t(std::max(1, readingPool().maxThreadCount())));
    QtConcurrent::blockingMap(&readingPool(), workers, [&](int &) {
        LogFileReader reader;
        for (size_t k = next++; k < toParse.size() && !stop.stop_requested(); k = next++) {
            const Job &job = jobs[toParse[k]];
            std::optional<QList<UsageRecord>> records = reader.records(job.path, job.subagent, stop);
            if (records)
                results[toParse[k]] = UsageIndexEntry{job.size, job.modified, std::move(*records)};
        }
    });
    for (const size_t i : toParse) {
        if (results[i]) {
            ++stats.parsed;
            stats.parsedBytes += jobs[i].size;
        }
    }
    if (stop.stop_requested())
        return false;
    for (const size_t i : toParse)
        jobs[i].entry = std::move(results[i]);
    return true;
}

// What the index keeps of one cache file between loads in this process, so that a refresh
// reads again only what changed: the folders' listings, the records of every log once they
// were needed, and the buckets of each group of sessions.
struct CacheWrite
{
    bool written = false;
    std::optional<FileIdentity> file; // the cache file after the write
};

struct IndexState
{
    QFuture<CacheWrite> pendingWrite; // the rewrite of the cache file, while it runs
    std::optional<FileIdentity> cacheFile; // the cache file as last read or written
    std::optional<UsageCache::Summary> summary; // of the last load, or as the cache file says
    std::optional<QHash<QString, UsageIndexEntry>> entries; // every log's records, once decoded
    bool entriesFromFile = false; // `entries` is what the cache file holds
    LogFolderScan folders;
    UsageAggregate aggregate;
};

// One state per cache path. A load takes its state out and puts it back: two loads of one
// cache at once (never the case in the application) do not share one.
class StateMemory
{
public:
    std::unique_ptr<IndexState> take(const QString &cachePath)
    {
        const QMutexLocker locker(&m_lock);
        std::unique_ptr<IndexState> state = std::move(m_states[cachePath]);
        m_states.erase(cachePath);
        return state ? std::move(state) : std::make_unique<IndexState>();
    }
    void put(const QString &cachePath, std::unique_ptr<IndexState> state)
    {
        const QMutexLocker locker(&m_lock);
        m_states[cachePath] = std::move(state);
    }

private:
    QMutex m_lock;
    std::unordered_map<QString, std::unique_ptr<IndexState>> m_states;
};

StateMemory &stateMemory()
{
    static StateMemory memory;
    return memory;
}

bool sameModified(const QDateTime &a, const QDateTime &b)
{
    return qAbs(a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch()) <= modifiedToleranceMSecs;
}

// The summary still tells the buckets when the logs found are the very ones it lists.
bool describes(const UsageCache::Summary &summary, const std::vector<LogFolderScan::Log> &found,
               const QByteArray &zone)
{
    if (summary.zone != zone || qsizetype(found.size()) != summary.logs.size())
        return false;
    for (size_t i = 0; i < found.size(); ++i) {
        const UsageCache::Summary::Log &listed = summary.logs[qsizetype(i)];
        if (listed.size != found[i].size || !sameModified(listed.modified, found[i].modified)
            || listed.path != found[i].path || listed.account != found[i].account)
            return false;
    }
    return true;
}

std::vector<Job> jobsFor(std::vector<LogFolderScan::Log> found, const QHash<QString, UsageIndexEntry> &cached)
{
    std::vector<Job> jobs;
    jobs.reserve(found.size());
    for (LogFolderScan::Log &log : found) {
        Job job{std::move(log.account), std::move(log.path), log.size, log.modified, log.subagent, std::nullopt};
        const auto hit = cached.constFind(job.path);
        if (hit != cached.cend() && hit->size == job.size && sameModified(hit->modified, job.modified))
            job.entry = *hit;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

UsageCache::Summary summaryOf(const std::vector<Job> &jobs, const QByteArray &zone,
                              const QList<SourcedBucket> &buckets)
{
    UsageCache::Summary summary{zone, {}, buckets};
    summary.logs.reserve(qsizetype(jobs.size()));
    for (const Job &job : jobs) {
        if (job.entry)
            summary.logs.append({job.account, job.path, job.entry->size, job.entry->modified});
    }
    return summary;
}

// Hands the cache to a background task that rewrites the file, and takes in the state what
// the file is about to hold. The buckets do not wait for the file: its encoding and its
// flush to the disk are the slowest part of a first load.
void writeCache(const QString &cachePath, const std::vector<Job> &jobs, const UsageCache::Summary &summary,
                IndexState &state)
{
    UsageCache::Entries entries;
    QHash<QString, UsageIndexEntry> byPath;
    for (const Job &job : jobs) {
        if (job.entry && !byPath.contains(job.path)) {
            byPath.insert(job.path, *job.entry);
            entries.append({job.path, *job.entry});
        }
    }
    state.entries = std::move(byPath);
    state.entriesFromFile = false;
    state.pendingWrite = QtConcurrent::run([cachePath, entries = std::move(entries), summary] {
        // A failure to make the folder shows as the write's own.
        [[maybe_unused]] const auto made = Folders::create(QFileInfo(cachePath).absolutePath(), FolderAccess::ownerOnly);
        const bool written =
            AtomicFile::write(cachePath, UsageCache::encode(entries, summary), {.newFileMode = AtomicFile::ownerOnly})
                .has_value();
        return CacheWrite{written, FileIdentity::of(cachePath)};
    });
}

// Waits for the state's rewrite of the cache, if one runs, and takes in what it left.
void finishWrite(IndexState &state)
{
    if (!state.pendingWrite.isValid())
        return;
    const CacheWrite done = state.pendingWrite.result();
    state.pendingWrite = {};
    state.cacheFile = done.file;
    state.entriesFromFile = done.written;
}

} // namespace

void UsageIndex::waitForCacheWrite(const QString &cachePath)
{
    std::unique_ptr<IndexState> state = stateMemory().take(cachePath);
    finishWrite(*state);
    stateMemory().put(cachePath, std::move(state));
}

QString UsageIndex::cachePath()
{
    return AppPaths::kelvoDataFolder() + QStringLiteral("/usage-cache-v2.json");
}

QList<SourcedBucket> UsageIndex::load(const QList<UsageSource> &sources, const QString &cachePath,
                                      const QTimeZone &zone, Stats *stats)
{
    return *load(sources, cachePath, zone, std::stop_token(), stats);
}

std::optional<QList<SourcedBucket>> UsageIndex::load(const QList<UsageSource> &sources, const QString &cachePath,
                                                     const QTimeZone &zone, const std::stop_token &stop,
                                                     Stats *statsOut)
{
    Stats stats;
    std::unique_ptr<IndexState> state = stateMemory().take(cachePath);
    finishWrite(*state);
    // What this process knows of the cache holds only while the file is the one it read or
    // wrote; a file deleted or replaced meanwhile is read again.
    if (FileIdentity::of(cachePath) != state->cacheFile) {
        state->cacheFile = FileIdentity::of(cachePath);
        state->summary.reset();
        state->entries.reset();
        state->entriesFromFile = false;
    }
    std::vector<LogFolderScan::Log> found = state->folders.find(sources);
    stats.files = qsizetype(found.size());
    for (const LogFolderScan::Log &log : found)
        stats.bytes += log.size;
    stats.foldersRead = state->folders.foldersRead();
    const QByteArray zoneId = zone.id();

    // Until a log changes, the buckets the cache file sums up are the answer: no record is
    // read, nothing is written. A cache whose last rewrite failed is not what the summary
    // says: the load goes on and writes it again.
    std::optional<QByteArray> text;
    if (!state->entries && !state->summary && state->cacheFile) {
        text = readCacheFile(cachePath);
        state->summary = text ? UsageCache::decodeSummary(*text) : std::nullopt;
    }
    const bool summaryOnDisk = !state->entries || state->entriesFromFile;
    if (summaryOnDisk && state->summary && describes(*state->summary, found, zoneId)) {
        const QList<SourcedBucket> buckets = state->summary->buckets;
        stateMemory().put(cachePath, std::move(state));
        if (statsOut)
            *statsOut = stats;
        return buckets;
    }
    if (!state->entries) {
        if (!text && state->cacheFile)
            text = readCacheFile(cachePath);
        state->entries = text ? UsageCache::decode(*text) : std::nullopt;
        state->entriesFromFile = state->entries.has_value();
        stats.recordsDecoded = state->entriesFromFile;
        if (!state->entries)
            state->entries.emplace();
    }

    std::vector<Job> jobs = jobsFor(std::move(found), *state->entries);
    if (!parseChanged(jobs, stats, stop)) {
        // Nothing of this load reached the state: the next one starts from the same place.
        stateMemory().put(cachePath, std::move(state));
        if (statsOut)
            *statsOut = stats;
        return std::nullopt;
    }

    std::vector<UsageAggregate::Log> logs;
    logs.reserve(jobs.size());
    QSet<QString> paths;
    bool parsedAny = false;
    for (const Job &job : jobs) {
        if (!job.entry)
            continue;
        logs.push_back({job.account, job.path, job.entry->records});
        paths.insert(job.path);
        const auto before = state->entries->constFind(job.path);
        parsedAny = parsedAny || before == state->entries->cend()
                    || before->records.constData() != job.entry->records.constData();
    }
    const QList<SourcedBucket> buckets = state->aggregate.update(logs, zone);
    stats.rebucketedLogs = state->aggregate.rebucketedLogs();

    UsageCache::Summary summary = summaryOf(jobs, zoneId, buckets);
    // The cache is rewritten only when its content changes: the same logs and records give
    // the same text again.
    const bool entriesChanged =
        !state->entriesFromFile || parsedAny || paths.size() != state->entries->size();
    if (entriesChanged || !state->summary || *state->summary != summary) {
        writeCache(cachePath, jobs, summary, *state);
        stats.cacheWritten = true;
    }
    state->summary = std::move(summary);
    stateMemory().put(cachePath, std::move(state));
    if (statsOut)
        *statsOut = stats;
    return buckets;
}
