#pragma once

#include "Base/KelvoError.h"

// A structured `claude` run that failed or whose answer could not be read.
class ClaudeAnswerError : public KelvoError
{
public:
    enum class Kind {
        // The tool's own words, shown as they are.
        failed,
        // "Claude Code's answer could not be read: " and the reason.
        unreadable,
    };

    ClaudeAnswerError(Kind kind, const QString &text);

    Kind kind() const { return m_kind; }
    // What the error carries, without the prefix of its description.
    QString text() const { return m_text; }

    void raise() const override { throw *this; }
    ClaudeAnswerError *clone() const override { return new ClaudeAnswerError(*this); }

private:
    Kind m_kind;
    QString m_text;
};
