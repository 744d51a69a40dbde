#pragma once

#include <QString>

// The words of a voice list, as the services and espeak-ng give them and as the list shows
// them.
class VoiceText
{
public:
    VoiceText() = delete;

    // "FEMALE" is "Female", "alloy" is "Alloy": each word capitalised.
    static QString capitalised(const QString &text);
    // A voice's gender in the interface language: "Female", "Male" or "Neutral" for their
    // codes whatever the case, and for espeak-ng's "F" and "M"; any other code capitalised;
    // nothing for nothing.
    static QString gender(const QString &code);
};
