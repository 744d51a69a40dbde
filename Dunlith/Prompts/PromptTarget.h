#pragma once

#include "Base/EnumText.h"

#include <QString>

// Where a prompt is meant to go. The stored text is the case name.
enum class PromptTarget { claudeCode, claudeDesktop, chatGPT };

template <>
struct EnumTexts<PromptTarget>
{
    static constexpr std::array<std::pair<PromptTarget, const char *>, 3> table {{
        {PromptTarget::claudeCode, "claudeCode"},
        {PromptTarget::claudeDesktop, "claudeDesktop"},
        {PromptTarget::chatGPT, "chatGPT"},
    }};
};

// Product names, the same in every language.
QString title(PromptTarget target);
