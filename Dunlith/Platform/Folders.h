#pragma once

#include <QString>

// The one way the project creates folders.
class Folders
{
public:
    Folders() = delete;

    // Creates the folder and any missing parents. Returns an empty text on success (also
    // when it exists already), otherwise "Couldn't create the folder “<path>”: <reason>".
    static QString create(const QString &path);
};
