#include "Platform/InstanceLock.h"

#include "Platform/FileDescriptor.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcLock, "ai.kelvo.instance")

// A lock file holds six short lines.
constexpr qint64 maxFileBytes = 4096;
// How long a start goes on looking while other starts change what the lock's path names.
constexpr std::chrono::milliseconds settleWait {2000};
// How long a start waits before it looks again while another one replaces what is there.
constexpr unsigned long busyLookMs = 1;
// Names tried in turn when other starts set aside at the same moment.
constexpr int maxAsideNames = 8;
// A claim left by a start that ended is removed under a claim of its own, which a start that
// ended may have left too: as deep as starts ended one after another while replacing.
constexpr int maxClaimDepth = 4;
// How old a new file left beside the lock must be before it is taken for a leftover.
constexpr std::chrono::seconds leftoverAge {60};
// Claims of ended starts removed before a start gives up its own for a round.
constexpr int maxClaimTries = 4;
constexpr int openFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// The lock names this user's process and host: nobody else's business.
constexpr mode_t lockFileMode = 0600;

const QByteArray runningLine = QByteArrayLiteral("running");
const QByteArray quittingLine = QByteArrayLiteral("quitting");
const QByteArray finishingBackupLine = QByteArrayLiteral("finishing-backup");

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file still is the one the path names (another start may have removed or
// replaced it since it was opened).
bool stillAtPath(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameEntry(opened, named);
}

// The name of the program the process runs; empty when that cannot be seen (another user's,
// or a process that has ended).
QString programOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    target.remove(QLatin1String(" (deleted)")); // a program replaced on disk while it runs
    return QFileInfo(target).fileName();
}

bool isOfThisUser(qint64 pid)
{
    struct stat process {};
    return ::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &process) == 0
        && process.st_uid == ::geteuid();
}

