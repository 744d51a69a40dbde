#pragma once

#include "Platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <tl/expected.hpp>

#include <functional>
#include <optional>

class FileDescriptor;
struct stat;

// The lock that makes one process the running instance of a home: a small regular file that
// says who took it, held with flock(2) for the whole run. The kernel lets go of a flock when
// its process ends, however it ends, so only a live process keeps a later start out; a file
// left by a crash or a power cut, emptied or garbled never does, and what is no regular file
// (a folder, a FIFO, a device, a link) is set aside unread. On NFS, flock works between
// computers too, through a descriptor open for writing, but a mount without locks (or with
// local ones only) keeps each computer's flocks to itself: a file naming another computer
// keeps later starts out whatever flock says, as this computer cannot look into that one.
// Where the file system has no flock at all, the file's process decides: a live process of
// this user running the named program, on this computer and since its last boot, or any
// process on another computer. What a start that ended on its way left beside the lock (its
// claims, its new files not yet named) is removed by a later start once nothing holds it.
//
// The file reads as QLockFile's (process id, program, host, machine id, boot id, a line
// each), whose holders hold a flock too, so that earlier versions of the program and this
// one see each other's locks. A sixth line says when the holder is ending. The lock writes
// only into a regular file of this user's with no other name: never into one found with a
// second link (a hard link to another file of the user's), nor into another user's.
class InstanceLock
{
public:
    // The calls through which the lock reaches the file system. Tests stand in for them to be
    // another file system (NFS refusing a flock through a descriptor open for reading only) or
    // another start racing this one.
    struct System
    {
        // flock(2): 0, or -1 with errno.
        std::function<int(int fd, int operation)> lock;
        // rename(2) that never replaces what `to` names (-1 with EEXIST then).
        std::function<int(const char *from, const char *to)> renameNoReplace;
        // link(2) of the open file `fd` at `to`, which fails with EEXIST where `to` is taken:
        // how a new lock file, and a start's claim on what it replaces, get their names.
        std::function<int(int fd, const char *to)> linkOpenFile;

        static System real();
    };

    // Who took a lock, as far as its file tells; pid 0 when it does not.
    struct Holder
    {
        // What the holder is doing, as it said last.
        enum class Phase {
            // Earlier versions of the program say nothing of what they do.
            unknown,
            running,
            // Ending: a later start waits for its end.
            quitting,
            // Ending, once a backup of the memory under way is written.
            finishingBackup,
        };

        qint64 pid = 0;
        QString program;
        QString host;
        QByteArray machineId;
        QByteArray bootId;
        Phase phase = Phase::unknown;

        static Holder parse(const QByteArray &contents);
        // This process, as its lock file names it.
        static Holder ofThisProcess();
        QByteArray contents() const;
        // Whether this names a process that runs now: on this computer, since its last boot,
        // alive, of this user, and running the program named (a reused process id runs
        // another one). A process that cannot be looked into is not proven to be one.
        bool runs() const;
        // Whether this names another computer.
        bool isElsewhere() const;
        // Whether this keeps later starts out where no flock tells: a process that runs
        // here, or any process on another computer.
        bool keepsOthersOut() const { return pid > 0 && (isElsewhere() || runs()); }
        bool isEnding() const { return phase == Phase::quitting || phase == Phase::finishingBackup; }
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
    explicit InstanceLock(QString path, System system = System::real());
    // Lets go of the lock, if held.
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    const QString &path() const { return m_path; }
    bool isLocked() const { return m_fd >= 0; }

    // Takes the lock unless a live process holds it; never waits for it. An error when no
    // lock file can be made at all (a read-only or full folder, a folder that cannot be made),
    // or the file system refuses the flock for another reason than having none.
    tl::expected<Attempt, FileError> tryLock();
    // Says in the lock file what this process, which holds the lock, is doing now, for later
    // starts to read. Nothing when the lock is not held.
    void announce(Holder::Phase phase);
    // Removes the lock file and lets go of the lock.
    void unlock();
    // Who the lock file names now, as far as it tells, held or not.
    Holder namedHolder() const;

private:
    enum class Locking { locked, heldByAnother, unsupported, failed };
    using Round = std::optional<tl::expected<Attempt, FileError>>;
    // What becomes of an entry found at a path that this start replaces.
    enum class Removal { remove, setAside };
    enum class Replaced {
        // The entry judged is gone from the path.
        done,
        // The path names another entry, or none, by now: the next round looks again.
        changed,
        // Another start, alive, is replacing it: the next round looks again, a moment later.
        busy,
    };
    // How a new file is made before it is named.
    enum class Making { unnamed, underOwnName };

    // Nothing when the path changed under this round and the next one should look again.
    Round tryOnce();
    Round publishNew(const QByteArray &name);
    Round judgeExisting(const QByteArray &name, FileDescriptor &file, const struct stat &entry);
    Round replace(const QByteArray &name, const struct stat &judged, Removal removal);
    Round replace(const tl::expected<Replaced, int> &replaced);
    // Errors carry errno.
    tl::expected<Replaced, int> replaceClaimed(const QByteArray &name, const struct stat &judged, Removal removal,
                                               int depth);
    tl::expected<Replaced, int> removeEndedClaim(const QByteArray &claim, int depth);
    bool claimantLives(int claimFd) const;
    void sweepLeftovers();
    void removeEndedNewFile(const QByteArray &name) const;
    int setAside(const QByteArray &name) const;
    // A new file holding `contents`, held with flock where the file system has it, and named
    // `name` only where nothing is, so whole before any other start sees it: its descriptor,
    // or errno (EEXIST where the name is taken).
    tl::expected<int, int> publish(const QByteArray &name, const QByteArray &contents) const;
    int nameNewFile(int fd, const QByteArray &ownName, const QByteArray &name) const;
    // flock(LOCK_EX | LOCK_NB); errno tells why when it failed.
    Locking lockNow(int fd) const;

    const QString m_path;
    const System m_system;
    int m_fd = -1;
};
