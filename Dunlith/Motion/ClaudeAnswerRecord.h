#pragma once

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "Prompts/ClaudeAnswer.h"
#include "Prompts/ClaudeAnswerError.h"

#include <QCoreApplication>

// The record a structured `claude` run answered with. Throws ClaudeAnswerError: the tool's
// failures as ClaudeAnswer reads them, and unreadable when the answer is not the record.
template <typename Record>
Record decodeClaudeAnswer(const ClaudeCodeCLI::RunResult &run)
{
    const auto record = Record::fromJson(ClaudeAnswer::structuredOutput(run));
    if (!record)
        throw ClaudeAnswerError(ClaudeAnswerError::Kind::unreadable,
                                QCoreApplication::translate("ClaudeMotionEngine", "the answer does not follow the requested form"));
    return *record;
}
