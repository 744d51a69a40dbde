#include "Platform/FileDescriptor.h"

#include <cerrno>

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
