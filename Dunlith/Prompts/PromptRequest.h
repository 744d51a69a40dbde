#pragma once

#include "Prompts/PromptMode.h"
#include "Prompts/PromptTarget.h"

#include <QString>

#include <optional>

// What the user asked for, as every engine receives it. Never stored.
struct PromptRequest
{
    // As typed; the engines trim it themselves.
    QString text {};
    PromptMode mode = PromptMode::development;
    PromptTarget target = PromptTarget::claudeCode;
    std::optional<QString> projectId {};
    // Whether the memory server is connected to the kind of client the target names.
    bool mcpAvailable = false;

    bool operator==(const PromptRequest &) const = default;
};
