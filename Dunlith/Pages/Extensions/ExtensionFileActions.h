#pragma once

#include <QString>

#include <functional>

// Showing an item's file in the file manager and opening it in the desktop's default
// application; tests put recorders in their place.
struct ExtensionFileActions
{
    std::function<void(const QString &path)> reveal;
    std::function<void(const QString &path)> open;

    // FileReveal and the desktop's default application.
    static ExtensionFileActions system();
};
