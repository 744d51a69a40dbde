#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// One running Claude Desktop process. A process is named by its id together with its
// start time, so an id that the system hands to a new process later is not taken for
// the old instance. Copies are cheap and refer to the same process.
class ClaudeInstance
{
public:
    ClaudeInstance() = default;
    // The process with this id as it is now. For an id that names no process the
    // instance is valid but reports isTerminated().
    static ClaudeInstance fromPid(pid_t pid);

    bool isValid() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Clock ticks since boot at which the process started (/proc/<pid>/stat).
    quint64 startTicks() const { return m_startTicks; }
    // When the process started; nothing when it cannot be told.
    std::optional<QDateTime> launchDate() const;

    // True once the process has ended (or its id belongs to another process now).
    bool isTerminated() const;
    // Asks the process to quit (SIGTERM); false when it is gone already.
    bool terminate() const;
    // Ends the process at once (SIGKILL); false when it is gone already.
    bool forceTerminate() const;

    friend bool operator==(const ClaudeInstance &, const ClaudeInstance &) = default;

private:
    ClaudeInstance(pid_t pid, quint64 startTicks) : m_pid(pid), m_startTicks(startTicks) {}
    bool signal(int number) const;

    pid_t m_pid = 0;
    quint64 m_startTicks = 0;
};
