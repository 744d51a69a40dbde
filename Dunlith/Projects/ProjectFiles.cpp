/*
 * Builds an absolute candidate path and returns it only if it exists: "src/a.cpp" under "/srv/p"
 * or "/srv/p/" becomes "/srv/p/src/a.cpp". A dangling link counts as missing.
 */
#include "Projects/ProjectFiles.h"

#include <QFileInfo>

std::optional<QString> ProjectFiles::resolved(const QString &path, const std::optional<QString> &rootPath)
{
    QString candidate;
    if (path.startsWith(QLatin1Char('/')))
        candidate = path;
    else if (!rootPath)
        return std::nullopt;
    else
        candidate = rootPath->endsWith(QLatin1Char('/')) ? *rootPath + path : *rootPath + QLatin1Char('/') + path;
    if (!QFileInfo::exists(candidate))
        return std::nullopt;
    return candidate;
}
