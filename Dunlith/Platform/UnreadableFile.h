#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Keeps a file that could not be read from being overwritten: before the first write of a
// fresh state, the file is renamed beside itself to "<name>.unreadable-<UTC stamp>" (with
// "-2", "-3", ... when that name is taken), so what it held can still be recovered.
class UnreadableFile
{
public:
    UnreadableFile() = delete;

    // Renames the file (or symbolic link) at `path` aside and returns its new path;
    // nothing when there is no file there. Throws KelvoError with the reason when the
    // rename fails; the file then stays where it was.
    static std::optional<QString> setAside(const QString &path,
                                           const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The first name beside `path` that nothing takes yet, for setting it aside at `now`.
    static QString freeAsideName(const QString &path, const QDateTime &now = QDateTime::currentDateTimeUtc());
};
