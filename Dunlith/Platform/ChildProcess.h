#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Runs an outside program to its end from an argument list (never a shell string), with
// the given bytes on standard input (the null device when none are given) and both output
// streams collected in full. A child that outlives the time limit is killed together with
// everything it started. Blocking: call it from a worker thread when the caller must stay
// responsive. When the application quits, endAll() ends every child still running, so that
// none outlives the application nor keeps its process waiting.
class ChildProcess
{
public:
    struct Result
    {
        enum class Outcome {
            finished,
            failedToStart,
            timedOut,
            // Ended by endAll(), or not started after it: the application quits.
            stopped,
        };
        Outcome outcome = Outcome::finished;
        // The exit status, or the signal number when the child was killed by one.
        int status = 0;
        QByteArray out;
        QByteArray err;
        // Why the child could not be started.
        QString startError;
    };

    ChildProcess() = delete;

    static Result run(const QString &program, const QStringList &arguments,
                      std::chrono::milliseconds timeLimit,
                      const std::optional<QProcessEnvironment> &environment = std::nullopt,
                      const QString &workingDirectory = {},
                      const std::optional<QByteArray> &standardInput = std::nullopt);

    // Ends every child that a run() waits for, each with everything it started: SIGTERM, then
    // SIGKILL for the runs still waiting after `grace`; what a child that ended left in its
    // group is killed as its run reaps it. A group is signalled only while its run holds it.
    // Later runs start nothing. Returns once those runs have seen their child end, or after
    // twice the grace at the latest.
    static void endAll(std::chrono::milliseconds grace);
};
