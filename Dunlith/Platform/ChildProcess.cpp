#include "Platform/ChildProcess.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

ChildProcess::Result ChildProcess::run(const QString &program, const QStringList &arguments,
                                       std::chrono::milliseconds timeLimit,
                                       const std::optional<QProcessEnvironment> &environment,
                                       const QString &workingDirectory,
                                       const std::optional<QByteArray> &standardInput)
{
    Result result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!standardInput)
        process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (environment)
        process.setProcessEnvironment(*environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // Its own process group, so that a time-out also ends what the child started (a
    // grandchild would otherwise live on).
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    process.start(standardInput ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        result.outcome = Result::Outcome::failedToStart;
        result.startError = process.errorString();
        return result;
    }
    if (standardInput) {
        // Written while waitForFinished runs; the channel closes once every byte is out,
        // so the child sees the end of its input. A child that stops reading early does
        // not block the wait.
        process.write(*standardInput);
        process.closeWriteChannel();
    }
    // waitForFinished drains both pipes while it waits, so a child that fills one of them
    // never stalls on the other.
    const int limit = int(std::min<std::chrono::milliseconds::rep>(timeLimit.count(), INT_MAX));
    if (!process.waitForFinished(limit) && process.state() != QProcess::NotRunning) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished(-1);
        result.outcome = Result::Outcome::timedOut;
    }
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
