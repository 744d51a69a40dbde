#pragma once

#include "Motion/MotionBrief.h"
#include "Motion/MotionResult.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A plan with the brief it was made from, as the studio's history keeps it.
struct MotionHistoryEntry
{
    // Absent for an entry read from a bare plan.
    std::optional<MotionBrief> brief {};
    MotionResult result {};

    QJsonObject toJson() const;
    static std::optional<MotionHistoryEntry> fromJson(const QJsonObject &json);
    // A stored history text: an entry, else a bare plan, else nothing.
    static std::optional<MotionHistoryEntry> decode(const QString &text);
    bool operator==(const MotionHistoryEntry &) const = default;
};