// Replaces what the file says, without a moment in which it says nothing.
bool write(int fd, const QByteArray &bytes)
{
    return FileDescriptor::writeAtStart(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0;
}

// Whether the lock may write into the file it holds: a regular file of this user with no other
// name. A file found at the path may be a hard link to a file of the user's, or another user's.
bool isOwnFile(int fd)
{
    struct stat file {};
    return ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink == 1 && file.st_uid == ::geteuid();
}

// How far an entry found at a path could be opened.
enum class Access { readable, entryOnly };

// Opens what `name` names, never in a way that blocks or follows a link. A regular file for
// reading and writing where this process may (on NFS an exclusive flock is a lock taken on the
// server, only through a descriptor open for writing; nothing is written through it), else for
// reading. Anything else, and a file this process may not read, as an entry alone, unread:
// held open, it keeps its inode number while it is judged.
int openEntry(const QByteArray &name, const struct stat &entry, Access &access)
{
    access = Access::readable;
    if (S_ISREG(entry.st_mode)) {
        int fd = ::open(name.constData(), O_RDWR | openFlags);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            fd = ::open(name.constData(), O_RDONLY | openFlags);
        if (fd >= 0)
            return fd;
    }
    access = Access::entryOnly;
    return ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// Where a start says that it replaces the entry `entry` of `name` (see replaceClaimed()).
QByteArray claimName(const QByteArray &name, const struct stat &entry)
{
    return name + ".claim-" + QByteArray::number(quint64(entry.st_ino));
}

int linkDescriptor(int fd, const char *to)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

int renameWithoutReplacing(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag (NFS): the check and the rename are two steps.
    struct stat existing {};
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

} // namespace

InstanceLock::System InstanceLock::System::real()
{
    return {::flock, renameWithoutReplacing, linkDescriptor};
}

InstanceLock::Holder InstanceLock::Holder::parse(const QByteArray &contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    const auto line = [&lines](qsizetype index) { return index < lines.size() ? lines.at(index) : QByteArray(); };
    Holder holder;
    bool number = false;
    holder.pid = std::max<qint64>(line(0).toLongLong(&number), 0);
    if (!number)
        holder.pid = 0;
    holder.program = QString::fromUtf8(line(1));
    holder.host = QString::fromUtf8(line(2));
    holder.machineId = line(3);
    holder.bootId = line(4);
    if (line(5) == runningLine)
        holder.phase = Phase::running;
    else if (line(5) == quittingLine)
        holder.phase = Phase::quitting;
    else if (line(5) == finishingBackupLine)
        holder.phase = Phase::finishingBackup;
    return holder;
}

InstanceLock::Holder InstanceLock::Holder::ofThisProcess()
{
    return {QCoreApplication::applicationPid(), QCoreApplication::applicationName(), QSysInfo::machineHostName(),
            QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId(), Phase::running};
}

QByteArray InstanceLock::Holder::contents() const
{
    QByteArray lines = QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machineId
        + '\n' + bootId + '\n';
    switch (phase) {
    case Phase::unknown: break;
    case Phase::running: lines += runningLine + '\n'; break;
    case Phase::quitting: lines += quittingLine + '\n'; break;
    case Phase::finishingBackup: lines += finishingBackupLine + '\n'; break;
    }
    return lines;
}

bool InstanceLock::Holder::isElsewhere() const
{
    // The machine id stays when the host is renamed; older files name the host alone.
    if (!machineId.isEmpty())
        return machineId != QSysInfo::machineUniqueId();
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

bool InstanceLock::Holder::runs() const
{
    if (pid <= 0 || isElsewhere())
        return false;
    if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId())
        return false;
    // Another user's process (which this one may not signal, nor see the program of) is no
    // instance of this home, whatever it runs.
    if (::kill(pid_t(pid), 0) != 0 || !isOfThisUser(pid))
        return false;
    const QString running = programOf(pid);
    return !running.isEmpty() && !program.isEmpty() && running == QFileInfo(program).fileName();
}

InstanceLock::InstanceLock(QString path, System system)
    : m_path(std::move(path))
    , m_system(std::move(system))
{
}

InstanceLock::~InstanceLock()
{
    unlock();
}

tl::expected<InstanceLock::Attempt, FileError> InstanceLock::tryLock()
{
    if (isLocked())
        return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
    sweepLeftovers();
    const QDeadlineTimer deadline(settleWait);
    do {
        if (Round attempt = tryOnce())
            return *attempt;
    } while (!deadline.hasExpired());
    return tl::make_unexpected(
        FileError(FileError::Reason::failed, QCoreApplication::translate("InstanceLock", "The lock file keeps changing")));
}

InstanceLock::Round InstanceLock::tryOnce()
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0) {
        if (errno != ENOENT)
            return tl::make_unexpected(FileError::fromErrno(errno));
        return publishNew(name);
    }
    Access access = Access::readable;
    FileDescriptor opened(openEntry(name, entry, access));
    struct stat now {};
    if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !sameEntry(now, entry))
        return std::nullopt; // gone, or something else put there, meanwhile
    if (!S_ISREG(now.st_mode))
        return replace(name, now, Removal::setAside);
    // A file this process may not even read shows no live holder.
    if (access == Access::entryOnly)
        return replace(name, now, Removal::remove);
    return judgeExisting(name, opened, now);
}

InstanceLock::Round InstanceLock::publishNew(const QByteArray &name)
{
    const tl::expected<int, int> made = publish(name, Holder::ofThisProcess().contents());
    if (made) {
        m_fd = *made;
        return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
    }
    if (made.error() == EEXIST)
        return std::nullopt; // another start named its own first
    return tl::make_unexpected(FileError::fromErrno(made.error()));
}

