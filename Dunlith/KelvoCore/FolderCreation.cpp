#include "KelvoCore/FolderCreation.h"

#include "KelvoCore/KelvoStoreError.h"
#include "Platform/Folders.h"

void createFolders(const QString &folder)
{
    if (const QString error = Folders::create(folder); !error.isEmpty())
        throw KelvoStoreError::invalid(error);
}
