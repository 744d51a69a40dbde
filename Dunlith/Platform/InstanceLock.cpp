#include "Platform/InstanceLock.h"

#include "Platform/FileDescriptor.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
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
// Each round starts again when another start changed the path meanwhile.
constexpr int maxRounds = 16;
// Names tried in turn when other starts set aside at the same moment.
constexpr int maxAsideNames = 8;
// How long a start waits for another one to finish setting aside what was in the lock's place.
constexpr std::chrono::milliseconds folderGuardWait {2000};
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
    return {::flock, renameWithoutReplacing};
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
    for (int round = 0; round < maxRounds; ++round) {
        if (Round attempt = tryOnce())
            return *attempt;
    }
    return tl::make_unexpected(
        FileError(FileError::Reason::failed, QCoreApplication::translate("InstanceLock", "The lock file keeps changing")));
}

InstanceLock::Round InstanceLock::tryOnce()
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0) {
        if (!S_ISREG(entry.st_mode))
            return setAside(name, entry);
        return judgeExisting(name);
    }
    if (errno != ENOENT)
        return tl::make_unexpected(FileError::fromErrno(errno));
    return publishNew(name);
}

// A new lock file is made whole before it is named: unnamed in the folder, held and written,
// then linked at the path, which fails when another start named one first. So no start ever
// finds a lock file that its maker does not hold yet. Where the file system makes no unnamed
// files, the file is made at the path, and held right after.
InstanceLock::Round InstanceLock::publishNew(const QByteArray &name)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).path());
    const int unnamed = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, lockFileMode);
    if (unnamed < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return tl::make_unexpected(FileError::fromErrno(errno));
    if (unnamed >= 0) {
        FileDescriptor file(unnamed);
        if (lockNow(file.get()) == Locking::failed)
            return tl::make_unexpected(FileError::fromErrno(errno));
        if (!write(file.get(), Holder::ofThisProcess().contents()))
            qCWarning(lcLock).noquote() << "the lock file" << m_path << "could not be written:" << std::strerror(errno);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_fd = file.release();
            return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
        }
        if (errno == EEXIST)
            return std::nullopt; // another start named its own first
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOENT)
            return tl::make_unexpected(FileError::fromErrno(errno));
    }
    // Only a file this process made is ever written: a file found there is judged, and
    // replaced when nothing holds it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | openFlags, lockFileMode);
    if (fd >= 0)
        return takeNew(fd, name);
    if (errno == EEXIST)
        return std::nullopt;
    return tl::make_unexpected(FileError::fromErrno(errno));
}

InstanceLock::Round InstanceLock::takeNew(int fd, const QByteArray &name)
{
    FileDescriptor file(fd);
    switch (lockNow(file.get())) {
    case Locking::heldByAnother:
        // Another start judging the file got to it first; the next round sees what it decided.
        return std::nullopt;
    case Locking::failed: {
        const int error = errno;
        if (stillAtPath(file.get(), name))
            ::unlink(name.constData());
        return tl::make_unexpected(FileError::fromErrno(error));
    }
    case Locking::unsupported: // Without flock on this file system, making the file was the lock.
    case Locking::locked:
        break;
    }
    if (!stillAtPath(file.get(), name))
        return std::nullopt;
    if (!write(file.get(), Holder::ofThisProcess().contents()))
        qCWarning(lcLock).noquote() << "the lock file" << m_path << "could not be written:" << std::strerror(errno);
    m_fd = file.release();
    return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
}

InstanceLock::Round InstanceLock::judgeExisting(const QByteArray &name)
{
    // Opened for writing where this process may: on NFS an exclusive flock is a lock taken on
    // the server, only through a descriptor open for writing. Nothing is written through it.
    int fd = ::open(name.constData(), O_RDWR | openFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        fd = ::open(name.constData(), O_RDONLY | openFlags);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP || errno == EISDIR)
            return std::nullopt; // gone, or something else put there, meanwhile
        // A file this process may not even read shows no live holder.
        return replace(name);
    }
    FileDescriptor file(fd);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return std::nullopt;
    Locking locking = lockNow(file.get());
    const int lockError = errno;
    // A file this process may only read cannot be locked on NFS: its process decides.
    if (locking == Locking::failed && lockError == EBADF && (::fcntl(file.get(), F_GETFL) & O_ACCMODE) == O_RDONLY)
        locking = Locking::unsupported;
    switch (locking) {
    case Locking::heldByAnother:
        return Attempt {Attempt::Verdict::held, namedHolder()};
    case Locking::unsupported: {
        const Holder holder = namedHolder();
        if (holder.runs())
            return Attempt {Attempt::Verdict::held, holder};
        return replace(name);
    }
    case Locking::failed:
        return tl::make_unexpected(FileError::fromErrno(lockError));
    case Locking::locked:
        break;
    }
    if (!stillAtPath(file.get(), name))
        return std::nullopt;
    // Nothing holds it: replaced by a file of this process's own in the next round. Where the
    // folder takes no new file, the flock on this one is the lock.
    if (::unlink(name.constData()) == 0)
        return std::nullopt;
    m_fd = file.release();
    return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
}

// What is no lock file is kept beside it, unread, in case it holds something: only the very
// entry judged, for another start may have set it aside and put its own lock there since.
// Starts set aside one at a time, under the folder's flock; where the folder has none (NFS),
// what was moved is checked after the move, and put back when it is not what was judged.
InstanceLock::Round InstanceLock::setAside(const QByteArray &name, const struct stat &judged)
{
    const int guard = guardFolder();
    const auto release = qScopeGuard([guard] {
        if (guard >= 0)
            ::close(guard);
    });
    struct stat now {};
    if (::lstat(name.constData(), &now) != 0 || !sameEntry(now, judged))
        return std::nullopt; // someone else got there
    for (int attempt = 0; attempt < maxAsideNames; ++attempt) {
        const QByteArray aside = QFile::encodeName(UnreadableFile::freeAsideName(m_path));
        if (m_system.renameNoReplace(name.constData(), aside.constData()) != 0) {
            if (errno == EEXIST)
                continue; // the name was taken meanwhile
            if (errno == ENOENT)
                return std::nullopt;
            return tl::make_unexpected(FileError::fromErrno(errno));
        }
        struct stat moved {};
        if (::lstat(aside.constData(), &moved) == 0 && !sameEntry(moved, judged)
            && m_system.renameNoReplace(aside.constData(), name.constData()) != 0)
            qCWarning(lcLock).noquote() << "another start's lock file could not be put back from" << aside;
        return std::nullopt;
    }
    return std::nullopt;
}

// The flock of the lock's folder, held while a start sets aside what is in the lock's place;
// -1 where the folder cannot be locked, or is held for long.
int InstanceLock::guardFolder() const
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).path());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const QDeadlineTimer deadline(folderGuardWait);
    for (;;) {
        const Locking locking = lockNow(fd);
        if (locking == Locking::locked)
            return fd;
        if (locking != Locking::heldByAnother || deadline.hasExpired()) {
            ::close(fd);
            return -1;
        }
        QThread::msleep(2);
    }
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

InstanceLock::Round InstanceLock::replace(const QByteArray &name)
{
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    return tl::make_unexpected(FileError::fromErrno(errno));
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
