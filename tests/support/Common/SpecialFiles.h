#pragma once

#include <QString>

#include <string>

namespace KelvoTest {

// What a hostile home puts where a program expects one of its files.
enum class SpecialFile {
    fifo,          // a named pipe: opening it for reading waits for a writer
    deviceCopy,    // a character device made with mknod: a copy of /dev/zero
    deviceLink,    // a symbolic link to a copy of /dev/zero in the outside folder (/dev/zero
                   // itself when this system does not allow making one)
    folder,        // a directory
    danglingLink,  // a link to a file that does not exist, outside the program's folders
    outsideLink,   // a link to a file outside the program's folders (see outsideTarget)
    oversized,     // a 200 MB file, sparse so it costs no disk
};

// Puts that kind of file at `path`, creating its folder. `outsideFolder` holds what the
// links point to, outside the program's folders; an outside link's file is
// outsideTarget(outsideFolder), holding outsideContent. False when this system does not
// allow it (a device node needs the right to make one): the case is then skipped.
bool makeSpecialFile(SpecialFile kind, const QString &path, const QString &outsideFolder);

QString outsideTarget(const QString &outsideFolder);
inline constexpr const char *outsideContent = "outside, not ours";

// Whether `path` still is the special file that makeSpecialFile put there, untouched.
bool isUntouched(SpecialFile kind, const QString &path, const QString &outsideFolder);

// Where the thing made at `path` is now: still there, or renamed aside beside it as
// "<name>.unreadable-<stamp>".
QString whereNow(const QString &path);

std::string nameOf(SpecialFile kind);

} // namespace KelvoTest
