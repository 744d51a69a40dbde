/*
 * Runs a check in a forked child that first makes one mount in namespaces of its own, and brings
 * the answer back through a pipe. Only the child sees the mount, which goes away with its
 * namespace, so nothing is unmounted. The two public functions differ just in the mount they hand
 * over. A refused namespace or mount gives none; other failures give a text.
 */
#include "Common/SmallFileSystem.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KelvoTest {

namespace {

// The child's exit status when it could not have its own file system.
constexpr int unavailable = 77;

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// In the child: a namespace of its own in which it is still this user, and `mount` done there.
bool mountInOwnNamespace(uid_t uid, gid_t gid, const std::function<bool()> &mount)
{
    // A process with several threads may not enter a new user namespace; the forked child has just
    // one.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The kernel refuses gid_map to an unprivileged writer until setgroups is denied, so this
    // comes first. User 1000 then gets the map "1000 1000 1".
    writeProcFile("/proc/self/setgroups", "deny");
    if (!writeProcFile("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
        || !writeProcFile("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
        return false;
    // Without this, mounts made here could spread to the namespace the child came from.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return mount();
}

// Runs `check` in a child process after `mount` in a namespace of its own.
std::optional<QString> inOwnMountNamespace(const std::function<bool()> &mount, const std::function<QString()> &check)
{
    // Read before unshare: after it, the ids read as the overflow id until the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        if (!mountInOwnNamespace(uid, gid, mount))
            ::_exit(unavailable);
        const QByteArray report = check().toUtf8();
        const bool sent = ::write(answer[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(answer[1]);
    // Read to the end before waiting: a child whose report exceeds what the pipe holds would
    // otherwise block in write and never exit.
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            report.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(answer[0]);
    int status = 0;
    // A failed fork is caught first, since waitpid(-1) would wait for any other child.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return QStringLiteral("no child process");
    if (WIFEXITED(status) && WEXITSTATUS(status) == unavailable)
        return std::nullopt;
    // The text shows the raw wait status: an exit code of 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child process ended with status %1").arg(status);
    return QString::fromUtf8(report);
}

} // namespace

std::optional<QString> onSmallFileSystem(const QString &folder, qint64 bytes, const std::function<QString()> &check)
{
    const QByteArray mountPoint = QFile::encodeName(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    return inOwnMountNamespace(
        [&] { return ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, options.constData()) == 0; }, check);
}

std::optional<QString> withFileMountedOn(const QString &target, const QString &source,
                                         const std::function<QString()> &check)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray onto = QFile::encodeName(target);
    return inOwnMountNamespace([&] { return ::mount(from.constData(), onto.constData(), nullptr, MS_BIND, nullptr) == 0; },
                               check);
}

} // namespace KelvoTest
