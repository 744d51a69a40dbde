/*
 * Keeps one English title per engine choice, which title() looks up in the translations and
 * englishTitle() returns as it stands.
 */
#include "Prompts/PromptEngineChoice.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction; its context must equal the one title()
// passes to translate.
const char *titleSource(PromptEngineChoice choice)
{
    switch (choice) {
    case PromptEngineChoice::local: return QT_TRANSLATE_NOOP("PromptEngineChoice", "Local (offline)");
    case PromptEngineChoice::claudeCode: return QT_TRANSLATE_NOOP("PromptEngineChoice", "Claude (subscription)");
    case PromptEngineChoice::anthropic: return QT_TRANSLATE_NOOP("PromptEngineChoice", "Claude API");
    }
    return "";
}

} // namespace

QString title(PromptEngineChoice choice)
{
    return QCoreApplication::translate("PromptEngineChoice", titleSource(choice));
}

QString englishTitle(PromptEngineChoice choice)
{
    return QString::fromUtf8(titleSource(choice));
}
