#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// What /proc tells of a process of this computer.
class LocalProcess
{
public:
    LocalProcess() = delete;

    // How long the process has run; nothing when it cannot be seen (ended, or hidden).
    static std::optional<std::chrono::milliseconds> age(qint64 pid);
    // The paths of the local sockets the process listens on (those it opened itself, of this
    // user's processes only: another user's descriptors cannot be looked into).
    static QStringList listeningSockets(qint64 pid);
};
