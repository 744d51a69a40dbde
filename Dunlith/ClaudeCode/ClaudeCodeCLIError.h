#pragma once

#include "Base/KelvoError.h"

// A failure of running the `claude` tool or of reading its answer.
class ClaudeCodeCLIError : public KelvoError
{
public:
    enum class Kind {
        failed,         // the tool reported a failure; the description is its standard error
        notInstalled,   // no executable `claude` in the fixed places
        launchFailed,   // the tool could not be started
        timedOut,       // the tool did not finish within its time limit and was stopped
        stopped,        // the application ended the run as it quit
        decodeFailed,   // its answer is not what was expected
        fileFailed,     // a folder or a script could not be written
    };

    ClaudeCodeCLIError(Kind kind, QString description);
    static ClaudeCodeCLIError notInstalled();

    Kind kind() const { return m_kind; }

    void raise() const override { throw *this; }
    ClaudeCodeCLIError *clone() const override { return new ClaudeCodeCLIError(*this); }

private:
    Kind m_kind;
};
