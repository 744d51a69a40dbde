#pragma once

#include "Platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <tl/expected.hpp>

#include <optional>

// The lock that makes one process the running instance of a home: a small regular file that
// says who took it, held with flock(2) for the whole run. The kernel lets go of a flock when
// its process ends, however it ends, so only a live process keeps a later start out; a file
// left by a crash or a power cut, copied from another computer, emptied or garbled never
// does, and what is no regular file (a folder, a FIFO, a device, a link) is set aside unread.
// Where the file system has no flock, the file's process decides: a live process of the
// named program, on this computer and since its last boot.
//
// The file reads as QLockFile's (process id, program, host, machine id, boot id, a line
// each), whose holders hold a flock too, so that earlier versions of the program and this
// one see each other's locks.
class InstanceLock
{
public:
    // Who took a lock, as far as its file tells; pid 0 when it does not.
    struct Holder
    {
        qint64 pid = 0;
        QString program;
        QString host;
        QByteArray machineId;
        QByteArray bootId;

        static Holder parse(const QByteArray &contents);
        // This process, as its lock file names it.
        static Holder ofThisProcess();
        QByteArray contents() const;
        // Whether this names a process that runs now: on this computer, since its last boot,
        // alive, and running the program named (a reused process id runs another one).
        bool runs() const;
        // Whether this names another computer.
        bool isElsewhere() const;
    };

    struct Attempt
    {
        enum class Verdict {
            // This process holds the lock now.
            taken,
            // A live process holds it; `holder` says who, as far as the file tells.
            held,
        };
        Verdict verdict = Verdict::taken;
        Holder holder;
    };

    // Nothing is touched until tryLock().
    explicit InstanceLock(QString path);
    // Lets go of the lock, if held.
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    const QString &path() const { return m_path; }
    bool isLocked() const { return m_fd >= 0; }

    // Takes the lock unless a live process holds it; never waits for it. An error when no
    // lock file can be made at all (a read-only or full folder, a folder that cannot be made).
    tl::expected<Attempt, FileError> tryLock();
    // Removes the lock file and lets go of the lock.
    void unlock();

private:
    // Nothing when the path changed under this round and the next one should look again.
    std::optional<tl::expected<Attempt, FileError>> tryOnce();
    std::optional<tl::expected<Attempt, FileError>> takeNew(int fd, const QByteArray &name);
    std::optional<tl::expected<Attempt, FileError>> judgeExisting(const QByteArray &name);
    // Removes a file that no live process holds, for the next round to make a new one.
    std::optional<tl::expected<Attempt, FileError>> replace(const QByteArray &name);
    Holder currentHolder() const;

    const QString m_path;
    int m_fd = -1;
};
