/*
 * Moves whole buffers with pwrite and pread, going on after short transfers; the explicit offsets
 * leave the descriptor's own position alone.
 */
#include "Platform/FileDescriptor.h"

#include <cerrno>

// Does not shorten the file: old bytes past the end of `bytes` stay until the caller truncates it.
bool FileDescriptor::writeAtStart(int fd, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO; // never for a regular file; not waited on for ever either
            return false;
        }
        done += written;
    }
    return true;
}

QByteArray FileDescriptor::readAtStart(int fd, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t read = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(done));
        if (read < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file; an error stops here too, keeping what was read before it.
        if (read <= 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}
