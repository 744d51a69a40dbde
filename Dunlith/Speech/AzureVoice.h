#pragma once

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One entry of Azure's voice list, identified by its short name.
struct AzureVoice
{
    QString shortName {};
    QString displayName {};
    // Shown to the user as the voice's name.
    QString localName {};
    QString gender {};
    QString locale {};
    std::optional<QStringList> styleList {};

    static std::optional<AzureVoice> fromJson(const QJsonObject &json);
    // The whole list, or none when any entry is not a voice.
    static std::optional<QList<AzureVoice>> listFromJson(const QJsonArray &array);
    bool operator==(const AzureVoice &) const = default;
};

size_t qHash(const AzureVoice &voice, size_t seed = 0);
