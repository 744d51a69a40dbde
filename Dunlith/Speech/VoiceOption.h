#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

// One voice of one speech provider, as the voice picker shows it. Identified by its id.
struct VoiceOption
{
    // What the provider expects when speaking: Azure short name, ElevenLabs voice id, OpenAI
    // voice name, Google voice name, espeak-ng voice file.
    QString id {};
    QString name {};
    // "fr-FR"; empty when the voice speaks any language.
    QString locale {};
    // One line under the name: gender, accent, model.
    QString detail {};
    // Speaking styles; only Azure voices have any.
    QStringList styles {};

    bool operator==(const VoiceOption &) const = default;
};

inline size_t qHash(const VoiceOption &voice, size_t seed = 0)
{
    return qHashMulti(seed, voice.id, voice.name, voice.locale, voice.detail, voice.styles);
}
