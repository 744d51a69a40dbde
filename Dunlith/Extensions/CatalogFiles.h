#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

// How the catalogue looks at folders and files.
class CatalogFiles
{
public:
    CatalogFiles() = delete;

    // The folder's direct entries as paths, hidden ones (".name") left out, in the file
    // system's order; nothing when the folder is missing or cannot be listed.
    static QStringList entries(const QString &folder);
    // The content modification time; none when it cannot be read.
    static std::optional<QDateTime> modified(const QString &path);
};
