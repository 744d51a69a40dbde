#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KelvoTest {

// A file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes into the file itself, as a program that saves in place does; false when
// it cannot.
inline bool rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An access list in the kernel's form, for a file (system.posix_acl_access) or a folder's
// default (system.posix_acl_default): the owner rw, the user `user` r, the group nothing,
// mask r, others nothing.
inline QByteArray accessListLettingAnotherUserRead(quint32 user = 4242)
{
    struct Entry { quint16 tag; quint16 permissions; quint32 id; };
    const Entry entries[] = {{0x01, 6, quint32(-1)}, {0x02, 4, user}, {0x04, 0, quint32(-1)},
                             {0x10, 4, quint32(-1)}, {0x20, 0, quint32(-1)}};
    QByteArray list;
    const quint32 version = 2;
    list.append(reinterpret_cast<const char *>(&version), sizeof version);
    list.append(reinterpret_cast<const char *>(entries), sizeof entries);
    return list;
}

// Sets the file's modification time an hour back: it has stood as it is for a while.
inline bool ageByAnHour(const QString &path)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A file's permission bits as the kernel has them (0600 and the like); -1 when it is missing.
inline int unixMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Whether the process `pid` holds a file below `folder` open (reads it now), as its
// /proc/<pid>/fd says.
inline bool holdsFileOpenBelow(qint64 pid, const QString &folder)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget().startsWith(prefix))
            return true;
    }
    return false;
}

// While it lives, no file of the process can grow beyond `bytes`: writes past it fail
// (EFBIG) for every user, root included, which a permission cannot do. Standard error
// usually is a file too, so nothing should be printed meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
        : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    void (*m_handler)(int);
    rlimit m_previous {};
};

// While it lives, the process may open no more files: its next open(2) fails (EMFILE).
class NoMoreDescriptors
{
public:
    NoMoreDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_previous);
        // The lowest free descriptor: every one below it is taken.
        const int lowestFree = ::dup(0);
        if (lowestFree >= 0)
            ::close(lowestFree);
        rlimit limited = m_previous;
        limited.rlim_cur = rlim_t(qMax(lowestFree, 0));
        setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~NoMoreDescriptors() { setrlimit(RLIMIT_NOFILE, &m_previous); }
    NoMoreDescriptors(const NoMoreDescriptors &) = delete;
    NoMoreDescriptors &operator=(const NoMoreDescriptors &) = delete;

private:
    rlimit m_previous {};
};

// While it lives, the process's umask is `mask` (000: what is created gets all that it asks for).
class Umask
{
public:
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_previous;
};

} // namespace KelvoTest
