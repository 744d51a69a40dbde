/*
 * Feeds a script of repeated statements to one sqlite3 process, waits for it to end, then takes
 * the median of the times found in its output.
 */
#include "Support/SqliteShell.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

std::optional<double> SqliteShell::medianMillis(const QByteArray &sql, int runs) const
{
    QByteArray script = ".timer on\n.output /dev/null\n";
    for (int run = 0; run < runs; ++run)
        script += sql + ";\n";
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-readonly"), m_path});
    if (!shell.waitForStarted())
        return std::nullopt;
    shell.write(script);
    // Marks the end of the script: without it the shell would wait for more input and the wait
    // below, which has no time limit, would not return.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        return std::nullopt;
    // "Run Time: real 0.026 user 0.024 sys 0.001", one line a run.
    static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    std::vector<double> millis;
    const QString output = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    for (auto match = runTime.globalMatch(output); match.hasNext();)
        millis.push_back(match.next().captured(1).toDouble() * 1000.0);
    if (millis.empty())
        return std::nullopt;
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
}

// Doubles each single quote, so it's becomes 'it''s'.
QByteArray SqliteShell::quoted(const QString &text)
{
    return '\'' + text.toUtf8().replace('\'', "''") + '\'';
}
