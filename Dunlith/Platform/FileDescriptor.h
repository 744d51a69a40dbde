#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <unistd.h>

#include <utility>

// An open file descriptor, closed when it goes unless released.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    // Hands the descriptor over; it is no longer closed here.
    int release() { return std::exchange(m_fd, -1); }

    // Writes all of `bytes` from the start of the open file `fd` on, going on after a signal
    // interrupts a write. False, with errno telling why, when the system refuses.
    static bool writeAtStart(int fd, QByteArrayView bytes);
    // The first `size` bytes of the open file `fd`, fewer where it ends sooner or the system
    // refuses to read on.
    static QByteArray readAtStart(int fd, qsizetype size);

private:
    int m_fd;
};
