#pragma once

#include <QString>

// The launcher's alerts: a critical message box in front of everything, and the same text
// on standard error. Without a display (no X11 or Wayland display, or an offscreen Qt
// platform) standard error is all there is.
class Alert
{
public:
    Alert() = delete;

    static void show(int &argc, char **argv, const QString &windowTitle, const QString &title,
                     const QString &message);
    static bool displayAvailable();
};
