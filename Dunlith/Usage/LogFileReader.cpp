#include "Usage/LogFileReader.h"

#include <QFile>

#include <simdjson.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the regular file at `path`, or -1. Opened without blocking, so that a FIFO
// is refused rather than waited on.
int openRegular(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

const qsizetype LogFileReader::padding = qsizetype(simdjson::SIMDJSON_PADDING);

LogFileReader::LogFileReader(qsizetype pieceBytes) : m_pieceBytes(std::max<qsizetype>(pieceBytes, 1)) {}

// Room for a piece after the `kept` bytes of an unfinished line, which stay at the front. The
// buffer is not zeroed: the parser reads no further than the padding after what was read,
// which readLines clears.
void LogFileReader::makeRoom(qsizetype kept)
{
    if (m_buffer && kept <= m_room / 2)
        return;
    const qsizetype room = std::max(m_pieceBytes, 2 * m_room);
    std::unique_ptr<char[]> grown(new char[size_t(room + padding)]);
    if (kept > 0)
        std::memcpy(grown.get(), m_buffer.get(), size_t(kept));
    m_buffer = std::move(grown);
    m_room = room;
}

std::optional<QList<UsageRecord>> LogFileReader::records(const QString &path, bool subagent,
                                                         const std::stop_token &stop)
{
    const int fd = openRegular(path);
    if (fd < 0)
        return std::nullopt;
    m_reader.start(subagent);
    const bool whole = readLines(fd, stop);
    ::close(fd);
    QList<UsageRecord> records = m_reader.finish();
    if (!whole)
        return std::nullopt;
    return records;
}

// Hands the reader every whole line read; the unfinished last line of a piece moves to the
// front of the buffer and is completed by the next. The last line of the file needs no
// newline. False when the log could not be read whole, or `stop` came first.
bool LogFileReader::readLines(int fd, const std::stop_token &stop)
{
    qsizetype kept = 0;
    for (;;) {
        if (stop.stop_requested())
            return false;
        makeRoom(kept);
        char *data = m_buffer.get();
        const ssize_t n = ::read(fd, data + kept, size_t(m_room - kept));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        const qsizetype filled = kept + qsizetype(n);
        std::memset(data + filled, 0, size_t(padding));
        if (n == 0)
            break;
        const void *lastNewline = ::memrchr(data + kept, '\n', size_t(n));
        kept = filled;
        if (!lastNewline)
            continue;
        const char *linesEnd = static_cast<const char *>(lastNewline) + 1;
        m_reader.read(data, linesEnd, data + filled + padding);
        kept = qsizetype(data + filled - linesEnd);
        std::memmove(data, linesEnd, size_t(kept));
    }
    if (kept > 0)
        m_reader.read(m_buffer.get(), m_buffer.get() + kept, m_buffer.get() + kept + padding);
    return true;
}
