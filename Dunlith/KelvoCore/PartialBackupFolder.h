#pragma once

#include "Platform/FileDescriptor.h"

#include <QString>

#include <optional>

// A backup folder while it is made: a hidden folder of its own in the destination, the user's
// alone (0700), locked while this process writes it, given the backup's name only once
// whole and on the disk, and removed on every path that does not get there.
class PartialBackupFolder
{
public:
    // Makes the partial folder of the backup `name` (".<name>.kelvobackup-partial-<random>")
    // in `destination`, which exists. Throws KelvoStoreError::invalid with the system's
    // reason.
    PartialBackupFolder(const QString &destination, const QString &name);
    // Removes the folder unless it was published.
    ~PartialBackupFolder();
    PartialBackupFolder(const PartialBackupFolder &) = delete;
    PartialBackupFolder &operator=(const PartialBackupFolder &) = delete;

    const QString &path() const { return m_path; }

    // Syncs every file of the folder and the folder itself to the disk, renames it to
    // `target` unless something is there by now ("“<name>” already exists."), and syncs the
    // destination. Throws KelvoStoreError::invalid; then the folder is not published.
    void publish(const QString &target);

    // Removes the partial folders in `destination` that no running export holds: what an
    // export stopped by a kill or a power cut left behind.
    static void removeAbandoned(const QString &destination);

private:
    QString m_destination;
    QString m_path;
    // Open on the folder, holding its lock.
    std::optional<FileDescriptor> m_lock;
    bool m_published = false;
};
