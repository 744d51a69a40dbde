#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The user's speech API keys by the environment variable that carries each into a build
// (ELEVENLABS_API_KEY, OPENAI_API_KEY, GOOGLE_TTS_API_KEY), kept in motion-keys.json as one
// flat JSON object of texts.
struct MotionKeys
{
    QMap<QString, QString> values {};

    // The stored key; none when it is missing or empty.
    std::optional<QString> value(const QString &name) const;

    // As AzureSpeechConfig::save. Throws KelvoError.
    void save(const QString &path) const;
    // The keys in the file; none when it is missing, not an object or holds a non-text.
    static std::optional<MotionKeys> load(const QString &path);

    bool operator==(const MotionKeys &) const = default;
};
