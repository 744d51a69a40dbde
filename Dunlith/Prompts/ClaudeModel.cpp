/*
 * Gives each model its display name, which ClaudeCodePromptEngine puts in a result's engine label.
 */
#include "Prompts/ClaudeModel.h"

QString title(ClaudeModel model)
{
    switch (model) {
    case ClaudeModel::opus: return QStringLiteral("Claude Opus 5.5");
    case ClaudeModel::sonnet: return QStringLiteral("Claude Sonnet 5.5");
    case ClaudeModel::haiku: return QStringLiteral("Claude Haiku 5.5");
    }
    return {};
}
