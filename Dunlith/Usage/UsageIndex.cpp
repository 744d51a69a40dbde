#include "Usage/UsageIndex.h"

#include "Platform/AppPaths.h"
#include "Platform/AtomicFile.h"
#include "Usage/ClaudeCodeLog.h"
#include "Usage/UsageCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <simdjson.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <cerrno>
#include <dirent.h>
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
std::optional<QByteArray> readWholeFile(const QString &path, struct stat *opened = nullptr)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (opened)
        *opened = status;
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

bool isLogFile(std::string_view name)
{
    constexpr std::string_view extension = ".jsonl";
    return name.size() > extension.size() && name.ends_with(extension);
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

// The cache as last read or written by this process. A refresh while the file on disk is
// still that one skips reading and decoding it again.
struct CacheMemory
{
    QMutex lock;
    QString path;
    FileIdentity identity;
    QHash<QString, UsageIndexEntry> entries;
    bool valid = false;

    void remember(const QString &cachePath, const std::optional<FileIdentity> &fileIdentity,
                  QHash<QString, UsageIndexEntry> cached)
    {
        const QMutexLocker locker(&lock);
        valid = fileIdentity.has_value();
        path = cachePath;
        identity = fileIdentity.value_or(FileIdentity());
        entries = valid ? std::move(cached) : QHash<QString, UsageIndexEntry>();
    }
};

CacheMemory &cacheMemory()
{
    static CacheMemory memory;
    return memory;
}

std::optional<QHash<QString, UsageIndexEntry>> readCache(const QString &cachePath)
{
    CacheMemory &memory = cacheMemory();
    if (const std::optional<FileIdentity> identity = FileIdentity::of(cachePath)) {
        const QMutexLocker locker(&memory.lock);
        if (memory.valid && memory.path == cachePath && memory.identity == *identity)
            return memory.entries;
    }
    struct stat opened {};
    const std::optional<QByteArray> bytes = readWholeFile(cachePath, &opened);
    std::optional<QHash<QString, UsageIndexEntry>> decoded =
        bytes ? UsageCache::decode(*bytes) : std::nullopt;
    memory.remember(cachePath, decoded ? std::optional(FileIdentity::of(opened)) : std::nullopt,
                    decoded.value_or(QHash<QString, UsageIndexEntry>()));
    return decoded;
}

class LogFinder
{
public:
    LogFinder(const QHash<QString, UsageIndexEntry> &cached, std::vector<Job> &jobs)
        : m_cached(cached), m_jobs(jobs)
    {}

    void find(const UsageSource &source)
    {
        m_account = source.account;
        const QString root = QDir::cleanPath(QDir(source.projectsDirectory).absolutePath());
        walk(QFile::encodeName(root).toStdString(), false);
    }

private:
    // Every depth, hidden entries included; links to folders are not followed. Entries are
    // taken in name order so that repeated loads see the logs in the same order.
    void walk(const std::string &folder, bool belowSubagents)
    {
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        std::vector<std::pair<std::string, unsigned char>> children;
        while (const dirent *entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                children.emplace_back(name, entry->d_type);
        }
        std::sort(children.begin(), children.end());

        const int fd = ::dirfd(dir);
        for (auto &[name, type] : children) {
            if (type == DT_UNKNOWN) {
                struct stat status {};
                type = ::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
                               && S_ISDIR(status.st_mode)
                           ? DT_DIR
                           : DT_REG;
            }
            if (isLogFile(name))
                add(fd, folder, name, belowSubagents);
            if (type == DT_DIR)
                walk(folder + '/' + name, belowSubagents || name == "subagents");
        }
        ::closedir(dir);
    }

    void add(int folderFd, const std::string &folder, const std::string &name, bool subagent)
    {
        Job job;
        job.account = m_account;
        job.path = QFile::decodeName(QByteArray::fromStdString(folder + '/' + name));
        job.subagent = subagent;
        struct stat status {};
        if (::fstatat(folderFd, name.c_str(), &status, 0) == 0) {
            job.size = status.st_size;
            job.modified = QDateTime::fromMSecsSinceEpoch(
                qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000, Qt::UTC);
        } else {
            job.modified = QDateTime::fromMSecsSinceEpoch(distantPastMSecs, Qt::UTC);
        }
        const auto hit = m_cached.constFind(job.path);
        if (hit != m_cached.cend() && hit->size == job.size
            && qAbs(hit->modified.toMSecsSinceEpoch() - job.modified.toMSecsSinceEpoch())
                   <= modifiedToleranceMSecs)
            job.entry = *hit;
        m_jobs.push_back(std::move(job));
    }

    const QHash<QString, UsageIndexEntry> &m_cached;
    std::vector<Job> &m_jobs;
    QString m_account;
};

std::vector<Job> findLogs(const QList<UsageSource> &sources,
                          const QHash<QString, UsageIndexEntry> &cached)
{
    std::vector<Job> jobs;
    LogFinder finder(cached, jobs);
    for (const UsageSource &source : sources)
        finder.find(source);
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
    cached.reset();
    if (!unchanged) {
        QDir().mkpath(QFileInfo(cachePath).absolutePath());
        stats.cacheWritten = AtomicFile::write(cachePath, UsageCache::encode(entries)).has_value();
        QHash<QString, UsageIndexEntry> written;
        if (stats.cacheWritten) {
            written.reserve(entries.size());
            for (const auto &[path, entry] : std::as_const(entries))
                written.insert(path, entry);
        }
        cacheMemory().remember(cachePath,
                               stats.cacheWritten ? FileIdentity::of(cachePath) : std::nullopt,
                               std::move(written));
    }
    entries.clear();

    std::vector<ClaudeCodeLog::RecordView> records;
    size_t count = 0;
    for (const Job &job : jobs)
        count += job.entry ? size_t(job.entry->records.size()) : 0;
    records.reserve(count);
    for (const Job &job : jobs) {
        if (!job.entry)
            continue;
        for (const UsageRecord &record : job.entry->records)
            records.push_back({&job.account, &record});
    }
    if (statsOut)
        *statsOut = stats;
    return ClaudeCodeLog::bucketViews(records, zone);
}
