/*
 * Writes the alert to standard error first and opens a message box only if a display is there.
 */
#include "Alert.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

bool Alert::displayAvailable()
{
    // A prefix test, because Qt allows options after the platform name, as in
    // "offscreen:key=value".
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void Alert::show(int &argc, char **argv, const QString &windowTitle, const QString &title, const QString &message)
{
    // Written and flushed before QApplication exists, since Qt aborts the process when it cannot
    // load a platform plugin.
    std::fprintf(stderr, "%s\n%s\n", title.toLocal8Bit().constData(), message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (!displayAvailable())
        return;
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Critical, windowTitle, title, QMessageBox::Ok);
    box.setInformativeText(message);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.activateWindow();
    box.exec();
}
