#pragma once

#include <QString>

// "Show in Files": asks the desktop's file manager to show an item selected in its folder
// (org.freedesktop.FileManager1.ShowItems on the session bus). When no file manager answers,
// the parent folder is opened with xdg-open instead. The item itself is never opened: a
// script or a bundle must not run because the user asked to see where it is.
class FileReveal
{
public:
    FileReveal() = delete;

    // Returns at once; the file manager is asked in the background.
    static void reveal(const QString &path);
};
