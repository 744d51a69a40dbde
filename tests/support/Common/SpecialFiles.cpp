/*
 * Puts awkward things where a program expects a plain file, and later tells whether they are still
 * as made. A test makes one, runs the program, finds it again with whereNow, since it may have
 * been renamed aside, and hands that path to isUntouched. Making and checking must get the same
 * kind and outside folder, because the link kinds are judged partly by what lies in that folder.
 */
#include "Common/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace KelvoTest {

namespace {

constexpr qint64 oversizedBytes = 200LL * 1000 * 1000;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

bool isZeroDevice(const QString &path)
{
    // lstat does not follow links, so a link to the device is not taken for the device. Character
    // device 1, 5 is /dev/zero on Linux.
    struct stat status {};
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 5);
}

// Run as root, code that wrongly replaces what a link names would replace /dev/zero itself:
// the link leads to a copy of it made in the outside folder instead. Without the right to
// make one, the link leads to /dev/zero, which such a user cannot replace.
QString deviceFor(const QString &outsideFolder)
{
    const QString copy = outsideFolder + QStringLiteral("/zero");
    // A copy left by an earlier call makes mknod fail, but is accepted when it really is the zero
    // device. An empty outside folder goes straight to /dev/zero.
    const bool made = !outsideFolder.isEmpty() && QDir().mkpath(outsideFolder)
        && (::mknod(encoded(copy).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0 || isZeroDevice(copy));
    return made ? copy : QStringLiteral("/dev/zero");
}

bool writeOutsideFile(const QString &outsideFolder)
{
    QDir().mkpath(outsideFolder);
    QFile file(outsideTarget(outsideFolder));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(outsideContent) > 0;
}

} // namespace

QString outsideTarget(const QString &outsideFolder) { return outsideFolder + QStringLiteral("/not-ours.txt"); }

// Pipes, devices and links need `path` to be free, as creating them fails on an existing entry. A
// directory already there satisfies folder, and oversized truncates an existing file.
bool makeSpecialFile(SpecialFile kind, const QString &path, const QString &outsideFolder)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = encoded(path);
    switch (kind) {
    case SpecialFile::fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case SpecialFile::deviceCopy:
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    case SpecialFile::deviceLink:
        return QFile::link(deviceFor(outsideFolder), path);
    case SpecialFile::folder:
        return QDir().mkpath(path);
    case SpecialFile::danglingLink:
        return QDir().mkpath(outsideFolder) && QFile::link(outsideFolder + QStringLiteral("/missing.txt"), path);
    case SpecialFile::outsideLink:
        return writeOutsideFile(outsideFolder) && QFile::link(outsideTarget(outsideFolder), path);
    case SpecialFile::oversized: {
        // One real byte, then a hole: resize adds the other 199,999,999 bytes as zeros without
        // writing them.
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("[") == 1
            && file.resize(oversizedBytes);
    }
    }
    return false;
}

bool isUntouched(SpecialFile kind, const QString &path, const QString &outsideFolder)
{
    // Looks at the entry itself: a link is not followed, and a pipe is not opened, which could
    // block. A missing entry counts as touched.
    struct stat status {};
    if (::lstat(encoded(path).constData(), &status) != 0)
        return false;
    const QFileInfo info(path);
    switch (kind) {
    case SpecialFile::fifo:
        return S_ISFIFO(status.st_mode);
    case SpecialFile::deviceCopy:
        return isZeroDevice(path);
    case SpecialFile::deviceLink:
        return info.isSymLink() && isZeroDevice(info.symLinkTarget());
    case SpecialFile::folder:
        return S_ISDIR(status.st_mode);
    case SpecialFile::danglingLink:
        // Writing through the link would have created missing.txt, so its absence is part of the
        // answer.
        return info.isSymLink() && !QFileInfo::exists(outsideFolder + QStringLiteral("/missing.txt"));
    case SpecialFile::outsideLink: {
        QFile file(outsideTarget(outsideFolder));
        return info.isSymLink() && file.open(QIODevice::ReadOnly) && file.readAll() == outsideContent;
    }
    case SpecialFile::oversized:
        return S_ISREG(status.st_mode) && status.st_size == oversizedBytes;
    }
    return false;
}

QString whereNow(const QString &path)
{
    const QFileInfo info(path);
    // System makes the listing include pipes, devices and broken links. A renamed entry wins even
    // when something new stands at `path`, so a fresh replacement is not mistaken for the
    // original.
    const QStringList aside = QDir(info.path()).entryList({info.fileName() + QStringLiteral(".unreadable-*")},
                                                          QDir::AllEntries | QDir::System | QDir::Hidden);
    return aside.isEmpty() ? path : info.path() + u'/' + aside.constFirst();
}

std::string nameOf(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::fifo: return "fifo";
    case SpecialFile::deviceCopy: return "deviceCopy";
    case SpecialFile::deviceLink: return "deviceLink";
    case SpecialFile::folder: return "folder";
    case SpecialFile::danglingLink: return "danglingLink";
    case SpecialFile::outsideLink: return "outsideLink";
    case SpecialFile::oversized: return "oversized";
    }
    return "unknown";
}

} // namespace KelvoTest
