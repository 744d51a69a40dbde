#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QString>

#include <optional>

// The version the `claude` tool reports of itself (`claude --version`), asked off the main
// thread: its output trimmed when it ends well (even an empty one), "Unknown" when it fails
// while the tool is there, nothing when there is no tool.
class ClaudeCodeVersion
{
    Q_DECLARE_TR_FUNCTIONS(ClaudeCodeVersion)

public:
    ClaudeCodeVersion() = delete;

    static QFuture<std::optional<QString>> check();
    // The same, synchronously, on the calling thread.
    static std::optional<QString> read();
};
