#include "MotionStudio/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path cleaned of "." and "..", with the links of its longest existing part resolved,
// so a link inside the folder cannot lead a path that does not exist yet out of it.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

} // namespace

namespace ProjectFolder {

bool contains(const QString &root, const QString &path)
{
    if (root.isEmpty() || !QDir::isAbsolutePath(root) || !QDir::isAbsolutePath(path))
        return false;
    const QStringList rootParts = resolved(root).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList pathParts = resolved(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pathParts.size() < rootParts.size())
        return false;
    for (qsizetype i = 0; i < rootParts.size(); ++i) {
        if (pathParts[i] != rootParts[i])
            return false;
    }
    return true;
}

QStringList inside(const QString &root, const QStringList &paths)
{
    QStringList kept;
    for (const QString &path : paths) {
        if (contains(root, path))
            kept.append(path);
    }
    return kept;
}

} // namespace ProjectFolder
