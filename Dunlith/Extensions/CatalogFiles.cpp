#include "Extensions/CatalogFiles.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <system_error>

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
    // Read straight as UTC: going through the local time zone costs a look at the zone
    // files for every file of a scan.
    std::error_code error;
    const std::filesystem::file_time_type time =
        std::filesystem::last_write_time(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return std::nullopt;
    const auto sinceEpoch = std::chrono::file_clock::to_sys(time).time_since_epoch();
    return QDateTime::fromMSecsSinceEpoch(std::chrono::floor<std::chrono::milliseconds>(sinceEpoch).count(), Qt::UTC);
}
