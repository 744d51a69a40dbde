#include "ClaudeDesktop/ClaudeInstance.h"

#include <QFile>

#include <csignal>
#include <ctime>
#include <unistd.h>

namespace {

struct ProcStat
{
    char state = 0;
    quint64 startTicks = 0;
};

// Reads the state and the start time of /proc/<pid>/stat. The command name (field 2) is
// in parentheses and may itself hold spaces and parentheses: fields are counted from the
// last closing parenthesis.
std::optional<ProcStat> readStat(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    // After the name: state is field 3, starttime is field 22.
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    ProcStat stat;
    stat.state = fields.at(0).isEmpty() ? 0 : fields.at(0).at(0);
    stat.startTicks = fields.at(19).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return stat;
}

} // namespace

ClaudeInstance ClaudeInstance::fromPid(pid_t pid)
{
    if (pid <= 0)
        return {};
    // A process that is gone already still gets an instance, one that reports itself
    // terminated: a launch that ends at once is not a failure to launch.
    const auto stat = readStat(pid);
    return {pid, stat ? stat->startTicks : 0};
}

std::optional<QDateTime> ClaudeInstance::launchDate() const
{
    if (!isValid() || m_startTicks == 0)
        return std::nullopt;
    timespec boot {};
    // CLOCK_BOOTTIME counts from the same moment as the start ticks.
    if (::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return std::nullopt;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0)
        return std::nullopt;
    const qint64 sinceBootMs = qint64(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
    const qint64 startMs = qint64(m_startTicks) * 1000 / ticksPerSecond;
    return QDateTime::currentDateTimeUtc().addMSecs(startMs - sinceBootMs);
}

bool ClaudeInstance::isTerminated() const
{
    if (!isValid())
        return true;
    const auto stat = readStat(m_pid);
    // A zombie has ended; it only waits for its parent to collect it.
    return !stat || stat->startTicks != m_startTicks || stat->state == 'Z' || stat->state == 'X';
}

bool ClaudeInstance::signal(int number) const
{
    if (isTerminated())
        return false;
    return ::kill(m_pid, number) == 0;
}

bool ClaudeInstance::terminate() const { return signal(SIGTERM); }
bool ClaudeInstance::forceTerminate() const { return signal(SIGKILL); }
