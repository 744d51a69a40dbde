/*
 * Moves lines between file descriptors and the server. Input is read in chunks into m_buffer, and
 * m_start marks where the next unread line begins, so one read can serve several readLine calls.
 * Output goes through writeAll, which carries on after partial or interrupted writes.
 */
#include "StdioTransport.h"

#include <QJsonDocument>

#include <cerrno>
#include <unistd.h>

namespace {

void writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return; // the reader has gone; there is nobody left to tell
        }
        data += written;
        left -= written;
    }
}

} // namespace

StdioTransport::StdioTransport(int inputFd, int outputFd, int errorFd)
    : m_input(inputFd)
    , m_output(outputFd)
    , m_error(errorFd)
{
}

std::optional<QByteArray> StdioTransport::readLine()
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_start);
        // With "a\r\nb" buffered, the first call returns "a" and sets m_start to 3. "b" is
        // returned only once its line feed or the end of input arrives.
        if (end >= 0 || (m_atEnd && m_start < m_buffer.size())) {
            const qsizetype stop = end >= 0 ? end : m_buffer.size();
            QByteArray line = m_buffer.mid(m_start, stop - m_start);
            m_start = end >= 0 ? end + 1 : m_buffer.size();
            if (end >= 0 && line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        if (m_atEnd)
            return std::nullopt;
        // Drops the lines already returned before reading more, so the buffer doesn't grow with
        // the whole session.
        if (m_start > 0) {
            m_buffer.remove(0, m_start);
            m_start = 0;
        }
        char chunk[65536];
        const ssize_t count = ::read(m_input, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        // A read error other than an interruption counts as end of input.
        if (count <= 0)
            m_atEnd = true;
        else
            m_buffer.append(chunk, count);
    }
}

void StdioTransport::send(const QJsonObject &message)
{
    // Compact JSON escapes line breaks inside strings, so the added line feed is the only one.
    QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
    line.append('\n');
    writeAll(m_output, line);
}

void StdioTransport::log(const QString &message)
{
    QByteArray line = QByteArrayLiteral("[kelvo-mcp] ") + message.toUtf8();
    line.append('\n');
    writeAll(m_error, line);
}
