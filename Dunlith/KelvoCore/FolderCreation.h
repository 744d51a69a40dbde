#pragma once

#include <QString>

// Creates a folder with every missing folder above it. Throws KelvoStoreError::invalid
// "Couldn't create the folder “…”: <reason>" when that fails.
void createFolders(const QString &folder);
