#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QString>

#include <optional>

// The notice the prompt engineer shows under its header.
struct PromptNotice
{
    QString title {};
    std::optional<QString> message {};
    KelvoTone tone = KelvoTone::info;

    bool operator==(const PromptNotice &) const = default;
};
