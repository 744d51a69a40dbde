#include "Platform/LocalProcess.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <unistd.h>

namespace {

// The socket flag of a socket that listens (__SO_ACCEPTCON in /proc/net/unix).
constexpr uint acceptsConnections = 0x10000;

std::optional<QByteArray> readProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The inode numbers of the sockets the process holds open.
QSet<QByteArray> socketInodesOf(qint64 pid)
{
    QSet<QByteArray> inodes;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &descriptor : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] {};
        const ssize_t size = ::readlink(QFile::encodeName(folder + u'/' + descriptor).constData(), target,
                                        sizeof target - 1);
        // The link reads "socket:[<inode>]".
        const QByteArray text(target, size > 0 ? size : 0);
        if (text.startsWith("socket:[") && text.endsWith(']'))
            inodes.insert(text.mid(8).chopped(1));
    }
    return inodes;
}

} // namespace

std::optional<std::chrono::milliseconds> LocalProcess::age(qint64 pid)
{
    const auto stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const auto uptime = readProcFile(QStringLiteral("/proc/uptime"));
    if (!stat || !uptime)
        return std::nullopt;
    // The program's name, in parentheses, may hold spaces: the fields are counted after it.
    const qsizetype nameEnd = stat->lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat->mid(nameEnd + 2).split(' ');
    // The start time, in clock ticks since boot, is field 22 of the line; 20 after the name.
    constexpr qsizetype startTimeField = 19;
    bool numbers = false;
    const qulonglong ticks = fields.value(startTimeField).toULongLong(&numbers);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!numbers || ticksPerSecond <= 0)
        return std::nullopt;
    const double sinceBoot = uptime->split(' ').value(0).toDouble(&numbers);
    if (!numbers)
        return std::nullopt;
    const double seconds = sinceBoot - double(ticks) / double(ticksPerSecond);
    return std::chrono::milliseconds(qint64(std::max(seconds, 0.0) * 1000));
}

QStringList LocalProcess::listeningSockets(qint64 pid)
{
    const QSet<QByteArray> inodes = socketInodesOf(pid);
    if (inodes.isEmpty())
        return {};
    const auto table = readProcFile(QStringLiteral("/proc/%1/net/unix").arg(pid));
    if (!table)
        return {};
    QStringList paths;
    // Num RefCount Protocol Flags Type St Inode Path
    for (const QByteArray &line : table->split('\n').mid(1)) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool number = false;
        if (fields.size() < 8 || !(fields.at(3).toUInt(&number, 16) & acceptsConnections) || !number)
            continue;
        const QByteArray path = fields.mid(7).join(' ');
        if (inodes.contains(fields.at(6)) && path.startsWith('/'))
            paths.append(QFile::decodeName(path));
    }
    return paths;
}
