/*
 * Makes sure an account's folder is there before the file manager is asked to show it.
 */
#include "Pages/Accounts/AccountDataFolder.h"

#include "Accounts/ProfileStore.h"
#include "Platform/FileReveal.h"

#include <QDir>
#include <QFileInfo>

bool AccountDataFolder::ensure(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    QDir parent = info.absoluteDir();
    if (!parent.exists() && !QDir().mkpath(parent.absolutePath()))
        return false;
    // Only this last level gets the owner-only mode. A plain file already holding the name makes
    // mkdir fail, and ensure returns false.
    return parent.mkdir(info.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void AccountDataFolder::reveal(const ProfileStore &store, const QUuid &id)
{
    const QString folder = store.profileFolder(id);
    if (ensure(folder))
        FileReveal::reveal(folder);
}
