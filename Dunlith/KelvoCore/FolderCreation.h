#pragma once

#include <QString>

// Folders::create for the memory core, whose failures are KelvoStoreError::invalid
// "Couldn't create the folder “…”: <reason>".
void createFolders(const QString &folder);
