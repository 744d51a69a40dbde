#pragma once

#include "Usage/LogRecordReader.h"
#include "Usage/UsageRecord.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>

// Reads Claude Code session logs with read(2), a piece at a time, into one buffer that it
// keeps between logs: reading a thousand logs allocates (and has the kernel map) that memory
// once rather than a buffer the size of each log. A line longer than half of it grows it.
// Never a memory map: Claude Code appends to and rewrites its logs while we read them, and a
// mapped file that shrinks kills the reader with SIGBUS. Not thread-safe: one per thread.
class LogFileReader
{
public:
    static constexpr qsizetype defaultPieceBytes = qsizetype(256) << 10;

    explicit LogFileReader(qsizetype pieceBytes = defaultPieceBytes);

    // The records of the log at `path` (see ClaudeCodeLog::parse); nothing when it is not a
    // regular file (a FIFO would block the load), cannot be read, or `stop` was requested
    // before its last piece was read.
    std::optional<QList<UsageRecord>> records(const QString &path, bool subagent,
                                              const std::stop_token &stop = {});

private:
    bool readLines(int fd, const std::stop_token &stop);
    void makeRoom(qsizetype kept);

    static const qsizetype padding;
    qsizetype m_pieceBytes;
    qsizetype m_room = 0;
    std::unique_ptr<char[]> m_buffer; // m_room bytes, then the JSON parser's padding
    LogRecordReader m_reader;
};
