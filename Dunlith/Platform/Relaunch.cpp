/*
 * Hands the restart to a detached shell that polls the old process with kill -0, then becomes the
 * program through exec, keeping the process id that start() returned.
 */
#include "Platform/Relaunch.h"

#include <QProcess>

#include <optional>

QString Relaunch::script()
{
    // Each tick is one sleep of 0.1 s: the default bound of 30 s arrives as 30000 / 100 = 300, and
    // one below 100 ms as 0, which skips the wait.
    return QStringLiteral(
        "pid=$1; ticks=$2; shift 2\n"
        "while [ \"$ticks\" -gt 0 ] && kill -0 \"$pid\" 2>/dev/null; do\n"
        "  sleep 0.1; ticks=$((ticks - 1))\n"
        "done\n"
        "exec \"$@\"\n");
}

std::optional<qint64> Relaunch::start(pid_t oldProcess, const QString &program, const QStringList &arguments,
                                      std::chrono::milliseconds bound)
{
    // With -c the first argument after the script is $0; the rest are $1, $2, ...
    QStringList shellArguments {QStringLiteral("-c"), script(), QStringLiteral("kelvo-relaunch"),
                                QString::number(oldProcess), QString::number(bound.count() / 100), program};
    shellArguments += arguments;
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments(shellArguments);
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!shell.startDetached(&pid))
        return std::nullopt;
    return pid;
}
