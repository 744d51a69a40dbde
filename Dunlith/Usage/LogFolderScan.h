#pragma once

#include "Usage/UsageSource.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

// Finds every *.jsonl below the usage sources' folders: every depth, hidden entries included,
// links to folders not followed, entries in name order, so that repeated scans list the logs
// in the same order. It remembers each folder's listing between scans and reads a folder
// again only when its times moved (an entry was added, removed or renamed, or another folder
// took its place) or were too recent to trust when it was read. Each folder is checked, read
// and has its logs' sizes and dates read by one task, the folders in parallel.
class LogFolderScan
{
public:
    struct Log
    {
        QString account;
        QString path;
        qint64 size = 0;    // 0 when it cannot be read
        QDateTime modified; // the distant past when it cannot be read
        bool subagent = false; // below a folder named "subagents" inside the source
    };

    // A folder changed less than `unsettled` before it was read may change again within the
    // same tick of the file system's clock (coarse, or whole seconds on some file systems)
    // without its times moving: such a listing is read again next time.
    explicit LogFolderScan(std::chrono::nanoseconds unsettled = std::chrono::seconds(2)) : m_unsettled(unsettled) {}

    std::vector<Log> find(const QList<UsageSource> &sources);

    // Folders read in the last scan (the others were known and unchanged).
    qsizetype foldersRead() const { return m_foldersRead; }

private:
    struct Child
    {
        std::string native; // the full path as the system takes it
        QString path;
        bool folder = false;
        bool log = false;
        qint64 size = 0;          // of a log, as last read
        qint64 modifiedMSecs = 0; // of a log, as last read
    };
    struct Listing
    {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 modifiedNsecs = 0;
        qint64 changedNsecs = 0; // the inode's change time, which no program can set back
        bool settled = false; // its time was old enough when read to show every later change
        std::vector<Child> children;
    };

    std::optional<Listing> read(const std::string &folder) const;
    static void readLogTimes(int folderFd, size_t nameOffset, Listing &listing);
    void keepUnchangedListings();
    void list(const std::vector<std::string> &roots);
    void walk(const std::string &folder, const QString &account, bool belowSubagents,
              std::vector<Log> &logs) const;

    std::chrono::nanoseconds m_unsettled;
    std::unordered_map<std::string, Listing> m_listings; // by folder path
    qsizetype m_foldersRead = 0;
};
