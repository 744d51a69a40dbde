#include "Platform/DiskSync.h"

#include "Platform/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

tl::expected<void, FileError> DiskSync::sync(const QString &path)
{
    // Read-only is enough for fsync, and opens a folder as well as a file.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        return tl::make_unexpected(FileError::fromErrno(errno));
    return {};
}
