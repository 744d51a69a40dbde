#pragma once

#include <QByteArray>
#include <QString>

// KelvoAI's desktop entry in the user's applications folder: it names the running program
// (so a claude:// link starts it, or reaches it through a later start) and declares the
// scheme, which is how the desktop picks KelvoAI as the scheme's handler.
class DesktopEntry
{
public:
    DesktopEntry() = delete;

    // The entry's text for the program at `executable`.
    static QByteArray contents(const QString &executable);
    // The Exec value that runs `executable` with the link as one argument: the path
    // quoted (when it needs to be) and escaped by the desktop entry rules.
    static QString execLine(const QString &executable);

    // Writes <applications folder>/<id> when its text differs, then refreshes the desktop's
    // scheme cache. Returns an empty text on success, otherwise what went wrong.
    static QString install(const QString &id, const QString &executable);
};
