#pragma once

#include "UsageLogs/UsageLogLines.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// A large home's Claude Code logs on the disk space of one log.
namespace UsageLogLines {

// Writes `logs` session logs into the project folder `folder`, each a hard link to the same
// log of about `megabytes` MB: one response after each long tool result, as Claude Code
// writes them. Every link is read as a log of its own. False when the folder cannot be made.
inline bool writeLargeLogFolder(const QString &folder, int logs, int megabytes)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray toolResult = R"({"type":"user","sessionId":"big","message":{"role":"user","content":")"
                                  + QByteArray(8000, 'x') + "\"}}\n";
    QByteArray bytes;
    bytes.reserve(qsizetype(megabytes) << 20);
    for (int i = 0; bytes.size() < (qsizetype(megabytes) << 20); ++i) {
        bytes += toolResult;
        bytes += response("big", "2026-03-10T14:00:00.000Z", "/home/dev/work/big", "r" + QByteArray::number(i))
                 + '\n';
    }
    const QString first = folder + QStringLiteral("/session-0.jsonl");
    QFile file(first);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    for (int i = 1; i < logs; ++i) {
        const QString link = folder + QStringLiteral("/session-%1.jsonl").arg(i);
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(link).constData()) != 0)
            return false;
    }
    return true;
}

} // namespace UsageLogLines
