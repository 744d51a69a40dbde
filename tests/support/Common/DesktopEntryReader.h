#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// Reads desktop entries back as a desktop would, independently of the code that writes
// them: the keys of the [Desktop Entry] group with their values unescaped, and the Exec
// line split into its arguments.
namespace KelvoTest {

struct DesktopEntryLines
{
    QList<QPair<QString, QString>> keys;

    QString value(const QString &key) const
    {
        for (const auto &[k, v] : keys) {
            if (k == key)
                return v;
        }
        return {};
    }
    QStringList keyNames() const
    {
        QStringList names;
        for (const auto &entry : keys)
            names.append(entry.first);
        return names;
    }
};

inline QString unescapeDesktopValue(const QString &raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != u'\\' || i + 1 == raw.size()) {
            out += raw.at(i);
            continue;
        }
        const QChar next = raw.at(++i);
        if (next == u's') out += u' ';
        else if (next == u'n') out += u'\n';
        else if (next == u't') out += u'\t';
        else if (next == u'r') out += u'\r';
        else out += next;
    }
    return out;
}

inline DesktopEntryLines readDesktopEntry(const QByteArray &bytes)
{
    DesktopEntryLines entry;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'[') || line.startsWith(u'#') || equals < 0)
            continue;
        entry.keys.append({line.left(equals).trimmed(), unescapeDesktopValue(line.mid(equals + 1).trimmed())});
    }
    return entry;
}

// The arguments of an (unescaped) Exec value; nothing when its quoting is broken.
inline std::optional<QStringList> splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) current += exec.at(++i);
            else if (c == u'"') quoted = false;
            else current += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any) arguments.append(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (any)
        arguments.append(current);
    // A %% stands for one %.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// desktop-file-validate's verdict: empty when the file passes, else what it printed.
inline QString validateDesktopEntry(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("desktop-file-validate"), {path});
    if (!tool.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not run");
    const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0 || output.contains(QStringLiteral("error")))
        return output.isEmpty() ? QStringLiteral("exit %1").arg(tool.exitCode()) : output;
    return {};
}

} // namespace KelvoTest
