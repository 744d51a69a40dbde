#include "Platform/Folders.h"

#include <QFile>

#include <filesystem>
#include <system_error>

QString Folders::create(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (!error)
        return {};
    return QStringLiteral("%1: %2").arg(path, QString::fromStdString(error.message()));
}
