#pragma once

#include "Base/KelvoError.h"

// A failure to locate, start or address Claude Desktop.
class ClaudeAppError : public KelvoError
{
public:
    enum class Kind { notInstalled, automationDenied, launchFailed, handlerFailed };

    static ClaudeAppError notInstalled();
    static ClaudeAppError automationDenied();
    // A failure of the system, with its own description.
    ClaudeAppError(Kind kind, QString description);

    Kind kind() const { return m_kind; }

    void raise() const override { throw *this; }
    ClaudeAppError *clone() const override { return new ClaudeAppError(*this); }

    // Where Claude Desktop can be downloaded, named in the notInstalled text.
    static constexpr const char *downloadAddress = "https://claude.ai/download";

private:
    Kind m_kind;
};
