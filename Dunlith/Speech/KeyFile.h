#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Files that hold credentials: their folder is the owner's alone (0700) and the file is
// readable by the owner only from before its first byte, also over an older file.
namespace KeyFile {

// Throws KelvoError naming the path (never the content).
void write(const QString &path, const QJsonObject &content);
// The file's JSON object; none when it is missing or holds no object.
std::optional<QJsonObject> read(const QString &path);
// A missing file counts as removed. Throws KelvoError when the file stays.
void remove(const QString &path);

} // namespace KeyFile
