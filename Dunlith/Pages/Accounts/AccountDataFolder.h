#pragma once

#include <QString>
#include <QUuid>

class ProfileStore;

// An account's own folder, <root>/profiles/<UUID>, shown in the file manager.
class AccountDataFolder
{
public:
    AccountDataFolder() = delete;

    // Shows the folder selected in the file manager. An account never used has no folder
    // yet: it is created first, for the user only (0700). Nothing is shown when it cannot
    // be created.
    static void reveal(const ProfileStore &store, const QUuid &id);
    // Creates the folder (mode 0700, missing parents as usual) unless it exists; whether
    // it exists afterwards.
    static bool ensure(const QString &folder);
};