InstanceLock::Round InstanceLock::judgeExisting(const QByteArray &name, FileDescriptor &file, const struct stat &entry)
{
    Locking locking = lockNow(file.get());
    const int lockError = errno;
    // A file this process may only read cannot be locked on NFS: its process decides.
    if (locking == Locking::failed && lockError == EBADF && (::fcntl(file.get(), F_GETFL) & O_ACCMODE) == O_RDONLY)
        locking = Locking::unsupported;
    const Holder holder = Holder::parse(FileDescriptor::readAtStart(file.get(), maxFileBytes));
    switch (locking) {
    case Locking::heldByAnother:
        return Attempt {Attempt::Verdict::held, holder};
    case Locking::unsupported:
        if (holder.keepsOthersOut())
            return Attempt {Attempt::Verdict::held, holder};
        return replace(name, entry, Removal::remove);
    case Locking::failed:
        return tl::make_unexpected(FileError::fromErrno(lockError));
    case Locking::locked:
        break;
    }
    // Where flock works on this computer alone (NFS mounted without locks), another computer's
    // live instance holds no flock that this one sees: a lock naming another computer is
    // honoured whatever flock says here.
    if (holder.pid > 0 && holder.isElsewhere())
        return Attempt {Attempt::Verdict::held, holder};
    // Nothing holds it: replaced by a file of this process's own in the next round. Where the
    // folder takes no new file, the flock on this one is the lock (see isOwnFile() for what is
    // ever written into it).
    const tl::expected<Replaced, int> replaced = replaceClaimed(name, entry, Removal::remove, 0);
    if (replaced || (replaced.error() != EACCES && replaced.error() != EPERM && replaced.error() != EROFS))
        return replace(replaced);
    m_fd = file.release();
    return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
}

InstanceLock::Round InstanceLock::replace(const QByteArray &name, const struct stat &judged, Removal removal)
{
    return replace(replaceClaimed(name, judged, removal, 0));
}

InstanceLock::Round InstanceLock::replace(const tl::expected<Replaced, int> &replaced)
{
    if (!replaced)
        return tl::make_unexpected(FileError::fromErrno(replaced.error()));
    if (*replaced == Replaced::busy)
        QThread::msleep(busyLookMs);
    return std::nullopt;
}

// What another start found at a path (the lock's, or a claim's) is removed only under a claim
// on that very entry, so that no start ever removes what another one put there since:
//
// 1. A name gets an entry only where it names none: new lock files and claims are made whole,
//    then linked (link(2) fails where the name is taken).
// 2. An entry leaves its name only (a) by the live start that made it, as it lets go, or (b) by
//    the start that made the claim "<name>.claim-<inode number>" on it, after it looked, with
//    the claim made, that the name still names that entry. The entry is held open all along,
//    so no other entry takes its inode number meanwhile.
// 3. So a claim has one maker at a time (1 and 2 hold for claims too), and once that maker has
//    looked, the name keeps naming the entry until the maker removes it: nobody else may.
//
// A lock file names its maker from the start, so as long as that start lives it is never taken
// for one that nobody holds, and never removed but by its maker. Of any number of starts that
// found the same stale file, the one with the claim removes it and the others find, once they
// have the claim in turn, that the path names something else: the new lock file of whichever
// start named it first, which keeps them out.
//
// A claim is held as a lock file is: with flock by the start that made it, or, where the file
// system has no flock, by what it says of its maker. One whose start ended (it died while
// replacing) is removed the same way, under a claim on the claim.
tl::expected<InstanceLock::Replaced, int> InstanceLock::replaceClaimed(const QByteArray &name, const struct stat &judged,
                                                                       Removal removal, int depth)
{
    const QByteArray claim = claimName(name, judged);
    for (int attempt = 0; attempt < maxClaimTries; ++attempt) {
        const tl::expected<int, int> made = publish(claim, Holder::ofThisProcess().contents());
        if (!made) {
            if (made.error() != EEXIST)
                return tl::make_unexpected(made.error());
            const tl::expected<Replaced, int> ended = removeEndedClaim(claim, depth);
            if (!ended || *ended == Replaced::busy)
                return ended;
            continue;
        }
        const FileDescriptor claimed(*made);
        const auto letGo = qScopeGuard([&claim] { ::unlink(claim.constData()); });
        struct stat now {};
        if (::lstat(name.constData(), &now) != 0 || !sameEntry(now, judged))
            return Replaced::changed;
        if ((removal == Removal::remove ? ::unlink(name.constData()) : setAside(name)) != 0)
            return tl::make_unexpected(errno);
        return Replaced::done;
    }
    return Replaced::busy;
}

