#include "Platform/ChildProcess.h"

#include "Platform/ProcessGroup.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <set>
#include <unistd.h>

namespace {

// The process groups of the children that runs wait for, so that the application's quit can
// end them from its own thread: through each run's own handle, which its run lets go as it
// reaps its child.
class RunningChildren
{
public:
    // False once the application quits: the child should not start (or, started, is ended).
    bool add(ProcessGroup *group)
    {
        const std::lock_guard lock(m_mutex);
        if (m_ending)
            return false;
        m_groups.insert(group);
        return true;
    }
    bool ending()
    {
        const std::lock_guard lock(m_mutex);
        return m_ending;
    }
    void remove(ProcessGroup *group)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_groups.erase(group);
        }
        m_changed.notify_all();
    }
    void endAll(std::chrono::milliseconds grace)
    {
        std::unique_lock lock(m_mutex);
        m_ending = true;
        signalAll(SIGTERM);
        m_changed.wait_for(lock, grace, [this] { return m_groups.empty(); });
        // What a child started may outlive it, having ignored the first signal: the groups
        // of the runs still waiting for their child, and only those.
        signalAll(SIGKILL);
        m_changed.wait_for(lock, grace, [this] { return m_groups.empty(); });
    }

private:
    void signalAll(int signal)
    {
        for (ProcessGroup *group : m_groups)
            group->signal(signal);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<ProcessGroup *> m_groups;
    bool m_ending = false;
};

RunningChildren &runningChildren()
{
    static RunningChildren children;
    return children;
}

QString quittingText()
{
    return QCoreApplication::translate("ChildProcess", "The application is quitting.");
}

} // namespace

void ChildProcess::endAll(std::chrono::milliseconds grace)
{
    runningChildren().endAll(grace);
}

ChildProcess::Result ChildProcess::run(const QString &program, const QStringList &arguments,
                                       std::chrono::milliseconds timeLimit,
                                       const std::optional<QProcessEnvironment> &environment,
                                       const QString &workingDirectory,
                                       const std::optional<QByteArray> &standardInput)
{
    Result result;
    if (runningChildren().ending()) {
        result.outcome = Result::Outcome::stopped;
        result.startError = quittingText();
        return result;
    }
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
    ProcessGroup group(process.processId());
    if (!runningChildren().add(&group))
        group.signal(SIGKILL); // the quit began while it started
    const auto unregister = qScopeGuard([&group] { runningChildren().remove(&group); });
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
        group.signal(SIGKILL);
        process.kill();
        process.waitForFinished(-1);
        result.outcome = Result::Outcome::timedOut;
    }
    // Reaped: the group's number is no longer this run's. During the quit, what the child
    // left of its group goes with it.
    if (runningChildren().ending())
        group.releaseAfterSignalling(SIGKILL);
    else
        group.release();
    if (result.outcome == Result::Outcome::finished && runningChildren().ending())
        result.outcome = Result::Outcome::stopped;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
