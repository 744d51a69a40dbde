#pragma once

#include "Usage/UsageRecord.h"

#include <QList>

#include <memory>

// Reads the records of one Claude Code session log at a time, from pieces of whole lines
// handed over in file order (see ClaudeCodeLog::parse for what a record is). The JSON
// parser's buffers are kept from one log to the next, so one reader per thread serves every
// log that thread reads. Not thread-safe.
class LogRecordReader
{
public:
    LogRecordReader();
    ~LogRecordReader();
    LogRecordReader(const LogRecordReader &) = delete;
    LogRecordReader &operator=(const LogRecordReader &) = delete;

    // Begins a log; `subagent` marks each of its records as subagent traffic.
    void start(bool subagent);
    // The lines of [begin, end), each ending at 0x0A or at `end`; the memory after `end`
    // must be readable up to `readableEnd`. A line must not be split between two calls.
    void read(const char *begin, const char *end, const char *readableEnd);
    // The records of the log begun last, in the order of each response's first line.
    QList<UsageRecord> finish();

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};
