// AtomicFile: replacing a file that other programs write too.
#include "Platform/AtomicFile.h"

#include "Platform/RegularFile.h"

#include <QFile>
#include <QScopeGuard>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Replaced = AtomicFile::Replaced;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

tl::unexpected<KelvoError> failure(int error) { return tl::make_unexpected(KelvoError(systemReason(error))); }

// Whether the file at `target` is still the one read (or, when none was read, still absent).
bool stillAsRead(const QByteArray &target, const std::optional<FileStamp> &asRead)
{
    const std::optional<FileStamp> now = FileStamp::ofPath(QFile::decodeName(target));
    return now == asRead;
}

// The names and values of the file's extended attributes (its ACLs among them); none when
// they cannot be read.
std::optional<QList<std::pair<QByteArray, QByteArray>>> extendedAttributes(const QByteArray &target)
{
    QList<std::pair<QByteArray, QByteArray>> attributes;
    const ssize_t listSize = ::listxattr(target.constData(), nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP ? std::optional(attributes) : std::nullopt;
    QByteArray names(listSize, '\0');
    if (::listxattr(target.constData(), names.data(), names.size()) != listSize)
        return std::nullopt;
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::getxattr(target.constData(), name.constData(), nullptr, 0);
        QByteArray value(qMax<ssize_t>(valueSize, 0), '\0');
        if (valueSize < 0 || ::getxattr(target.constData(), name.constData(), value.data(), value.size()) != valueSize)
            return std::nullopt;
        attributes.append({name, value});
    }
    return attributes;
}

// Gives the new file what the old one had: owner, group, mode (set-id bits included) and
// extended attributes. False when one of them cannot be given.
bool carryOver(int descriptor, const QByteArray &target, const struct stat &old)
{
    struct stat fresh {};
    if (::fstat(descriptor, &fresh) != 0)
        return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)
        && ::fchown(descriptor, old.st_uid, old.st_gid) != 0)
        return false;
    if (::fchmod(descriptor, old.st_mode & 07777) != 0)
        return false;
    const auto attributes = extendedAttributes(target);
    if (!attributes)
        return false;
    for (const auto &[name, value] : *attributes) {
        if (::fsetxattr(descriptor, name.constData(), value.constData(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Writes the bytes into the old file itself: owner, group, mode, attributes and every hard
// link stay, at the price of a moment in which a reader sees it half written.
tl::expected<Replaced, KelvoError> writeInPlace(const QByteArray &target, const QByteArray &bytes,
                                                const std::optional<FileStamp> &asRead)
{
    const int descriptor = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failure(errno);
    const auto closing = qScopeGuard([descriptor] { ::close(descriptor); });
    if (FileStamp::ofDescriptor(descriptor) != asRead)
        return Replaced::changedMeanwhile;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(descriptor, bytes.constData() + done, bytes.size() - done, done);
        if (written < 0 && errno != EINTR)
            return failure(errno);
        done += qMax<ssize_t>(written, 0);
    }
    if (::ftruncate(descriptor, bytes.size()) != 0 || ::fsync(descriptor) != 0)
        return failure(errno);
    return Replaced::replaced;
}

// What came of writing the new file beside the old one.
enum class Beside { replaced, changedMeanwhile, cannotCarryOver };

tl::expected<Beside, KelvoError> writeBeside(const QString &target, const QByteArray &bytes,
                                             const std::optional<FileStamp> &asRead,
                                             const std::optional<struct stat> &old)
{
    const QByteArray encoded = QFile::encodeName(target);
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return tl::make_unexpected(KelvoError(file.errorString()));
    const auto cancelled = [&file](Beside outcome) {
        file.cancelWriting();
        return outcome;
    };
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const KelvoError error(file.errorString());
        file.cancelWriting();
        return tl::make_unexpected(error);
    }
    if (old && !carryOver(file.handle(), encoded, *old))
        return cancelled(Beside::cannotCarryOver);
    // As late as it can be: whatever another program saved before this point is not lost.
    if (!stillAsRead(encoded, asRead))
        return cancelled(Beside::changedMeanwhile);
    if (!file.commit())
        return tl::make_unexpected(KelvoError(file.errorString()));
    return Beside::replaced;
}

} // namespace

tl::expected<AtomicFile::Replaced, KelvoError> AtomicFile::replace(const QString &path, const QByteArray &bytes,
                                                                   const std::optional<FileStamp> &asRead)
{
    const auto replaceable = RegularFile::replaceableTarget(path, FileLinks::followAnywhere);
    if (!replaceable)
        return tl::make_unexpected(KelvoError(replaceable.error().description()));
    const QString &target = *replaceable;
    const QByteArray encoded = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(encoded.constData(), &old) == 0;
    if (exists != asRead.has_value())
        return Replaced::changedMeanwhile;
    if (exists && old.st_nlink > 1)
        return writeInPlace(encoded, bytes, asRead);
    const auto beside = writeBeside(target, bytes, asRead, exists ? std::optional(old) : std::nullopt);
    if (!beside)
        return tl::make_unexpected(beside.error());
    switch (*beside) {
    case Beside::replaced:
        return Replaced::replaced;
    case Beside::changedMeanwhile:
        return Replaced::changedMeanwhile;
    case Beside::cannotCarryOver:
        break;
    }
    return writeInPlace(encoded, bytes, asRead);
}
