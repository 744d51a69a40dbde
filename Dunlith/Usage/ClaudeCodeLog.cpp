/*
 * Turns the bytes of a session log into usage records by running a LogRecordReader over the whole
 * span, and timestamps into UTC dates through LogTimestamp. Each parse() builds its own reader, so
 * nothing carries over from one log to the next.
 */
#include "Usage/ClaudeCodeLog.h"

#include "Usage/LogRecordReader.h"
#include "Usage/LogTimestamp.h"

const QSet<QString> &ClaudeCodeLog::editTools()
{
    static const QSet<QString> tools{QStringLiteral("Edit"), QStringLiteral("Write"),
                                     QStringLiteral("MultiEdit"), QStringLiteral("NotebookEdit")};
    return tools;
}

QList<UsageRecord> ClaudeCodeLog::parse(QByteArrayView bytes, bool subagent)
{
    LogRecordReader reader;
    reader.start(subagent);
    const char *end = bytes.data() + bytes.size();
    reader.read(bytes.data(), end, end);
    return reader.finish();
}

std::optional<QDateTime> ClaudeCodeLog::parseDate(QByteArrayView text)
{
    const std::optional<qint64> msecs = LogTimestamp::parseMSecs(text);
    if (!msecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
}
