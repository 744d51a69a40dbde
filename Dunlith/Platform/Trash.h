#pragma once

#include <QString>

// Moves files and folders to the user's freedesktop trash, where the desktop's file
// manager can restore them.
class Trash
{
public:
    Trash() = delete;

    // Returns an empty text on success, otherwise why the item could not be moved (it
    // stays where it was then).
    static QString move(const QString &path);
};
