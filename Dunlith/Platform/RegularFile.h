#pragma once

#include "Platform/FileError.h"
#include "Platform/FileLinks.h"
#include "Platform/FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

#include <tl/expected.hpp>

// The one way the programs open a file by path: only a regular file is read or replaced.
// A folder, FIFO, socket or device is refused without being opened (a FIFO would block the
// open, a device read without end), a file is read up to a size that no real file of its
// kind reaches, and a link is followed only as far as the caller allows.
class RegularFile
{
public:
    RegularFile() = delete;

    struct Limits
    {
        // A larger file is refused as tooLarge.
        qint64 maxBytes = 0;
        FileLinks links = FileLinks::stayInOwnFolders;
        // Room kept allocated after the data (a parser that reads past the end).
        qsizetype spareCapacity = 0;
    };

    // The whole file, or why it cannot be read (Reason::missing when nothing is there).
    // Never blocks on what the path holds; safe off the main thread.
    static tl::expected<QByteArray, FileError> read(const QString &path, const Limits &limits);

    // As read(), with the version of the file the bytes were read from (taken from the open
    // file), for a writer that must not replace a version it has not read.
    struct Version
    {
        QByteArray bytes;
        FileStamp stamp;
    };
    static tl::expected<Version, FileError> readVersion(const QString &path, const Limits &limits);

    // As readVersion(), but the bytes go to `take` a piece of at most `pieceSize` at a time,
    // so that a large file never sits in memory whole; reading stops early when `take`
    // returns false. The version of the file read.
    static tl::expected<FileStamp, FileError> readPieces(const QString &path, const Limits &limits,
                                                         qsizetype pieceSize,
                                                         const std::function<bool(QByteArrayView)> &take);

    // The file that writing `path` replaces or creates: links followed as `links` allows.
    // Refused when it exists and is not a regular file, or when a link leads where it may
    // not. Nothing is opened.
    static tl::expected<QString, FileError> replaceableTarget(const QString &path, FileLinks links);

    // Creates an empty file at `path` for the user alone (0600, whatever the umask), unless
    // something is there (a link is not followed): for a file that a library (SQLite,
    // QSettings) would create as the umask allows. A failure is left for that library to meet.
    static void createOwnerOnly(const QString &path);

    // Where a chain of links from `path` ends (the path itself when it is no link); a
    // dangling link ends at the missing file it names. ELOOP after too many links.
    static tl::expected<QString, FileError> linkTarget(const QString &path);
};
