#pragma once

#include "Base/KelvoError.h"

#include <QString>

#include <tl/expected.hpp>

// Who may look into a folder the call creates. A folder that exists already keeps the mode
// it has: the user may have set it.
enum class FolderAccess {
    // What the process's umask allows (usually everybody may list it).
    asUmaskAllows,
    // Everybody may list it, only the user may change it (0755 at most, whatever the umask):
    // folders of files whose commands the desktop runs as the user.
    ownerWritesOnly,
    // The user alone (0700): Kelvo AI's own data, what the memory and the accounts hold.
    ownerOnly,
};

// The one way the project creates folders.
class Folders
{
public:
    Folders() = delete;

    // Creates the folder and any missing parents, each with `access`. Nothing on success
    // (also when it exists already), otherwise "Couldn't create the folder “<path>”:
    // <reason>".
    static tl::expected<void, KelvoError> create(const QString &path,
                                                 FolderAccess access = FolderAccess::asUmaskAllows);
};
