#pragma once

#include "ClaudeConfig/ExactJson.h"
#include "Platform/FileStamp.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// How the program reads the JSON files of the Claude products: whole, and once more when the
// file changed while it was being read (another program saving it in place), so that a
// file caught half written is not taken for a broken one.
class ClaudeJsonFile
{
public:
    ClaudeJsonFile() = delete;

    // The bytes read and the version of the file they are: the stamp is none when there is
    // no file.
    struct Contents
    {
        QByteArray bytes;
        std::optional<FileStamp> stamp;
    };

    // None when the file exists but cannot be read. `afterRead`, for tests, runs after each
    // reading of the bytes.
    static std::optional<Contents> read(const QString &path, const std::function<void()> &afterRead = {});

    // The file's top-level object as Qt reads JSON; empty when the file is missing,
    // unreadable, not JSON or not an object.
    static QJsonObject readObject(const QString &path);
};
