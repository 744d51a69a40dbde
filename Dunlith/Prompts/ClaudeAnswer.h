#pragma once

#include "ClaudeCode/ClaudeCodeCLI.h"

#include <QJsonObject>

// Reads the JSON answer of a structured `claude` run. A run whose standard output is a
// JSON object is judged by its keys alone, whatever its exit status.
class ClaudeAnswer
{
public:
    ClaudeAnswer() = delete;

    // The answer that follows the schema (`structured_output`). Throws ClaudeAnswerError:
    // failed with the tool's words (standard error, else standard output, else the exit
    // status) when the output is no JSON object, or with `result` when `is_error` is true;
    // unreadable when there is no structured output or it is not an object.
    static QJsonObject structuredOutput(const ClaudeCodeCLI::RunResult &run);
};
