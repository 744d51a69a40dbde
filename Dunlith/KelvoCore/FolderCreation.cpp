/*
 * Runs an owner-only folder creation and turns its failure into an exception the callers share.
 */
#include "KelvoCore/FolderCreation.h"

#include "KelvoCore/KelvoStoreError.h"
#include "Platform/Folders.h"

void createFolders(const QString &folder)
{
    if (auto created = Folders::create(folder, FolderAccess::ownerOnly); !created)
        throw KelvoStoreError::invalid(created.error().description());
}
