#include "ClaudeConfig/ClaudeJsonFile.h"

#include "Platform/RegularFile.h"

#include <QJsonDocument>

tl::expected<ClaudeJsonFile::Contents, FileError> ClaudeJsonFile::read(const QString &path, qint64 maxBytes,
                                                                     const std::function<void()> &afterRead)
{
    Contents contents;
    for (int reading = 0; reading < 2; ++reading) {
        auto version = RegularFile::readVersion(path, {.maxBytes = maxBytes, .links = FileLinks::followAnywhere});
        if (!version && version.error().reason() == FileError::Reason::missing)
            return Contents {};
        if (!version)
            return tl::make_unexpected(version.error());
        contents = {std::move(version->bytes), version->stamp};
        if (afterRead)
            afterRead();
        if (FileStamp::ofPath(path) == contents.stamp)
            break;
    }
    return contents;
}

QJsonObject ClaudeJsonFile::readObject(const QString &path, qint64 maxBytes)
{
    const auto contents = read(path, maxBytes);
    if (!contents)
        return {};
    // Qt's reader is four times faster on a large ~/.claude.json; the exact one also takes
    // the numbers beyond a double that Qt refuses.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contents->bytes, &error);
    if (error.error == QJsonParseError::NoError)
        return document.object();
    const auto parsed = ExactJson::parse(contents->bytes);
    if (!parsed || !parsed->isObject())
        return {};
    return parsed->toQJson().toObject();
}
