/*
 * Makes the errors of file access, each pairing a reason that callers can branch on with a text to
 * show, which is either translated here or the system's own.
 */
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QLocale>

#include <cerrno>
#include <cstring>

FileError::FileError(Reason reason, QString description)
    : KelvoError(std::move(description))
    , m_reason(reason)
{
}

// Takes the number as an argument, so a caller must pass errno on before another call changes it.
FileError FileError::fromErrno(int error)
{
    // ENOTDIR: a file where a folder of the path should be, so nothing at the path either.
    return FileError(error == ENOENT || error == ENOTDIR ? Reason::missing : Reason::failed,
                     QString::fromLocal8Bit(std::strerror(error)));
}

FileError FileError::notRegular()
{
    return FileError(Reason::notRegular, QCoreApplication::translate("FileError", "Not a regular file"));
}

FileError FileError::tooLarge(qint64 maxBytes)
{
    // Binary units without decimals: 1048576 is shown as "1 MiB" in an English locale.
    const QString limit = QLocale().formattedDataSize(maxBytes, 0, QLocale::DataSizeIecFormat);
    return FileError(Reason::tooLarge,
                     QCoreApplication::translate("FileError", "Larger than %1, more than such a file ever holds")
                         .arg(limit));
}

FileError FileError::linkLeavesOwnFolders()
{
    return FileError(Reason::linkLeavesOwnFolders,
                     QCoreApplication::translate("FileError", "A link to a file outside Kelvo AI's folders"));
}
