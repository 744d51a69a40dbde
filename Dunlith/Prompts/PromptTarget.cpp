/*
 * A switch gives each target a fixed, untranslated name; a value outside the enum gives an empty
 * string.
 */
#include "Prompts/PromptTarget.h"

QString title(PromptTarget target)
{
    switch (target) {
    case PromptTarget::claudeCode: return QStringLiteral("Claude Code");
    case PromptTarget::claudeDesktop: return QStringLiteral("Claude Desktop");
    case PromptTarget::chatGPT: return QStringLiteral("ChatGPT");
    }
    return {};
}
