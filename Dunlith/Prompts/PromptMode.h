#pragma once

#include "Base/EnumText.h"

#include <QString>
#include <QStringList>

// The kind of request, with the fixed working method that the generated prompt asks for.
// The stored text is the case name (the `mode` column of saved prompts).
enum class PromptMode { quickTask, development, deepAnalysis, bugFix, optimization };

template <>
struct EnumTexts<PromptMode>
{
    static constexpr std::array<std::pair<PromptMode, const char *>, 5> table {{
        {PromptMode::quickTask, "quickTask"},
        {PromptMode::development, "development"},
        {PromptMode::deepAnalysis, "deepAnalysis"},
        {PromptMode::bugFix, "bugFix"},
        {PromptMode::optimization, "optimization"},
    }};
};

// In the interface language.
QString title(PromptMode mode);
QString summary(PromptMode mode);
// The English source texts, for what is sent to Claude.
QString englishTitle(PromptMode mode);
QString englishSummary(PromptMode mode);
// English in every interface language: they become part of the prompt.
QStringList steps(PromptMode mode);
QStringList validation(PromptMode mode);
