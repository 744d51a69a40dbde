#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// Files that hold credentials: their folder is the owner's alone (0700) and the file is
// readable by the owner only from before its first byte, also over an older file.
namespace KeyFile {

// Whether an object read from a key file holds what its reader needs.
using Shape = std::function<bool(const QJsonObject &)>;

// A larger key file is unreadable.
inline constexpr qint64 maxFileBytes = 1024 * 1024;

// Throws KelvoError naming the path (never the content). A file already there that cannot
// be read as an object of `shape` is first set aside beside itself (see UnreadableFile),
// so that the keys it may still hold are not lost.
void write(const QString &path, const QJsonObject &content, const Shape &shape);
// The file's JSON object; none when it is missing, unreadable or holds no object.
std::optional<QJsonObject> read(const QString &path);
// A missing file counts as removed. Throws KelvoError when the file stays.
void remove(const QString &path);

} // namespace KeyFile
