#pragma once

#include "ClaudeConfig/ExactJson.h"
#include "Platform/FileError.h"
#include "Platform/FileStamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

#include <tl/expected.hpp>

// How the program reads the JSON files of the Claude products: only a regular file, up to a
// size no real one reaches (RegularFile, links followed wherever they lead), once more when
// the file changed while it was being read, and again after a short pause when the text
// does not parse while another program may be saving it in place (MidSaveRetry), so that a
// file caught half written is not taken for a broken one.
//
// What readObject() and readMember() last read of each file is kept by the file's stamp:
// an unchanged file is not read again (nor waited on, when it is broken or empty as it
// stands), and a file still caught half written after the pauses gives what it held last
// instead of nothing.
class ClaudeJsonFile
{
public:
    ClaudeJsonFile() = delete;

    // settings.json, claude_desktop_config.json, installed_plugins.json, plugin.json.
    static constexpr qint64 configLimit = 16LL << 20;
    // One member read by readMember() (a file's MCP servers): no real one comes near it.
    static constexpr qint64 memberLimit = 16LL << 20;

    // Some editors begin a file with it; a reading skips it, and an edit keeps it.
    static constexpr QByteArrayView byteOrderMark {"\xEF\xBB\xBF"};
    // The text after the mark, or the whole text (shared, not copied) when it has none.
    static QByteArray withoutByteOrderMark(const QByteArray &text)
    {
        return text.startsWith(byteOrderMark) ? text.sliced(byteOrderMark.size()) : text;
    }

    // The bytes read and the version of the file they are: the stamp is none when there is
    // no file.
    struct Contents
    {
        QByteArray bytes;
        std::optional<FileStamp> stamp;
    };

    // Why the file exists but cannot be read (not a regular file, too large, the system's
    // refusal). `afterRead`, for tests, runs after each reading of the bytes.
    static tl::expected<Contents, FileError> read(const QString &path, qint64 maxBytes,
                                                  const std::function<void()> &afterRead = {});

    // The file's top-level object, read as the edits read it (ExactJson) and given in Qt's
    // JSON types; empty when the file is missing, unreadable, not JSON or not an object.
    static QJsonObject readObject(const QString &path, qint64 maxBytes = configLimit);

    // One member of the file's top-level object, read a piece at a time from a file of any
    // size (~/.claude.json keeps every project's history besides its servers): memory
    // follows the member, not the file. Undefined when the member or the file is missing,
    // or the file not JSON or not an object. Why not, when the file cannot be read or the
    // member is longer than `maxMemberBytes` (tooLarge).
    static tl::expected<QJsonValue, FileError> readMember(const QString &path, const QString &key,
                                                          qint64 maxMemberBytes = memberLimit);

    // Forgets what readObject() and readMember() last read of the file, what it held last
    // included: for when an edit has just refused the file as broken, so that the lists say
    // the same at once rather than show what it held before while it may still be a save
    // caught in the middle.
    static void forgetReadings(const QString &path);
};
