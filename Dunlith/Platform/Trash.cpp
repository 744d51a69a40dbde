#include "Platform/Trash.h"

#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

tl::expected<void, KelvoError> Trash::move(const QString &path)
{
    // QFile::moveToTrash falls back to the user's trash, and when that cannot be set up it
    // moves the item into "files" under the current folder and reports success. Making
    // sure the trash exists first leaves it no such way out.
    const QString trash = AppPaths::trashFolder();
    const bool existed = QFileInfo(trash).isDir();
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return tl::make_unexpected(KelvoError(QCoreApplication::translate("Trash", "The Trash folder %1 can't be used.")
                                                  .arg(QDir::toNativeSeparators(trash))));
    if (!existed)
        QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(path);
    if (!file.moveToTrash())
        return tl::make_unexpected(KelvoError(file.errorString()));
    return {};
}
