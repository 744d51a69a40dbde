#pragma once

#include <QString>

// Folders::create for the memory core, whose failures are KelvoStoreError::invalid
// "Couldn't create the folder “…”: <reason>". The folders it makes hold the memory or its
// backups: they are the user's alone (0700).
void createFolders(const QString &folder);
