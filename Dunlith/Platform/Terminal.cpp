/*
 * Starts the terminal detached, its standard streams on the null device, so that it can outlive
 * the caller and shares none of its input or output.
 */
#include "Platform/Terminal.h"

#include <QProcess>

bool Terminal::openScript(const QString &scriptPath)
{
    QString program = qEnvironmentVariable(overrideVariable);
    // A variable set to nothing counts as unset.
    if (program.isEmpty())
        program = QStringLiteral("x-terminal-emulator");
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("-e"), scriptPath});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}
