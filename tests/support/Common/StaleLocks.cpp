/*
 * Makes lock files that no longer stand for a running holder, along with one that names another
 * computer. The kinds fall in two groups: ordinary files whose text is built by lockLines, and
 * special files handed on to makeSpecialFile through specialFileOf. Each text kind starts from
 * values true of this computer and process and changes what its case is about, so a test can tell
 * which detail decided the outcome.
 */
#include "Common/StaleLocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <sys/stat.h>

namespace KelvoTest {

namespace {

// Comparing with the size, not with zero, lets an empty lock count as written. A folder that
// cannot be made shows up as a failed open.
bool writeLock(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray thisComputer(qint64 pid, const QString &program)
{
    return lockLines(pid, program, QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
}

} // namespace

std::vector<StaleLock> allStaleLocks()
{
    // otherComputer is not in this list, so a test that wants it has to name it.
    return {StaleLock::empty,       StaleLock::garbage,
            StaleLock::endedProcess, StaleLock::readOnlyEndedProcess, StaleLock::reusedProcessId,
            StaleLock::earlierBoot, StaleLock::folder,       StaleLock::fifo,
            StaleLock::deviceNode,  StaleLock::deviceLink,   StaleLock::danglingLink};
}

std::string nameOf(StaleLock kind)
{
    switch (kind) {
    case StaleLock::empty: return "empty";
    case StaleLock::garbage: return "garbage";
    case StaleLock::otherComputer: return "otherComputer";
    case StaleLock::endedProcess: return "endedProcess";
    case StaleLock::readOnlyEndedProcess: return "readOnlyEndedProcess";
    case StaleLock::reusedProcessId: return "reusedProcessId";
    case StaleLock::earlierBoot: return "earlierBoot";
    case StaleLock::folder: return "folder";
    case StaleLock::fifo: return "fifo";
    case StaleLock::deviceNode: return "deviceNode";
    case StaleLock::deviceLink: return "deviceLink";
    case StaleLock::danglingLink: return "danglingLink";
    }
    return "unknown";
}

// None means the kind is an ordinary file, which makeStaleLock has to write itself.
std::optional<SpecialFile> specialFileOf(StaleLock kind)
{
    switch (kind) {
    case StaleLock::folder: return SpecialFile::folder;
    case StaleLock::fifo: return SpecialFile::fifo;
    case StaleLock::deviceNode: return SpecialFile::deviceCopy;
    case StaleLock::deviceLink: return SpecialFile::deviceLink;
    case StaleLock::danglingLink: return SpecialFile::danglingLink;
    default: return std::nullopt;
    }
}

// Gives five lines, each ended by a newline, in the order of the parameters. Nothing is escaped,
// so a newline within a name would shift the lines after it.
QByteArray lockLines(qint64 pid, const QString &program, const QString &host, const QByteArray &machineId,
                     const QByteArray &bootId)
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' + machineId + '\n' + bootId
        + '\n';
}

qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("/bin/true"), QStringList());
    process.waitForFinished(10000);
    return process.processId() > 0 ? process.processId() : 0x7ffffff0;
}

bool makeStaleLock(StaleLock kind, const QString &path, const QString &outsideFolder)
{
    const QString program = QStringLiteral("KelvoAI");
    switch (kind) {
    case StaleLock::empty:
        return writeLock(path, QByteArray());
    case StaleLock::garbage:
        return writeLock(path, QByteArray("\x7f" "ELF\x02\x01\x01\0\0not a lock", 18));
    case StaleLock::otherComputer:
        // The process id is one that runs here, so only the host and the ids show that it belongs
        // elsewhere.
        return writeLock(path, lockLines(QCoreApplication::applicationPid(), program, QStringLiteral("elsewhere"),
                                         "0123456789abcdef0123456789abcdef", "00000000-0000-0000-0000-000000000000"));
    case StaleLock::endedProcess:
        return writeLock(path, thisComputer(endedProcessId(), program));
    case StaleLock::readOnlyEndedProcess:
        // The mode changes after the writing, as a file already at 0444 could not be opened for
        // writing by an ordinary user.
        return writeLock(path, thisComputer(endedProcessId(), program))
            && ::chmod(QFile::encodeName(path).constData(), 0444) == 0;
    case StaleLock::reusedProcessId:
        // This test process runs another program than the one the file names.
        return writeLock(path, thisComputer(QCoreApplication::applicationPid(), program));
    case StaleLock::earlierBoot:
        // Process, program, host and machine all match this running test; the boot id alone gives
        // the lock away.
        return writeLock(path, lockLines(QCoreApplication::applicationPid(), QCoreApplication::applicationName(),
                                         QSysInfo::machineHostName(), QSysInfo::machineUniqueId(),
                                         "00000000-0000-0000-0000-000000000000"));
    default:
        // The dereference relies on specialFileOf knowing every kind without a case above. A new
        // kind needs an entry in one of the two switches.
        return makeSpecialFile(*specialFileOf(kind), path, outsideFolder);
    }
}

} // namespace KelvoTest
