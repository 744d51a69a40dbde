/*
 * Stores one JSON object per key file, and reads or removes it again. A write runs in a fixed
 * order: make the folder, move an unusable older file out of the way, then replace the file
 * atomically. Reading reports every failure as none, while writing and removing throw a KelvoError
 * with the system's reason.
 */
#include "Speech/KeyFile.h"

#include "Base/KelvoError.h"
#include "Platform/AtomicFile.h"
#include "Platform/Folders.h"
#include "Platform/RegularFile.h"
#include "Platform/UnreadableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder made here is the user's alone; one that exists keeps the mode the user gave it
// (the key file itself is the user's alone whatever the folder's mode).
void ensureFolder(const QString &folder)
{
    if (const auto created = Folders::create(folder, FolderAccess::ownerOnly); !created)
        throw KelvoError(QCoreApplication::translate("KeyFile", "Couldn't create the folder for the key: %1")
                             .arg(created.error().description()));
}

void setAsideUnlessShaped(const QString &path, const KeyFile::Shape &shape)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so the link itself is tested too;
    // only a path with nothing at all is skipped.
    if (!info.exists() && !info.isSymLink())
        return;
    // A file of the right shape stays where it is and is simply replaced by the write that
    // follows.
    if (const std::optional<QJsonObject> held = KeyFile::read(path); held && shape(*held))
        return;
    try {
        UnreadableFile::setAside(path);
    } catch (const KelvoError &error) {
        throw KelvoError(QCoreApplication::translate("KeyFile", "Couldn't set aside the unreadable key file %1: %2")
                             .arg(path, error.description()));
    }
}

} // namespace

void KeyFile::write(const QString &path, const QJsonObject &content, const Shape &shape)
{
    ensureFolder(QFileInfo(path).absolutePath());
    // Must come before the write, which would otherwise replace a damaged file and lose what it
    // held. If setting aside fails, the throw leaves that file unwritten.
    setAsideUnlessShaped(path, shape);
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Compact);
    if (const auto written = AtomicFile::writeWithMode(path, bytes, AtomicFile::ownerOnly); !written)
        throw KelvoError(
            QCoreApplication::translate("KeyFile", "Couldn't save the key: %1").arg(written.error().description()));
}

std::optional<QJsonObject> KeyFile::read(const QString &path)
{
    const auto bytes = RegularFile::read(path, {.maxBytes = maxFileBytes});
    if (!bytes)
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // Valid JSON with an array at the top is refused like a syntax error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

void KeyFile::remove(const QString &path)
{
    // ENOENT means the file was already gone, which is the state the caller wants.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return;
    throw KelvoError(QCoreApplication::translate("KeyFile", "Couldn't remove the key file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}
