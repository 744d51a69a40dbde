#include "UsageIndex.h"

#include "AppPaths.h"
#include "AtomicFile.h"
#include "ClaudeCodeLog.h"
#include "UsageCache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A cached entry still describes a file whose size is the same and whose modification date
// moved by at most this much.
constexpr qint64 modifiedToleranceMSecs = 1;
// The date of a file whose date cannot be read: 0001-01-01 UTC.
constexpr qint64 distantPastMSecs = -62135596800000LL;

struct Job
{
    QString account;
    QString path;
    qint64 size = 0;
    QDateTime modified;
    bool subagent = false;
    std::optional<UsageIndexEntry> entry;
};

// The whole file, read with read(2). Never a memory map: Claude Code appends to and rewrites
// its logs while we read them, and a mapped file that shrinks kills the reader with SIGBUS.
// The buffer keeps room for simdjson's padding after the data. Only regular files are read
// (a FIFO would block the load forever).
std::optional<QByteArray> readWholeFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    constexpr qsizetype padding = qsizetype(simdjson::SIMDJSON_PADDING);
    QByteArray buffer(qsizetype(std::max<off_t>(status.st_size, 0)) + 4096 + padding,
                      Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (buffer.size() - size < padding + 1)
            buffer.resize(buffer.size() * 2);
        const ssize_t n = ::read(fd, buffer.data() + size, size_t(buffer.size() - size - padding));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        size += n;
    }
    ::close(fd);
    buffer.resize(size); // keeps the allocation, so the padding stays readable
    return buffer;
}

bool isLogFile(const QString &name)
{
    static const QString extension = QStringLiteral(".jsonl");
    return name.size() > extension.size() && name.endsWith(extension);
}

// A log below a folder named "subagents" (inside the source folder) is a subagent's.
bool isSubagentLog(const QString &root, const QString &path)
{
    const QStringList folders = path.mid(root.size() + 1).split(QLatin1Char('/'));
    return folders.mid(0, folders.size() - 1).contains(QStringLiteral("subagents"));
}

QDateTime modifiedDate(const QFileInfo &info)
{
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? modified.toUTC()
                              : QDateTime::fromMSecsSinceEpoch(distantPastMSecs, Qt::UTC);
}

std::optional<QHash<QString, UsageIndexEntry>> readCache(const QString &cachePath)
{
    const std::optional<QByteArray> bytes = readWholeFile(cachePath);
    return bytes ? UsageCache::decode(*bytes) : std::nullopt;
}

std::vector<Job> findLogs(const QList<UsageSource> &sources,
                          const QHash<QString, UsageIndexEntry> &cached)
{
    std::vector<Job> jobs;
    for (const UsageSource &source : sources) {
        const QString root = QDir::cleanPath(QDir(source.projectsDirectory).absolutePath());
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            if (!isLogFile(info.fileName()))
                continue;
            Job job;
            job.account = source.account;
            job.path = info.filePath();
            job.size = info.exists() ? info.size() : 0;
            job.modified = modifiedDate(info);
            job.subagent = isSubagentLog(root, job.path);
            const auto hit = cached.constFind(job.path);
            if (hit != cached.cend() && hit->size == job.size
                && qAbs(hit->modified.toMSecsSinceEpoch() - job.modified.toMSecsSinceEpoch())
                       <= modifiedToleranceMSecs)
                job.entry = *hit;
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

// Parses the jobs without an entry, in parallel; each gets the entry of what it read, or
// stays without one when its file cannot be read.
void parseChanged(std::vector<Job> &jobs, UsageIndex::Stats &stats)
{
    std::vector<size_t> toParse;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].entry)
            toParse.push_back(i);
    }
    // Largest first, so that one big file started last does not keep the others waiting.
    std::stable_sort(toParse.begin(), toParse.end(),
                     [&](size_t a, size_t b) { return jobs[a].size > jobs[b].size; });

    std::vector<std::optional<UsageIndexEntry>> results(jobs.size());
    QMutex lock;
    QtConcurrent::blockingMap(toParse, [&](size_t i) {
        const Job &job = jobs[i];
        const std::optional<QByteArray> bytes = readWholeFile(job.path);
        if (!bytes)
            return;
        UsageIndexEntry entry{job.size, job.modified, ClaudeCodeLog::parse(*bytes, job.subagent)};
        const QMutexLocker locker(&lock);
        results[i] = std::move(entry);
    });
    for (const size_t i : toParse) {
        jobs[i].entry = std::move(results[i]);
        ++stats.parsed;
        stats.parsedBytes += jobs[i].size;
    }
}

} // namespace

QString UsageIndex::cachePath()
{
    return AppPaths::kelvoDataFolder() + QStringLiteral("/usage-cache-v2.json");
}

QList<SourcedBucket> UsageIndex::load(const QList<UsageSource> &sources, const QString &cachePath,
                                      const QTimeZone &zone, Stats *statsOut)
{
    Stats stats;
    std::optional<QHash<QString, UsageIndexEntry>> cached = readCache(cachePath);
    std::vector<Job> jobs = findLogs(sources, cached ? *cached : QHash<QString, UsageIndexEntry>());
    stats.files = qsizetype(jobs.size());
    for (const Job &job : jobs)
        stats.bytes += job.size;
    parseChanged(jobs, stats);

    UsageCache::Entries entries;
    QSet<QString> cachedPaths;
    for (const Job &job : jobs) {
        if (job.entry && !cachedPaths.contains(job.path)) {
            cachedPaths.insert(job.path);
            entries.append({job.path, *job.entry});
        }
    }
    // The cache is rewritten only when its content changes: nothing parsed and the same
    // files as before give the same text again.
    const bool unchanged = cached && stats.parsed == 0 && cachedPaths.size() == cached->size();
    if (!unchanged) {
        QDir().mkpath(QFileInfo(cachePath).absolutePath());
        stats.cacheWritten = AtomicFile::write(cachePath, UsageCache::encode(entries)).isEmpty();
    }
    entries.clear();
    cached.reset();

    QList<SourcedRecord> records;
    qsizetype count = 0;
    for (const Job &job : jobs)
        count += job.entry ? job.entry->records.size() : 0;
    records.reserve(count);
    for (Job &job : jobs) {
        if (!job.entry)
            continue;
        for (UsageRecord &record : job.entry->records)
            records.append({job.account, std::move(record)});
        job.entry.reset();
    }
    if (statsOut)
        *statsOut = stats;
    return ClaudeCodeLog::buckets(records, zone);
}
