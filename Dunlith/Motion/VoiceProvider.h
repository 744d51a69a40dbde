#pragma once

#include "Base/EnumText.h"

#include <QString>
#include <QStringList>

// The speech services a motion video's voice-over can be spoken by, in listing order. The
// raw text is what briefs and preferences store.
enum class VoiceProvider { azure, elevenLabs, openAI, google, macOS };

template <>
struct EnumTexts<VoiceProvider>
{
    static constexpr std::array<std::pair<VoiceProvider, const char *>, 5> table {{
        {VoiceProvider::azure, "azure"},
        {VoiceProvider::elevenLabs, "elevenLabs"},
        {VoiceProvider::openAI, "openAI"},
        {VoiceProvider::google, "google"},
        // Stands for the voices built into the computer (espeak-ng here); the raw text
        // stays as stored briefs and preferences have it.
        {VoiceProvider::macOS, "macOS"},
    }};
};

// The display title in the interface language; service names stay as they are.
QString title(VoiceProvider provider);
// The English title, for texts sent to Claude.
QString englishTitle(VoiceProvider provider);
QString summary(VoiceProvider provider);
// Whether the provider's voices speak any language (their voices carry no locale).
bool isMultilingual(VoiceProvider provider);
// The environment variables that carry the provider's credentials into a terminal build.
QStringList environment(VoiceProvider provider);
