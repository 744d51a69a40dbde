#include "DesktopEntry.h"

#include "AppPaths.h"
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QString DesktopEntry::execLine(const QString &executable)
{
    // Inside the double quotes of an argument, ", `, $ and \ are escaped with a backslash;
    // "%" is doubled as a field code would be read otherwise. The key file then escapes
    // each backslash once more.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QLatin1Char('\\');
        if (c == u'%')
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" %u");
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
