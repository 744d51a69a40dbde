#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <sys/types.h>

// Starts the program again once the running one has ended. A second start while the first
// still runs would only hand over to it and exit, so a small detached shell waits for the
// old process to end (at most `bound`) before it starts the program. The process id and the
// program reach the shell as positional arguments, never inside its script.
class Relaunch
{
public:
    Relaunch() = delete;

    static constexpr std::chrono::milliseconds defaultBound = std::chrono::seconds(30);

    // The helper's process id; none when the shell could not be started.
    static std::optional<qint64> start(pid_t oldProcess, const QString &program, const QStringList &arguments = {},
                                       std::chrono::milliseconds bound = defaultBound);

    // The fixed script: $1 the process id, $2 the bound in tenths of a second, then the
    // program and its arguments.
    static QString script();
};