// Removes the claim `claim` when the start that made it has ended; busy while it lives.
tl::expected<InstanceLock::Replaced, int> InstanceLock::removeEndedClaim(const QByteArray &claim, int depth)
{
    if (depth >= maxClaimDepth)
        return Replaced::busy;
    struct stat entry {};
    if (::lstat(claim.constData(), &entry) != 0)
        return errno == ENOENT ? tl::expected<Replaced, int>(Replaced::changed) : tl::make_unexpected(errno);
    Access access = Access::readable;
    const FileDescriptor opened(openEntry(claim, entry, access));
    struct stat now {};
    if (opened.get() < 0 || ::fstat(opened.get(), &now) != 0 || !sameEntry(now, entry))
        return Replaced::changed;
    const bool isClaim = S_ISREG(now.st_mode) && access == Access::readable;
    if (isClaim && claimantLives(opened.get()))
        return Replaced::busy;
    return replaceClaimed(claim, now, isClaim ? Removal::remove : Removal::setAside, depth + 1);
}

// A claim is held with flock by the start that made it, as long as that start lives, wherever
// it runs. Where no flock tells, its process decides, as for a lock file.
bool InstanceLock::claimantLives(int claimFd) const
{
    switch (lockNow(claimFd)) {
    case Locking::locked:
        return false;
    case Locking::heldByAnother:
        return true;
    case Locking::unsupported:
    case Locking::failed:
        break;
    }
    return Holder::parse(FileDescriptor::readAtStart(claimFd, maxFileBytes)).keepsOthersOut();
}

// What starts that ended on their way left beside the lock: new files not yet named (made under
// a name of their own, where the file system makes no unnamed files) and claims. A new file is
// removed once it is a minute old (its maker writes it right after it made it) and held by no
// live start; a claim, whole from its first moment, as a claim of an ended start is removed
// whenever one is found (under a claim of its own), the deepest of a chain first, so that a
// chain of any length goes.
void InstanceLock::sweepLeftovers()
{
    const QFileInfo lock(m_path);
    const QString prefix = lock.fileName() + u'.';
    const QString claimPrefix = lock.fileName() + QStringLiteral(".claim-");
    QStringList claims;
    const QFileInfoList found = QDir(lock.path()).entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : found) {
        const QByteArray name = QFile::encodeName(entry.filePath());
        if (entry.fileName().contains(QLatin1String(".new-")))
            removeEndedNewFile(name);
        else if (entry.fileName().startsWith(claimPrefix))
            claims.append(entry.filePath());
    }
    std::sort(claims.begin(), claims.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &claim : claims) {
        if (const auto removed = removeEndedClaim(QFile::encodeName(claim), 0); !removed)
            qCInfo(lcLock).noquote() << "a claim left beside the lock stays:" << claim << std::strerror(removed.error());
    }
}

void InstanceLock::removeEndedNewFile(const QByteArray &name) const
{
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid()
        || std::time(nullptr) - entry.st_mtime < leftoverAge.count())
        return;
    Access access = Access::readable;
    const FileDescriptor opened(openEntry(name, entry, access));
    struct stat now {};
    if (opened.get() < 0 || access != Access::readable || ::fstat(opened.get(), &now) != 0 || !sameEntry(now, entry)
        || claimantLives(opened.get()))
        return;
    // Its name is its maker's alone, never given again: nobody else makes a file there.
    ::unlink(name.constData());
}

// What is no lock file is kept beside it, unread, in case it holds something.
int InstanceLock::setAside(const QByteArray &name) const
{
    for (int attempt = 0; attempt < maxAsideNames; ++attempt) {
        const QByteArray aside = QFile::encodeName(UnreadableFile::freeAsideName(m_path));
        if (m_system.renameNoReplace(name.constData(), aside.constData()) == 0)
            return 0;
        if (errno != EEXIST)
            return -1;
        // The name was taken meanwhile.
    }
    return -1;
}

