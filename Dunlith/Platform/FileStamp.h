#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct stat;

// What tells one version of a file from another without reading it again: the file itself
// (device and inode), its size and the times of its last content and status changes, to
// the nanosecond. Another program that saves the file, in place or by renaming a new one
// over it, changes at least one of them.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    // Of the file a path leads to (links followed); none when there is none.
    static std::optional<FileStamp> ofPath(const QString &path);
    // Of an open file.
    static std::optional<FileStamp> ofDescriptor(int descriptor);
    // Of what stat(2) or fstat(2) told.
    static FileStamp ofStatus(const struct stat &status);
    // The time now, on the scale of modifiedNs and changedNs (nanoseconds since the epoch).
    static qint64 nowNs();

    bool operator==(const FileStamp &) const = default;
};
