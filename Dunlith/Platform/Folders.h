#pragma once

#include "Base/KelvoError.h"

#include <QString>

#include <tl/expected.hpp>

// Who may look into a folder the call creates. A folder that exists already keeps the mode
// it has: the user may have set it.
enum class FolderAccess {
    // Everybody may list it (as the umask allows), only the user may change it (0755 at
    // most, whatever the umask): what Claude, the desktop or a terminal runs from our folders
    // (hooks, commands, skills, desktop entries, launchers, scripts) is never replaced by
    // another user.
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
                                                 FolderAccess access = FolderAccess::ownerWritesOnly);
    // Takes from an existing folder of the user's own at `path` (a link is not followed) what
    // `access` does not allow the group and others; what it allows its owner stays, a stricter
    // mode too. For folders that only Kelvo AI makes and that an earlier version may have made
    // under a wide umask. Nothing happens to another user's folder, or where nothing is.
    static void narrow(const QString &path, FolderAccess access);
};
