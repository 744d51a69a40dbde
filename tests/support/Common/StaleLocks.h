#pragma once

#include "Common/SpecialFiles.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace KelvoTest {

// What a home's lock file can be while no process holds it: what a crash, a power cut, a
// home copied from another computer or a hostile home leaves there.
enum class StaleLock {
    empty,                // a power cut during its write
    garbage,
    // A live process id, another computer's host name and machine id: which this computer cannot
    // look into, so it keeps starts out (not among allStaleLocks()).
    otherComputer,
    endedProcess,         // the id of a process that has ended
    readOnlyEndedProcess, // the same, mode 0444
    reusedProcessId,      // a live process id whose process runs another program
    earlierBoot,          // a live process id, written before the last boot
    folder,
    fifo,
    deviceNode,
    deviceLink,
    danglingLink,
};

std::vector<StaleLock> allStaleLocks();
std::string nameOf(StaleLock kind);

// Puts that kind of lock at `path`, creating its folder; `outsideFolder` holds what its
// links point to. False when this system does not allow it (a device node needs the right
// to make one): the case is then skipped.
bool makeStaleLock(StaleLock kind, const QString &path, const QString &outsideFolder);
// The special file that kind is, when it is one.
std::optional<SpecialFile> specialFileOf(StaleLock kind);

// A lock file's text as the program writes it: process id, program, host, machine id and
// boot id, a line each.
QByteArray lockLines(qint64 pid, const QString &program, const QString &host, const QByteArray &machineId,
                     const QByteArray &bootId);
// The id of a process that has ended.
qint64 endedProcessId();

} // namespace KelvoTest
