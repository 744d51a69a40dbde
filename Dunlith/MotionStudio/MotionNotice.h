#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QString>

#include <optional>

// The studio's one notice: what an action or a run reports. A new notice replaces the last.
struct MotionNotice
{
    QString title {};
    std::optional<QString> message {};
    KelvoTone tone = KelvoTone::info;

    bool operator==(const MotionNotice &) const = default;
};
