#pragma once

#include "Base/EnumText.h"

#include <QString>

// Which engine writes the prompt: the local engine alone, or its draft refined by Claude
// through the Claude Code tool (a subscription) or through the Anthropic API (a key).
enum class PromptEngineChoice { local, claudeCode, anthropic };

template <>
struct EnumTexts<PromptEngineChoice>
{
    static constexpr std::array<std::pair<PromptEngineChoice, const char *>, 3> table {{
        {PromptEngineChoice::local, "local"},
        {PromptEngineChoice::claudeCode, "claudeCode"},
        {PromptEngineChoice::anthropic, "anthropic"},
    }};
};

// In the interface language.
QString title(PromptEngineChoice choice);
// The English source text.
QString englishTitle(PromptEngineChoice choice);
