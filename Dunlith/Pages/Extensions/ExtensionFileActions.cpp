/*
 * Supplies the desktop-backed callbacks; fromLocalFile turns a plain path into the file URL that
 * openUrl needs.
 */
#include "Pages/Extensions/ExtensionFileActions.h"

#include "Platform/FileReveal.h"

#include <QDesktopServices>
#include <QUrl>

ExtensionFileActions ExtensionFileActions::system()
{
    return {&FileReveal::reveal, [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }};
}
