// AtomicFile: replacing a file that other programs write too.
#include "Platform/AtomicFile.h"

#include "Platform/FileDescriptor.h"
#include "Platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Replaced = AtomicFile::Replaced;
using Left = AtomicFile::Left;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

tl::unexpected<AtomicFile::Failure> failure(int error, Left left = Left::unchanged)
{
    return tl::make_unexpected(AtomicFile::Failure {KelvoError(systemReason(error)), left});
}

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

constexpr char accessListName[] = "system.posix_acl_access";

// Gives the open file `accessList` as its access list (none: takes off the one it has),
// then `mode`. A new file created for its owner alone may have been given an access list
// from its folder's default, whose entries then reach no one (the mask is nothing); a mode
// given first would let them in. In this order it never lets in anyone whom the list and
// the mode together keep out.
bool giveAccess(int descriptor, const std::optional<QByteArray> &accessList, mode_t mode)
{
    if (accessList) {
        if (::fsetxattr(descriptor, accessListName, accessList->constData(), accessList->size(), 0) != 0)
            return false;
    } else if (::fremovexattr(descriptor, accessListName) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return false;
    }
    return ::fchmod(descriptor, mode & 07777) == 0;
}

// Gives the new file what the old one had: owner, group, access list, mode (set-id bits
// included) and its other extended attributes. False when one of them cannot be given.
bool carryOver(int descriptor, const QByteArray &target, const struct stat &old)
{
    struct stat fresh {};
    if (::fstat(descriptor, &fresh) != 0)
        return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)
        && ::fchown(descriptor, old.st_uid, old.st_gid) != 0)
        return false;
    const auto attributes = extendedAttributes(target);
    if (!attributes)
        return false;
    std::optional<QByteArray> accessList;
    for (const auto &[name, value] : *attributes) {
        if (name == accessListName)
            accessList = value;
    }
    if (!giveAccess(descriptor, accessList, old.st_mode))
        return false;
    for (const auto &[name, value] : *attributes) {
        if (name != accessListName
            && ::fsetxattr(descriptor, name.constData(), value.constData(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Whether the open file holds exactly `bytes`.
bool holdsExactly(int descriptor, const QByteArray &bytes)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || info.st_size != bytes.size())
        return false;
    return FileDescriptor::readAtStart(descriptor, bytes.size()) == bytes;
}

// Whether the path still leads to the open file, rather than to one another program renamed
// over it.
bool pathLeadsTo(const QByteArray &target, int descriptor)
{
    struct stat atPath {};
    struct stat open {};
    return ::stat(target.constData(), &atPath) == 0 && ::fstat(descriptor, &open) == 0
           && atPath.st_dev == open.st_dev && atPath.st_ino == open.st_ino;
}

void take(const AtomicFile::Seam &seam, AtomicFile::Step step)
{
    if (seam)
        seam(step);
}

// Reserves the disk space for the first `size` bytes of the open file without changing its
// size or contents: 0, or the system's reason (a full disk, a full quota). A file system
// that cannot reserve space is left to the writes (with the old text written back when one
// fails). fallocate(2) rather than posix_fallocate(3): where the file system cannot,
// the latter writes zeros beyond the end of the file instead.
int reserveSpace(int descriptor, qint64 size)
{
    if (size == 0)
        return 0;
    int result = 0;
    do
        result = ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, off_t(size));
    while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return 0;
    return errno;
}

// Writes the old text back after a write into the file failed: true when the file holds it
// again, at its old length, on disk.
bool putBack(int descriptor, const QByteArray &old)
{
    struct stat info {};
    if (!FileDescriptor::writeAtStart(descriptor, old) || ::fstat(descriptor, &info) != 0)
        return false;
    // Only our write can have made it longer: cut back to what it was.
    if (info.st_size > old.size() && ::ftruncate(descriptor, old.size()) != 0)
        return false;
    return ::fsync(descriptor) == 0;
}

// The old text of a file written in place, kept beside it for its owner alone until the
// write is known to have left the file whole: on a copy-on-write disk an overwrite takes new
// space, so neither the write nor the putting back can be sure of its room. Removed when it
// goes out of scope, unless kept.
class KeptCopy
{
public:
    explicit KeptCopy(const QByteArray &target)
        : m_path(AtomicFile::keptCopyPath(QFile::decodeName(target)))
    {
    }
    ~KeptCopy()
    {
        if (m_written && !m_kept)
            QFile::remove(m_path);
    }
    KeptCopy(const KeptCopy &) = delete;
    KeptCopy &operator=(const KeptCopy &) = delete;

    tl::expected<void, KelvoError> write(const QByteArray &old)
    {
        auto written = AtomicFile::writeWithMode(m_path, old, AtomicFile::ownerOnly);
        m_written = written.has_value();
        return written;
    }
    // The file may hold neither text whole: the copy stays, and this is where.
    QString keep()
    {
        m_kept = true;
        return m_path;
    }

private:
    QString m_path;
    bool m_written = false;
    bool m_kept = false;
};

// Whether the open file, and the file at the path, are still the version read.
bool stillTheVersionRead(int descriptor, const QByteArray &target, const FileStamp &asRead)
{
    return FileStamp::ofDescriptor(descriptor) == asRead && stillAsRead(target, asRead);
}

// Writes the bytes into the old file itself: owner, group, mode, attributes, every hard
// link and a mount on the file stay, at the price of a moment in which a reader sees it half
// written.
//
// The old text is kept in a copy first, and the space is reserved, so that a full disk
// refuses the write before its first byte; a write that fails anyway (an I/O error, a
// copy-on-write disk that runs out of room) writes the old text back, and when even that
// fails, the copy stays and the failure names it.
//
// Another program may save the same file in place meanwhile (cut it, then write its text),
// and no lock is shared with it. So the file is never cut here: the old text is covered in
// one write, the new text followed by blanks where the old one was longer (which JSON reads
// as nothing). A cut would shorten the other program's text, or, after its own cut, lengthen
// its shorter text with zeros. Whichever save comes last wins whole; the write counts only
// when the file holds exactly what was written afterwards, still under the path. A longer
// save that lands between the last look and our write leaves our text followed by the end
// of theirs: the copy then stays too.
tl::expected<AtomicFile::Replacement, AtomicFile::Failure> writeInPlace(const QByteArray &target, const QByteArray &bytes,
                                                                        const FileStamp &asRead, const AtomicFile::Seam &seam)
{
    const FileDescriptor file(::open(target.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return failure(errno);
    // The version is taken from the path as well: a file renamed over the path after it
    // was opened is not the one to write into. The old text is what a failed write puts
    // back; it counts only while the file is still that version after it was read.
    const QByteArray old = FileDescriptor::readAtStart(file.get(), asRead.size);
    if (old.size() != asRead.size || !stillTheVersionRead(file.get(), target, asRead))
        return Replaced::changedMeanwhile;
    KeptCopy copy(target);
    if (auto kept = copy.write(old); !kept)
        return tl::make_unexpected(AtomicFile::Failure {kept.error()});
    take(seam, AtomicFile::Step::checkNext);
    if (!stillTheVersionRead(file.get(), target, asRead))
        return Replaced::changedMeanwhile;
    const QByteArray covering = bytes + QByteArray(qMax<qint64>(old.size() - bytes.size(), 0), ' ');
    if (const int error = reserveSpace(file.get(), covering.size()))
        return failure(error);
    if (!FileDescriptor::writeAtStart(file.get(), covering) || ::fsync(file.get()) != 0) {
        const int error = errno;
        take(seam, AtomicFile::Step::putBackNext);
        if (putBack(file.get(), old) || holdsExactly(file.get(), old))
            return failure(error);
        return tl::make_unexpected(
            AtomicFile::Failure {KelvoError(systemReason(error)), Left::damaged, copy.keep()});
    }
    take(seam, AtomicFile::Step::writtenInPlace);
    // Another program's file renamed over the path is whole; one saved into this file may
    // have met our write in it.
    if (!pathLeadsTo(target, file.get()))
        return Replaced::changedMeanwhile;
    if (!holdsExactly(file.get(), covering))
        return AtomicFile::Replacement(Replaced::changedMeanwhile, copy.keep());
    return Replaced::replaced;
}

// What the new files beside a target are called: the target's name, this mark, and a
// random part in digits and lower-case letters.
constexpr QByteArrayView newFileMark {".kelvoai-new-"};

bool isNewFileName(const QByteArray &name)
{
    const qsizetype mark = name.lastIndexOf(newFileMark);
    if (mark <= 0 || mark + newFileMark.size() == name.size())
        return false;
    return std::all_of(name.cbegin() + mark + newFileMark.size(), name.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A new file of ours this old was left by a write that never finished: a write takes
// milliseconds.
constexpr qint64 leftoverAgeNs = 60'000'000'000;

// Removes what writes cut short (a kill, a power cut) left in the folder: our new files,
// regular files only, once they are old enough that no write can still be making them.
void removeLeftoversIn(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    DIR *listing = ::fdopendir(descriptor);
    if (!listing) {
        ::close(descriptor);
        return;
    }
    const qint64 nowNs = FileStamp::nowNs();
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        struct stat info {};
        if (!isNewFileName(name) || ::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode) || nowNs - FileStamp::ofStatus(info).modifiedNs < leftoverAgeNs)
            continue;
        ::unlinkat(descriptor, entry->d_name, 0);
    }
    ::closedir(listing);
}

// Flushes the folder's list of names, so that a rename in it survives a power cut: 0, or
// the system's error. A file system that cannot flush a folder (EINVAL) has nothing to
// flush; a folder that cannot be opened for it (one the user may write but not list) is
// left to the system.
int syncFolder(const QByteArray &folder)
{
    const FileDescriptor descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0 || ::fsync(descriptor.get()) == 0 || errno == EINVAL)
        return 0;
    return errno;
}

QByteArray folderOf(const QString &target) { return QFile::encodeName(QFileInfo(target).absolutePath()); }

// A new file beside the target, open for writing, removed again unless it is renamed over
// the target.
class NewFileBeside
{
public:
    // Created with at most `mode` (less the umask): the folder's default access list gives
    // it no more than that either.
    NewFileBeside(const QString &target, mode_t mode)
    {
        for (int tries = 0; tries < 100 && m_descriptor < 0; ++tries) {
            m_path = QFile::encodeName(target) + newFileMark.toByteArray()
                     + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_descriptor = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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

    bool write(const QByteArray &bytes) { return FileDescriptor::writeAtStart(m_descriptor, bytes) || fail(); }
    bool sync() { return ::fsync(m_descriptor) == 0 || fail(); }

    bool renameOver(const QByteArray &target)
    {
        m_renamed = ::rename(m_path.constData(), target.constData()) == 0;
        m_error = errno;
        return m_renamed;
    }

private:
    bool fail()
    {
        m_error = errno;
        return false;
    }

    QByteArray m_path;
    int m_descriptor = -1;
    int m_error = 0;
    bool m_renamed = false;
};

// What came of writing the new file beside the old one: where it cannot take the old one's
// place whole (what the old file has cannot all be carried over, or its name cannot be
// renamed over), the old file is written in place instead.
enum class Beside { replaced, changedMeanwhile, writeInPlace };

// The rename's answers for a name that cannot be renamed over where it is: a file mounted
// on its own (EBUSY), or one on another file system than its folder (EXDEV).
bool meansMountedApart(int error) { return error == EBUSY || error == EXDEV; }

constexpr mode_t ownerOnlyMode = S_IRUSR | S_IWUSR;
constexpr mode_t setIdBits = S_ISUID | S_ISGID;

tl::expected<Beside, AtomicFile::Failure> writeBeside(const QString &target, const QByteArray &bytes,
                                             const std::optional<FileStamp> &asRead,
                                             const std::optional<struct stat> &old, const AtomicFile::Seam &seam)
{
    const QByteArray encoded = QFile::encodeName(target);
    NewFileBeside file(target, old ? old->st_mode & ownerOnlyMode : ownerOnlyMode);
    if (file.descriptor() < 0)
        return failure(file.error());
    take(seam, AtomicFile::Step::newFileCreated);
    if (old && !carryOver(file.descriptor(), encoded, *old))
        return Beside::writeInPlace;
    if (!file.write(bytes))
        return failure(file.error());
    // A write by anyone but root takes the set-id bits off: they are given again.
    if (old && (old->st_mode & setIdBits) && ::fchmod(file.descriptor(), old->st_mode & 07777) != 0)
        return Beside::writeInPlace;
    if (!file.sync())
        return failure(file.error());
    take(seam, AtomicFile::Step::checkNext);
    // The new file is complete on disk: only the rename itself lies between this check and
    // the new file taking the old one's place.
    if (!stillAsRead(encoded, asRead))
        return Beside::changedMeanwhile;
    if (!file.renameOver(encoded)) {
        if (old && meansMountedApart(file.error()))
            return Beside::writeInPlace;
        return failure(file.error());
    }
    if (const int error = syncFolder(folderOf(target)))
        return failure(error, Left::replacedNotFlushed);
    return Beside::replaced;
}

// The permission bits of `permissions` (0640 and the like).
mode_t modeOf(QFileDevice::Permissions permissions)
{
    const auto bits = permissions.toInt();
    return mode_t(((bits >> 12) & 07) << 6 | ((bits >> 4) & 07) << 3 | (bits & 07));
}

} // namespace

tl::expected<void, KelvoError> AtomicFile::writeWithMode(const QString &path, const QByteArray &bytes,
                                                        QFileDevice::Permissions permissions, FileLinks links)
{
    const auto replaceable = RegularFile::replaceableTarget(path, links);
    if (!replaceable)
        return tl::make_unexpected(KelvoError(replaceable.error().description()));
    const QString &target = *replaceable;
    const mode_t mode = modeOf(permissions);
    removeLeftoversIn(folderOf(target));
    NewFileBeside file(target, mode & ownerOnlyMode);
    const auto failed = [&file] { return tl::make_unexpected(KelvoError(systemReason(file.error()))); };
    if (file.descriptor() < 0)
        return failed();
    if (!giveAccess(file.descriptor(), std::nullopt, mode))
        return tl::make_unexpected(KelvoError(systemReason(errno)));
    if (!file.write(bytes) || !file.sync() || !file.renameOver(QFile::encodeName(target)))
        return failed();
    // The file is in place; the folder's flush only makes its name last through a power cut.
    syncFolder(folderOf(target));
    return {};
}

QString AtomicFile::keptCopyPath(const QString &target)
{
    return target + QStringLiteral(".kelvoai-previous");
}

tl::expected<AtomicFile::Replacement, AtomicFile::Failure> AtomicFile::replace(const QString &path,
                                                                            const QByteArray &bytes,
                                                                            const std::optional<FileStamp> &asRead,
                                                                            const Seam &seam)
{
    const auto replaceable = RegularFile::replaceableTarget(path, FileLinks::followAnywhere);
    if (!replaceable)
        return tl::make_unexpected(Failure {KelvoError(replaceable.error().description())});
    const QString &target = *replaceable;
    const QByteArray encoded = QFile::encodeName(target);
    removeLeftoversIn(folderOf(target));
    struct stat old {};
    const bool exists = ::stat(encoded.constData(), &old) == 0;
    if (exists != asRead.has_value())
        return Replaced::changedMeanwhile;
    if (exists && old.st_nlink > 1)
        return writeInPlace(encoded, bytes, *asRead, seam);
    const auto beside = writeBeside(target, bytes, asRead, exists ? std::optional(old) : std::nullopt, seam);
    if (!beside)
        return tl::make_unexpected(beside.error());
    switch (*beside) {
    case Beside::replaced:
        return Replaced::replaced;
    case Beside::changedMeanwhile:
        return Replaced::changedMeanwhile;
    case Beside::writeInPlace:
        break;
    }
    return writeInPlace(encoded, bytes, *asRead, seam);
}
