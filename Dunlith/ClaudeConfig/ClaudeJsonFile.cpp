#include "ClaudeConfig/ClaudeJsonFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

std::optional<ClaudeJsonFile::Contents> ClaudeJsonFile::read(const QString &path, const std::function<void()> &afterRead)
{
    std::optional<Contents> contents;
    for (int reading = 0; reading < 2; ++reading) {
        if (!QFileInfo::exists(path))
            return Contents {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        contents = Contents {{}, FileStamp::ofDescriptor(file.handle())};
        contents->bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        if (afterRead)
            afterRead();
        if (FileStamp::ofPath(path) == contents->stamp)
            break;
    }
    return contents;
}

QJsonObject ClaudeJsonFile::readObject(const QString &path)
{
    const std::optional<Contents> contents = read(path);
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
