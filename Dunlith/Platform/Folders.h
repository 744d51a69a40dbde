#pragma once

#include <QString>

class Folders
{
public:
    Folders() = delete;

    // Creates the folder and any missing parents. Returns an empty text on success (also
    // when it exists already), otherwise the system's reason, naming the path.
    static QString create(const QString &path);
};
