// AtomicFile: replacing a file that other programs write too.
#include "Platform/AtomicFile.h"

#include "Platform/FileDescriptor.h"
#include "Platform/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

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
                                                const std::optional<FileStamp> &asRead,
                                                const std::function<void()> &beforeCheck)
{
    const int descriptor = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failure(errno);
    const auto closing = qScopeGuard([descriptor] { ::close(descriptor); });
    if (beforeCheck)
        beforeCheck();
    if (FileStamp::ofDescriptor(descriptor) != asRead)
        return Replaced::changedMeanwhile;
    if (!FileDescriptor::writeAtStart(descriptor, bytes) || ::ftruncate(descriptor, bytes.size()) != 0
        || ::fsync(descriptor) != 0)
        return failure(errno);
    return Replaced::replaced;
}

// A new file beside the target, open for writing, removed again unless it is renamed over
// the target.
class NewFileBeside
{
public:
    explicit NewFileBeside(const QString &target)
    {
        // Created as any new file is (0666 less the umask, the folder's default access
        // list); an old file's mode is given to it afterwards.
        for (int tries = 0; tries < 100 && m_descriptor < 0; ++tries) {
            m_path = QFile::encodeName(target) + ".kelvoai-new-"
                     + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_descriptor = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            m_error = errno;
            if (m_descriptor < 0 && m_error != EEXIST)
                break;
        }
    }
    ~NewFileBeside()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_renamed && m_descriptor >= 0)
            ::unlink(m_path.constData());
    }
    NewFileBeside(const NewFileBeside &) = delete;
    NewFileBeside &operator=(const NewFileBeside &) = delete;

    int descriptor() const { return m_descriptor; }
    int error() const { return m_error; }

    // All the bytes, on disk.
    bool writeDurably(const QByteArray &bytes)
    {
        if (!FileDescriptor::writeAtStart(m_descriptor, bytes) || ::fsync(m_descriptor) != 0)
            return (m_error = errno, false);
        return true;
    }

    bool renameOver(const QByteArray &target)
    {
        m_renamed = ::rename(m_path.constData(), target.constData()) == 0;
        m_error = errno;
        return m_renamed;
    }

private:
    QByteArray m_path;
    int m_descriptor = -1;
    int m_error = 0;
    bool m_renamed = false;
};

// What came of writing the new file beside the old one.
enum class Beside { replaced, changedMeanwhile, cannotCarryOver };

tl::expected<Beside, KelvoError> writeBeside(const QString &target, const QByteArray &bytes,
                                             const std::optional<FileStamp> &asRead,
                                             const std::optional<struct stat> &old,
                                             const std::function<void()> &beforeCheck)
{
    const QByteArray encoded = QFile::encodeName(target);
    NewFileBeside file(target);
    if (file.descriptor() < 0 || !file.writeDurably(bytes))
        return failure(file.error());
    if (old && !carryOver(file.descriptor(), encoded, *old))
        return Beside::cannotCarryOver;
    if (beforeCheck)
        beforeCheck();
    // The new file is complete on disk: only the rename itself lies between this check and
    // the new file taking the old one's place.
    if (!stillAsRead(encoded, asRead))
        return Beside::changedMeanwhile;
    if (!file.renameOver(encoded))
        return failure(file.error());
    return Beside::replaced;
}

} // namespace

tl::expected<AtomicFile::Replaced, KelvoError> AtomicFile::replace(const QString &path, const QByteArray &bytes,
                                                                   const std::optional<FileStamp> &asRead,
                                                                   const std::function<void()> &beforeCheck)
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
        return writeInPlace(encoded, bytes, asRead, beforeCheck);
    const auto beside = writeBeside(target, bytes, asRead, exists ? std::optional(old) : std::nullopt, beforeCheck);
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
    return writeInPlace(encoded, bytes, asRead, beforeCheck);
}
