#include "Platform/Folders.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

tl::expected<void, KelvoError> Folders::create(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (!error)
        return {};
    return tl::make_unexpected(KelvoError(QCoreApplication::translate("Folders", "Couldn't create the folder “%1”: %2")
                                              .arg(path, QString::fromLocal8Bit(error.message()))));
}
