#pragma once

#include "Motion/VoiceProvider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The voice-over voice chosen for a brief.
struct MotionVoice
{
    VoiceProvider provider = VoiceProvider::macOS;
    // The provider's identifier of the voice.
    QString id {};
    QString name {};
    // Locale tag; empty for voices that speak any language.
    QString locale {};
    // A speaking style among the voice's styles; an empty style is still a style.
    std::optional<QString> style {};

    QJsonObject toJson() const;
    static std::optional<MotionVoice> fromJson(const QJsonObject &json);
    bool operator==(const MotionVoice &) const = default;
};
