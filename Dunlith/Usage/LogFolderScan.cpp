/*
 * Lists the logs below a set of folders while reading as few folders as it can. A scan first drops
 * the remembered listings that can no longer be relied on, then goes down from the roots level by
 * level, reusing what is left and reading the rest in parallel, and last walks the finished
 * listings once per source to attach accounts. The order matters: the walk touches no disk and
 * sees only what the earlier steps left in the shared map.
 */
#include "Usage/LogFolderScan.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// The date of a file whose date cannot be read: 0001-01-01 UTC.
constexpr qint64 distantPastMSecs = -62135596800000LL;

bool isLogFile(std::string_view name)
{
    constexpr std::string_view extension = ".jsonl";
    // A file named just ".jsonl" is not a log.
    return name.size() > extension.size() && name.ends_with(extension);
}

qint64 nsecs(const timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

qint64 nowNsecs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nsecs(now);
}

} // namespace

// Reads the size and date of every log of a listing: by name within the folder open as
// `folderFd` (each name begins `nameOffset` bytes into the log's path), or by the whole path
// with AT_FDCWD and 0.
void LogFolderScan::readLogTimes(int folderFd, size_t nameOffset, Listing &listing)
{
    for (Child &child : listing.children) {
        if (!child.log)
            continue;
        // Links are followed here, so a linked log reports the size and date of its target.
        struct stat status {};
        if (::fstatat(folderFd, child.native.c_str() + nameOffset, &status, 0) == 0) {
            child.size = status.st_size;
            child.modifiedMSecs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
        } else {
            child.size = 0;
            child.modifiedMSecs = distantPastMSecs;
        }
    }
}

// Drops every remembered listing whose folder changed, or is gone, since it was read; the logs
// of the others have their sizes and dates read again.
void LogFolderScan::keepUnchangedListings()
{
    struct Check
    {
        const std::string *folder;
        Listing *known;
        bool unchanged = false;
    };
    // A flat list to map over in parallel: each task writes only its own check and listing, and
    // the map itself changes only after all have finished.
    std::vector<Check> checks;
    checks.reserve(m_listings.size());
    for (auto &[folder, known] : m_listings)
        checks.push_back({&folder, &known});
    QtConcurrent::blockingMap(checks, [](Check &check) {
        // An unsettled listing stays marked as changed without a look at the disk, so it is read
        // again.
        if (!check.known->settled)
            return;
        struct stat status {};
        check.unchanged = ::stat(check.folder->c_str(), &status) == 0 && S_ISDIR(status.st_mode)
                          && status.st_dev == check.known->device && status.st_ino == check.known->inode
                          && nsecs(status.st_mtim) == check.known->modifiedNsecs
                          && nsecs(status.st_ctim) == check.known->changedNsecs;
        if (check.unchanged)
            readLogTimes(AT_FDCWD, 0, *check.known);
    });
    for (const Check &check : checks) {
        if (!check.unchanged)
            m_listings.erase(std::string(*check.folder)); // not a reference into the node it erases
    }
}

std::optional<LogFolderScan::Listing> LogFolderScan::read(const std::string &folder) const
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    Listing read;
    const int fd = ::dirfd(dir);
    struct stat status {};
    // The clock and the folder's times are taken before the entries: a change during the reading
    // then moves the times past the remembered ones and shows in the next scan.
    const qint64 readAt = nowNsecs();
    if (::fstat(fd, &status) == 0) {
        read.device = status.st_dev;
        read.inode = status.st_ino;
        read.modifiedNsecs = nsecs(status.st_mtim);
        read.changedNsecs = nsecs(status.st_ctim);
        // With two seconds to settle, a folder changed at 100 s and read at 101 s is unsettled
        // (102 < 101 fails); read at 103 s it is settled.
        read.settled = std::max(read.modifiedNsecs, read.changedNsecs) + qint64(m_unsettled.count()) < readAt;
    }
    std::vector<std::pair<std::string, unsigned char>> entries;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            entries.emplace_back(name, entry->d_type);
    }
    // readdir promises no order; sorting by name bytes gives repeated scans the same one.
    std::sort(entries.begin(), entries.end());
    for (auto &[name, type] : entries) {
        // Some file systems leave the type out. A link is not followed here, so it never counts as
        // a folder.
        if (type == DT_UNKNOWN) {
            struct stat child {};
            type = ::fstatat(fd, name.c_str(), &child, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(child.st_mode)
                       ? DT_DIR
                       : DT_REG;
        }
        const bool log = isLogFile(name);
        if (!log && type != DT_DIR)
            continue;
        const std::string path = folder + '/' + name;
        read.children.push_back({path, QFile::decodeName(QByteArray::fromStdString(path)), type == DT_DIR, log});
    }
    // In folder "/a/b" the offset is 5, which leaves "c.jsonl" of "/a/b/c.jsonl". This must come
    // before closedir, which also closes the descriptor.
    readLogTimes(fd, folder.size() + 1, read);
    ::closedir(dir);
    return read;
}

