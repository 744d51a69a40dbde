/*
 * Moves a file out of the way by renaming it: setAside checks that the path is taken, has
 * freeAsideName find an unused name, and renames to it.
 */
#include "Platform/UnreadableFile.h"

#include "Base/KelvoError.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool taken(const QString &path)
{
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

QString UnreadableFile::freeAsideName(const QString &path, const QDateTime &now)
{
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; taken(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    return aside;
}

std::optional<QString> UnreadableFile::setAside(const QString &path, const QDateTime &now)
{
    if (!taken(path))
        return std::nullopt;
    const QString aside = freeAsideName(path, now);
    QFile file(path);
    if (!file.rename(aside))
        throw KelvoError(file.errorString());
    return aside;
}