// A new file is made whole before it is named: unnamed in the folder (held and written), then
// linked at its name. Where the file system makes no unnamed files (NFS), it is made under a
// name of its own first, which goes once the file has its real one.
tl::expected<int, int> InstanceLock::publish(const QByteArray &name, const QByteArray &contents) const
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).path());
    for (const Making making : {Making::unnamed, Making::underOwnName}) {
        QByteArray ownName;
        int fd = -1;
        if (making == Making::unnamed) {
            fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, lockFileMode);
            if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
                continue;
        } else {
            ownName = QFile::encodeName(m_path) + ".new-" + QByteArray::number(::getpid()) + '-'
                + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
            fd = ::open(ownName.constData(), O_RDWR | O_CREAT | O_EXCL | openFlags, lockFileMode);
        }
        if (fd < 0)
            return tl::make_unexpected(errno);
        FileDescriptor file(fd);
        const auto dropOwnName = qScopeGuard([&ownName] {
            if (!ownName.isEmpty())
                ::unlink(ownName.constData());
        });
        const Locking locking = lockNow(file.get());
        if (locking == Locking::failed)
            return tl::make_unexpected(errno);
        if (!write(file.get(), contents)) {
            // Where no flock holds the file, what it says is the lock.
            if (locking != Locking::locked)
                return tl::make_unexpected(errno);
            qCWarning(lcLock).noquote() << "the lock file" << m_path << "could not be written:" << std::strerror(errno);
        }
        if (nameNewFile(file.get(), ownName, name) == 0)
            return file.release();
        // A file system that makes unnamed files but cannot link them.
        if (making == Making::unnamed && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOENT))
            continue;
        return tl::make_unexpected(errno);
    }
    return tl::make_unexpected(EOPNOTSUPP);
}

int InstanceLock::nameNewFile(int fd, const QByteArray &ownName, const QByteArray &name) const
{
    if (m_system.linkOpenFile(fd, name.constData()) == 0)
        return 0;
    const int error = errno;
    // NFS may answer a link that it made as failed, when the call was sent twice.
    if (error == EEXIST && stillAtPath(fd, name))
        return 0;
    errno = error;
    // A file system without hard links (FAT) moves the file to its name, where nothing is.
    if (ownName.isEmpty() || (error != EPERM && error != EOPNOTSUPP))
        return -1;
    return m_system.renameNoReplace(ownName.constData(), name.constData());
}

InstanceLock::Locking InstanceLock::lockNow(int fd) const
{
    for (;;) {
        if (m_system.lock(fd, LOCK_EX | LOCK_NB) == 0)
            return Locking::locked;
        switch (errno) {
        case EINTR:
            continue;
        case EWOULDBLOCK:
            return Locking::heldByAnother;
        // This file system has no flock.
        case ENOLCK:
        case EOPNOTSUPP:
        case ENOSYS:
        case EINVAL:
            return Locking::unsupported;
        default:
            return Locking::failed;
        }
    }
}

InstanceLock::Holder InstanceLock::namedHolder() const
{
    const auto contents = RegularFile::read(m_path, {.maxBytes = maxFileBytes});
    return contents ? Holder::parse(*contents) : Holder();
}

void InstanceLock::announce(Holder::Phase phase)
{
    if (m_fd < 0)
        return;
    if (!isOwnFile(m_fd)) {
        qCInfo(lcLock).noquote() << "the lock file" << m_path << "is left as it is: it has another name, or is not this user's";
        return;
    }
    Holder self = Holder::ofThisProcess();
    self.phase = phase;
    if (!write(m_fd, self.contents()))
        qCWarning(lcLock).noquote() << "the lock file" << m_path << "could not be written:" << std::strerror(errno);
}

void InstanceLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a start that opened it meanwhile finds it gone once it gets
    // the flock, and makes a new one.
    const QByteArray name = QFile::encodeName(m_path);
    if (stillAtPath(m_fd, name))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}
