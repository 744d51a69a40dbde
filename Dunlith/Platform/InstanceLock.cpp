#include "Platform/InstanceLock.h"

#include "Platform/FileDescriptor.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcLock, "ai.kelvo.instance")

// A lock file holds five short lines.
constexpr qint64 maxFileBytes = 4096;
// Each round starts again when another start changed the path meanwhile.
constexpr int maxRounds = 8;
constexpr int openFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether the open file still is the one the path names (another start may have removed or
// replaced it since it was opened).
bool stillAtPath(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

// The name of the program the process runs; empty when that cannot be seen (another user's).
QString programOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    target.remove(QLatin1String(" (deleted)")); // a program replaced on disk while it runs
    return QFileInfo(target).fileName();
}

bool write(int fd, const QByteArray &bytes)
{
    return ::ftruncate(fd, 0) == 0 && FileDescriptor::writeAtStart(fd, bytes);
}

} // namespace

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
    return holder;
}

InstanceLock::Holder InstanceLock::Holder::ofThisProcess()
{
    return {QCoreApplication::applicationPid(), QCoreApplication::applicationName(), QSysInfo::machineHostName(),
            QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
}

QByteArray InstanceLock::Holder::contents() const
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machineId + '\n'
        + bootId + '\n';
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
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QString running = programOf(pid);
    return running.isEmpty() || program.isEmpty() || running == QFileInfo(program).fileName();
}

InstanceLock::InstanceLock(QString path)
    : m_path(std::move(path))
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
        if (std::optional<tl::expected<Attempt, FileError>> attempt = tryOnce())
            return *attempt;
    }
    return tl::make_unexpected(
        FileError(FileError::Reason::failed, QCoreApplication::translate("InstanceLock", "The lock file keeps changing")));
}

std::optional<tl::expected<InstanceLock::Attempt, FileError>> InstanceLock::tryOnce()
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        // No lock file of ours: never opened, and kept beside it in case it holds something.
        try {
            UnreadableFile::setAside(m_path);
        } catch (const KelvoError &error) {
            return tl::make_unexpected(FileError(FileError::Reason::failed, error.description()));
        }
        return std::nullopt;
    }
    // Only a file this process made is ever written: a file found there is judged, and
    // replaced when nothing holds it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | openFlags, 0600);
    if (fd >= 0)
        return takeNew(fd, name);
    if (errno == EEXIST)
        return judgeExisting(name);
    return tl::make_unexpected(FileError::fromErrno(errno));
}

std::optional<tl::expected<InstanceLock::Attempt, FileError>> InstanceLock::takeNew(int fd, const QByteArray &name)
{
    FileDescriptor file(fd);
    // Another start judging the file got to it first; the next round sees what it decided.
    // Without flock on this file system, making the file was the lock.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return std::nullopt;
    if (!stillAtPath(file.get(), name))
        return std::nullopt;
    if (!write(file.get(), Holder::ofThisProcess().contents()))
        qCWarning(lcLock).noquote() << "the lock file" << m_path << "could not be written:" << std::strerror(errno);
    m_fd = file.release();
    return Attempt {Attempt::Verdict::taken, Holder::ofThisProcess()};
}

std::optional<tl::expected<InstanceLock::Attempt, FileError>> InstanceLock::judgeExisting(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | openFlags);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return std::nullopt; // gone, or a link put there, meanwhile
        // A file this process may not even read shows no live holder.
        return replace(name);
    }
    FileDescriptor file(fd);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return std::nullopt;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Attempt {Attempt::Verdict::held, currentHolder()};
        // No flock on this file system: the process the file names decides.
        const Holder holder = currentHolder();
        if (holder.runs())
            return Attempt {Attempt::Verdict::held, holder};
        return replace(name);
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

std::optional<tl::expected<InstanceLock::Attempt, FileError>> InstanceLock::replace(const QByteArray &name)
{
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    return tl::make_unexpected(FileError::fromErrno(errno));
}

InstanceLock::Holder InstanceLock::currentHolder() const
{
    const auto contents = RegularFile::read(m_path, {.maxBytes = maxFileBytes});
    return contents ? Holder::parse(*contents) : Holder();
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
