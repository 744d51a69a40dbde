#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Log lines for the tests: one complete assistant line of Claude Code, and edits of it.
namespace UsageLogLines {

inline const QByteArray assistant =
    R"({"parentUuid":"p","isSidechain":false,"type":"assistant","requestId":"r1","sessionId":"s1",)"
    R"("timestamp":"2025-06-01T10:00:00.000Z","cwd":"/w","message":{"id":"m1","model":"claude-x",)"
    R"("usage":{"input_tokens":10,"output_tokens":5,"cache_read_input_tokens":3,)"
    R"("cache_creation_input_tokens":2},"content":[{"type":"text","text":"hi"}]}})";

// `line` with each (from, to) replaced in turn; a missing `from` is a fault of the test.
inline QByteArray with(QByteArray line, const QList<QPair<QByteArray, QByteArray>> &changes)
{
    for (const auto &[from, to] : changes) {
        if (!line.contains(from))
            qFatal("test line has no %s", from.constData());
        line.replace(from, to);
    }
    return line;
}

inline QByteArray assistantWith(const QList<QPair<QByteArray, QByteArray>> &changes)
{
    return with(assistant, changes);
}

// A content array holding one tool use.
inline QByteArray toolUse(const QByteArray &name, const QByteArray &input)
{
    return R"([{"type":"tool_use","id":"t","name":")" + name + R"(","input":)" + input + "}]";
}

} // namespace UsageLogLines
