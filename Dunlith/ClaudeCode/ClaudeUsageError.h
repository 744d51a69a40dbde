#pragma once

#include "Base/KelvoError.h"

// Why an account's usage limits could not be read. The description is the text the
// account picker shows in place of the limits.
class ClaudeUsageError : public KelvoError
{
public:
    enum class Kind {
        failed,          // the service answered with a status other than 200 and 401
        signedOut,       // no usable credentials
        expired,         // the access token has expired or was refused
        transportFailed, // no answer: no network, time limit, TLS; the description is the network's
        decodeFailed,    // the answer could not be read
    };

    ClaudeUsageError(Kind kind, QString description);
    // "Limits unavailable (HTTP <status>)."
    static ClaudeUsageError failed(int status);
    static ClaudeUsageError signedOut();
    static ClaudeUsageError expired();

    Kind kind() const { return m_kind; }

    void raise() const override { throw *this; }
    ClaudeUsageError *clone() const override { return new ClaudeUsageError(*this); }

    friend bool operator==(const ClaudeUsageError &a, const ClaudeUsageError &b)
    {
        return a.m_kind == b.m_kind && a.description() == b.description();
    }

private:
    Kind m_kind;
};
