#include "DesktopEntry.h"

#include "AppPaths.h"
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

QString DesktopEntry::execLine(const QString &executable)
{
    // "%" is doubled wherever it is, as a field code would be read otherwise. A path with
    // a reserved character is quoted, and inside the quotes ", `, $ and \ get a backslash;
    // the key file then escapes each backslash once more. A plain path stays unquoted:
    // xdg-mime takes the first word of Exec literally and ignores an entry whose program
    // it cannot find that way.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quote = std::any_of(executable.cbegin(), executable.cend(),
                                   [](QChar c) { return reserved.contains(c); });
    QString word;
    for (const QChar c : executable) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            word += QLatin1Char('\\');
        if (c == u'%')
            word += QLatin1Char('%');
        word += c;
    }
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    if (quote)
        word = QLatin1Char('"') + word + QLatin1Char('"');
    return word + QStringLiteral(" %u");
}

QByteArray DesktopEntry::contents(const QString &executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kelvo AI\n"
                          "Comment=Claude accounts, project memory and usage\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "Categories=Development;\n"
                          "MimeType=x-scheme-handler/claude;\n")
        .arg(execLine(executable))
        .toUtf8();
}

QString DesktopEntry::install(const QString &id, const QString &executable)
{
    const QString folder = AppPaths::desktopEntriesFolder();
    const QString path = folder + QLatin1Char('/') + id;
    const QByteArray text = contents(executable);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return {};
    existing.close();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Couldn't create the folder “%1”.").arg(folder);
    if (const QString error = AtomicFile::write(path, text); !error.isEmpty())
        return error;
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!update.isEmpty())
        QProcess::execute(update, {folder});
    return {};
}
