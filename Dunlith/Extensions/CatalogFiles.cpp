#include "Extensions/CatalogFiles.h"

#include <QDir>
#include <QFileInfo>

QStringList CatalogFiles::entries(const QString &folder)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted))
        paths.append(dir.filePath(name));
    return paths;
}

std::optional<QDateTime> CatalogFiles::modified(const QString &path)
{
    const QDateTime time = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}
