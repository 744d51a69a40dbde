#pragma once

#include "Base/KelvoError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <tl/expected.hpp>

// Desktop entries (.desktop files), which make programs known to the desktop's menus and
// launchers. Every value is escaped as the Desktop Entry format requires, so that no
// value, whatever it holds, can end its line, add a key or change the command.
class DesktopEntry
{
public:
    DesktopEntry() = delete;

    // The value as it is written after "=": backslash, newline, tab and carriage return as
    // their escapes, a leading space as "\s". Nothing when it holds any other control
    // character, which the format cannot carry.
    static std::optional<QString> escapeValue(const QString &value);

    // The command line of an Exec key, before the value escaping: every argument in double
    // quotes with ", `, $ and \ preceded by a backslash, and % doubled so that no argument
    // is read as a field code.
    static QString execLine(const QStringList &arguments);

    // The entry of an application that the desktop starts with `exec` and shows with the
    // name and the icon file. `tryExec` is the program whose absence hides the entry.
    // Nothing when a value holds a control character that cannot be written.
    static std::optional<QByteArray> application(const QString &name, const QStringList &exec,
                                                 const QString &tryExec, const QString &icon);

    // Whether anyone but the owner may change the entry file at `path` (a group or others may
    // write it); false when there is none.
    static bool othersMayChange(const QString &path);
    // Writes the entry file at `path` atomically, never changeable by anyone but its owner:
    // the desktop runs its Exec as the user. A new file is 0644 less the umask; one that
    // exists keeps its mode, less any write permission of the group and others. Nothing on
    // success, otherwise what went wrong.
    static tl::expected<void, KelvoError> write(const QString &path, const QByteArray &entry);

    // The entry file at `path`, links followed wherever they lead; nothing when it is no
    // regular file, cannot be read, or is larger than a real entry ever is (a few kilobytes).
    static std::optional<QByteArray> read(const QString &path);
    // The value of `key` in the [Desktop Entry] group of `entry`, as written after "=" (its
    // escapes kept); nothing when the group has no such key.
    static std::optional<QString> value(const QByteArray &entry, QStringView key);
};
