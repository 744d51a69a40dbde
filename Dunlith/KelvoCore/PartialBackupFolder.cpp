#include "KelvoCore/PartialBackupFolder.h"

#include "KelvoCore/KelvoBackup.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Platform/DiskSync.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

KelvoStoreError cannotCreate(const QString &destination, int error)
{
    return KelvoStoreError::invalid(QCoreApplication::translate("KelvoBackup", "Couldn't create the backup in “%1”: %2")
                                        .arg(destination, systemReason(error)));
}

KelvoStoreError notOnDisk(const QString &reason)
{
    return KelvoStoreError::invalid(
        QCoreApplication::translate("KelvoBackup", "Couldn't save the backup to the disk: %1").arg(reason));
}

int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// rename(2) that never replaces what is at `to`: a folder renamed over an empty one would
// take its place without a word. 0, or why not.
int renameUnlessTaken(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot be asked not to replace.
    struct stat status {};
    if (::lstat(target.constData(), &status) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

void syncOrThrow(const QString &path)
{
    if (const auto synced = DiskSync::sync(path); !synced)
        throw notOnDisk(synced.error().description());
}

} // namespace

PartialBackupFolder::PartialBackupFolder(const QString &destination, const QString &name)
    : m_destination(destination)
{
    // Locked once made. Another export that took it for abandoned in that moment may have
    // removed it: then it is made anew.
    for (int attempt = 0;; ++attempt) {
        QByteArray pattern = QFile::encodeName(destination + QStringLiteral("/.") + name + KelvoBackup::partialMarker
                                               + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            throw cannotCreate(destination, errno);
        m_path = QFile::decodeName(pattern);
        FileDescriptor lock(openFolder(m_path));
        struct stat status {};
        if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0 || ::fstat(lock.get(), &status) != 0) {
            const int error = errno;
            // Still empty: nothing but this constructor knows of it.
            ::rmdir(pattern.constData());
            throw cannotCreate(destination, error);
        }
        if (status.st_nlink > 0) {
            m_lock.emplace(lock.release());
            return;
        }
        if (attempt == 2)
            throw cannotCreate(destination, ENOENT);
    }
}

PartialBackupFolder::~PartialBackupFolder()
{
    if (!m_published)
        QDir(m_path).removeRecursively();
}

void PartialBackupFolder::publish(const QString &target)
{
    // The memory's copy is written by SQLite, which does not sync a copy of this kind.
    const QFileInfoList files = QDir(m_path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files)
        syncOrThrow(file.filePath());
    syncOrThrow(m_path);
    if (const int error = renameUnlessTaken(m_path, target); error == EEXIST || error == ENOTEMPTY) {
        throw KelvoStoreError::invalid(
            QCoreApplication::translate("KelvoBackup", "“%1” already exists.").arg(QFileInfo(target).fileName()));
    } else if (error != 0) {
        throw KelvoStoreError::invalid(QCoreApplication::translate("KelvoBackup", "Couldn't name the backup “%1”: %2")
                                           .arg(QFileInfo(target).fileName(), systemReason(error)));
    }
    m_path = target;
    // Until the destination is on the disk, a power cut may still take the new name away.
    syncOrThrow(m_destination);
    m_published = true;
}

void PartialBackupFolder::removeAbandoned(const QString &destination)
{
    const QFileInfoList entries = QDir(destination).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot
                                                                  | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!KelvoBackup::isPartial(entry.fileName()))
            continue;
        // Held while its export runs, and let go of by the system when that program ends,
        // however it ends.
        const FileDescriptor lock(openFolder(entry.filePath()));
        if (lock.get() >= 0 && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
            QDir(entry.filePath()).removeRecursively();
    }
}
