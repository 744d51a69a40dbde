#pragma once

#include "Base/KelvoError.h"

// A failure of the Azure speech client: the service's refusal, or a key and region that
// cannot be used. Never carries the key.
class SpeechError : public KelvoError
{
public:
    enum class Kind { http, invalidConfig };

    // Azure answered with a status other than 200 (0: the answer was no HTTP answer).
    static SpeechError http(int status);
    static SpeechError invalidConfig();

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }

    void raise() const override { throw *this; }
    SpeechError *clone() const override { return new SpeechError(*this); }

private:
    SpeechError(Kind kind, int status, QString description);

    Kind m_kind;
    int m_status;
};
