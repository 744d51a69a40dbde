#pragma once

#include "Base/KelvoError.h"

// A failure of the Anthropic prompt engine, with the text shown to the user.
class AnthropicEngineError : public KelvoError
{
public:
    enum class Kind {
        // The API answered with a status other than 200.
        http,
        // The answer's text could not be decoded.
        unreadable,
        missingKey,
        refused,
        truncated,
    };

    static AnthropicEngineError http(int status, const QString &message);
    static AnthropicEngineError unreadable(const QString &reason);
    static AnthropicEngineError missingKey();
    static AnthropicEngineError refused();
    static AnthropicEngineError truncated();

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }

    void raise() const override { throw *this; }
    AnthropicEngineError *clone() const override { return new AnthropicEngineError(*this); }

private:
    AnthropicEngineError(Kind kind, int status, const QString &description);

    Kind m_kind;
    int m_status;
};
