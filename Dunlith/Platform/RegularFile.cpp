#include "Platform/RegularFile.h"

#include "Platform/AppPaths.h"
#include "Platform/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path.
constexpr int maxLinkHops = 40;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// The path with its folder's own links resolved; as written when the folder is missing.
QString canonicalLocation(const QString &path)
{
    const QFileInfo info(path);
    char resolved[PATH_MAX];
    if (::realpath(encoded(info.absolutePath()).constData(), resolved) == nullptr)
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir::cleanPath(QFile::decodeName(resolved) + u'/' + info.fileName());
}

// The folder with every link resolved, its own name included; as written when missing.
QString canonicalFolder(const QString &folder)
{
    char resolved[PATH_MAX];
    if (::realpath(encoded(folder).constData(), resolved) == nullptr)
        return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QFile::decodeName(resolved);
}

bool isInside(const QString &path, const QString &folder)
{
    const QString root = canonicalFolder(folder);
    return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// Whether the end of the link chain lies in one of our folders or in the folder of `path`.
bool staysInOwnFolders(const QString &path, const QString &target)
{
    if (target == QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
        return true; // no link at all
    const QString location = canonicalLocation(target);
    QStringList folders = AppPaths::ownFolders();
    folders.append(QFileInfo(path).absolutePath());
    for (const QString &folder : std::as_const(folders)) {
        if (isInside(location, folder))
            return true;
    }
    return false;
}

tl::expected<QString, FileError> permittedTarget(const QString &path, FileLinks links)
{
    auto target = RegularFile::linkTarget(path);
    if (target && links == FileLinks::stayInOwnFolders && !staysInOwnFolders(path, *target))
        return tl::make_unexpected(FileError::linkLeavesOwnFolders());
    return target;
}

} // namespace

tl::expected<QString, FileError> RegularFile::linkTarget(const QString &path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; hops <= maxLinkHops; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        // symLinkTarget() is absolute, relative targets resolved against the link's folder.
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return current;
        current = QDir::cleanPath(next);
    }
    return tl::make_unexpected(FileError::fromErrno(ELOOP));
}

tl::expected<QString, FileError> RegularFile::replaceableTarget(const QString &path, FileLinks links)
{
    auto target = permittedTarget(path, links);
    if (!target)
        return target;
    struct stat status {};
    if (::lstat(encoded(*target).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return tl::make_unexpected(FileError::notRegular());
    return target;
}

tl::expected<QByteArray, FileError> RegularFile::read(const QString &path, const Limits &limits)
{
    return readVersion(path, limits).map([](Version &&version) { return std::move(version.bytes); });
}

namespace {

// Opens what the path leads to for reading, only when it is a regular file no larger than
// the limit; `status` then describes the open file.
tl::expected<int, FileError> openRegular(const QString &path, const RegularFile::Limits &limits, struct stat &status)
{
    const auto target = permittedTarget(path, limits.links);
    if (!target)
        return tl::make_unexpected(target.error());
    // Looked at before opening: opening a FIFO can block and opening a device can act.
    if (::stat(encoded(*target).constData(), &status) != 0)
        return tl::make_unexpected(FileError::fromErrno(errno));
    if (!S_ISREG(status.st_mode))
        return tl::make_unexpected(FileError::notRegular());
    if (status.st_size > limits.maxBytes)
        return tl::make_unexpected(FileError::tooLarge(limits.maxBytes));

    // O_NOFOLLOW and a second look at what was opened: the path may have changed meanwhile.
    const int fd = ::open(encoded(*target).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return tl::make_unexpected(errno == ELOOP ? FileError::notRegular() : FileError::fromErrno(errno));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const FileError error = S_ISREG(status.st_mode) ? FileError::fromErrno(errno) : FileError::notRegular();
        ::close(fd);
        return tl::make_unexpected(error);
    }
    return fd;
}

// One read(2) into `into`, retried when a signal interrupts it: the bytes read, 0 at the end.
tl::expected<qsizetype, FileError> readSome(int fd, char *into, qsizetype room)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size_t(room));
        if (n >= 0)
            return qsizetype(n);
        if (errno != EINTR)
            return tl::make_unexpected(FileError::fromErrno(errno));
    }
}

} // namespace

tl::expected<RegularFile::Version, FileError> RegularFile::readVersion(const QString &path, const Limits &limits)
{
    struct stat status {};
    const auto opened = openRegular(path, limits, status);
    if (!opened)
        return tl::make_unexpected(opened.error());
    const FileDescriptor fd(*opened);
    const FileStamp stamp = FileStamp::ofStatus(status);

    // Read until the end, however the size changed since it was looked at, but never more
    // than one byte beyond the limit.
    const qsizetype spare = std::max<qsizetype>(limits.spareCapacity, 0);
    QByteArray buffer(qsizetype(std::min<qint64>(status.st_size, limits.maxBytes)) + 1 + spare, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size > limits.maxBytes)
            return tl::make_unexpected(FileError::tooLarge(limits.maxBytes));
        if (buffer.size() - spare - size < 1)
            buffer.resize(std::min<qsizetype>(buffer.size() * 2, qsizetype(limits.maxBytes) + 1 + spare));
        const auto n = readSome(fd.get(), buffer.data() + size, buffer.size() - spare - size);
        if (!n)
            return tl::make_unexpected(n.error());
        if (*n == 0)
            break;
        size += *n;
    }
    buffer.resize(size); // keeps the allocation, so the spare room stays readable
    return Version {std::move(buffer), stamp};
}

tl::expected<FileStamp, FileError> RegularFile::readPieces(const QString &path, const Limits &limits,
                                                           qsizetype pieceSize,
                                                           const std::function<bool(QByteArrayView)> &take)
{
    struct stat status {};
    const auto opened = openRegular(path, limits, status);
    if (!opened)
        return tl::make_unexpected(opened.error());
    const FileDescriptor fd(*opened);
    QByteArray piece(pieceSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const auto n = readSome(fd.get(), piece.data(), piece.size());
        if (!n)
            return tl::make_unexpected(n.error());
        if (*n == 0)
            return FileStamp::ofStatus(status);
        total += *n;
        if (total > limits.maxBytes)
            return tl::make_unexpected(FileError::tooLarge(limits.maxBytes));
        if (!take(QByteArrayView(piece.constData(), *n)))
            return FileStamp::ofStatus(status);
    }
}

void RegularFile::createOwnerOnly(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
}
