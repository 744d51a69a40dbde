#include "KelvoCore/FolderCreation.h"

#include "KelvoCore/KelvoStoreError.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

void createFolders(const QString &folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        throw KelvoStoreError::invalid(
            QCoreApplication::translate("KelvoStore", "Couldn't create the folder “%1”: %2")
                .arg(folder, QString::fromLocal8Bit(error.message())));
    }
}
