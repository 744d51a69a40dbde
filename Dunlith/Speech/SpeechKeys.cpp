// The two key files of the speech services and the Azure region rule.
#include "Speech/AzureSpeechConfig.h"
#include "Speech/KeyFile.h"
#include "Speech/MotionKeys.h"

#include "Base/JsonFields.h"



// The region ends up in a host name, so dots, slashes and spaces must not pass. "westeurope" is
// accepted; "West Europe" fails at its first letter, and a text of 41 characters fails on length
// alone.
bool AzureSpeechConfig::isValidRegion(const QString &region)
{
    if (region.isEmpty() || region.size() > 40)
        return false;
    for (QChar c : region) {
        // Compared as plain ranges because QChar's own letter and digit tests also accept
        // characters outside ASCII.
        const bool lowerAscii = c >= QLatin1Char('a') && c <= QLatin1Char('z');
        const bool digitAscii = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!lowerAscii && !digitAscii)
            return false;
    }
    return true;
}

QJsonObject AzureSpeechConfig::toJson() const
{
    return JsonWriter().set("key", key).set("region", region).object();
}

std::optional<AzureSpeechConfig> AzureSpeechConfig::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    AzureSpeechConfig c {.key = r.text("key"), .region = r.text("region")};
    return r.result(std::move(c));
}

void AzureSpeechConfig::save(const QString &path) const
{
    // The shape test is the same fromJson that load() uses, so a file that load() could not use is
    // set aside instead of overwritten.
    KeyFile::write(path, toJson(), [](const QJsonObject &json) { return fromJson(json).has_value(); });
}

std::optional<AzureSpeechConfig> AzureSpeechConfig::load(const QString &path)
{
    const auto json = KeyFile::read(path);
    return json ? fromJson(*json) : std::nullopt;
}

void AzureSpeechConfig::remove(const QString &path)
{
    KeyFile::remove(path);
}

std::optional<QString> MotionKeys::value(const QString &name) const
{
    // QMap gives an empty string for an absent name, so one test covers both an absent and an
    // empty key.
    const QString stored = values.value(name);
    return stored.isEmpty() ? std::nullopt : std::optional(stored);
}

namespace {

// One value that is not text rejects the whole object, so no key is dropped unnoticed. An empty
// object is valid and gives no keys.
std::optional<MotionKeys> motionKeys(const QJsonObject &json)
{
    MotionKeys keys;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        keys.values.insert(it.key(), it.value().toString());
    }
    return keys;
}

} // namespace

void MotionKeys::save(const QString &path) const
{
    QJsonObject json;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        json.insert(it.key(), it.value());
    // Checks the older file by the rule load() applies, as the Azure configuration does.
    KeyFile::write(path, json, [](const QJsonObject &held) { return motionKeys(held).has_value(); });
}

std::optional<MotionKeys> MotionKeys::load(const QString &path)
{
    const auto json = KeyFile::read(path);
    return json ? motionKeys(*json) : std::nullopt;
}
