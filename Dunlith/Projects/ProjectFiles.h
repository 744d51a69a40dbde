#pragma once

#include <QString>

#include <optional>

// Where a file that a project touched is on disk.
class ProjectFiles
{
public:
    ProjectFiles() = delete;

    // An absolute path as it is; a relative one under the project's root folder, without
    // normalising ("../x" stays). Only when a file or folder exists there now; none for a
    // relative path in a project without root folder.
    static std::optional<QString> resolved(const QString &path, const std::optional<QString> &rootPath);
};