// Every folder below the roots, level by level: the known ones as they were, the others read
// in parallel.
void LogFolderScan::list(const std::vector<std::string> &roots)
{
    std::unordered_map<std::string, Listing> listed;
    std::vector<std::string> level = roots;
    while (!level.empty()) {
        std::vector<std::pair<std::string, std::optional<Listing>>> unknown;
        std::vector<std::string> next;
        // Queues the subfolders for the next level before the listing is moved away.
        const auto take = [&](const std::string &folder, Listing listing) {
            for (const Child &child : listing.children) {
                if (child.folder)
                    next.push_back(child.native);
            }
            listed.emplace(folder, std::move(listing));
        };
        for (const std::string &folder : level) {
            // Roots may repeat or lie inside one another. This test also keeps a remembered
            // listing, emptied by the move below, from being taken twice.
            if (listed.count(folder))
                continue;
            if (auto known = m_listings.find(folder); known != m_listings.end())
                take(folder, std::move(known->second));
            else if (std::none_of(unknown.begin(), unknown.end(), [&](const auto &u) { return u.first == folder; }))
                unknown.emplace_back(folder, std::nullopt);
        }
        QtConcurrent::blockingMap(unknown, [this](std::pair<std::string, std::optional<Listing>> &folder) {
            folder.second = read(folder.first);
        });
        // A folder that could not be opened gets no listing, so the next scan tries it again, yet
        // it counts as read.
        for (auto &[folder, listing] : unknown) {
            if (listing)
                take(folder, std::move(*listing));
        }
        m_foldersRead += qsizetype(unknown.size());
        level = std::move(next);
    }
    // Replacing the whole map forgets folders that the roots no longer reach.
    m_listings = std::move(listed);
}

// Goes depth first through the listings in name order; once below a "subagents" folder, everything
// deeper keeps the mark.
void LogFolderScan::walk(const std::string &folder, const QString &account, bool belowSubagents,
                         std::vector<Log> &logs) const
{
    const auto found = m_listings.find(folder);
    if (found == m_listings.end())
        return;
    for (const Child &child : found->second.children) {
        if (child.log)
            logs.push_back({account, child.path, child.size,
                            QDateTime::fromMSecsSinceEpoch(child.modifiedMSecs, Qt::UTC), belowSubagents});
        if (child.folder) {
            // The slash makes the whole name match: "/p/subagents" does, "/p/mysubagents" does
            // not.
            const bool subagents = std::string_view(child.native).ends_with("/subagents");
            walk(child.native, account, belowSubagents || subagents, logs);
        }
    }
}

std::vector<LogFolderScan::Log> LogFolderScan::find(const QList<UsageSource> &sources)
{
    m_foldersRead = 0;
    keepUnchangedListings();
    std::vector<std::string> roots;
    for (const UsageSource &source : sources) {
        // Listings are keyed by path text, so each root is made absolute and cleaned to give one
        // folder one key.
        const QString root = QDir::cleanPath(QDir(source.projectsDirectory).absolutePath());
        roots.push_back(QFile::encodeName(root).toStdString());
    }
    list(roots);
    std::vector<Log> logs;
    // Roots and sources share their indexes. A folder under two sources is listed once but walked
    // for each, so its logs appear under both accounts.
    for (qsizetype i = 0; i < sources.size(); ++i)
        walk(roots[size_t(i)], sources[i].account, false, logs);
    return logs;
}
