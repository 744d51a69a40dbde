#pragma once

#include "Motion/MotionScene.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One designed video: its storyboard, voice-over and the build prompt for Claude Code.
struct MotionResult
{
    QString title {};
    QString hook {};
    QList<MotionScene> storyboard {};
    QString voiceoverScript {};
    QString musicDirection {};
    // Questions nothing else answered, each with the assumption made meanwhile.
    QStringList questions {};
    // The complete build instruction for Claude Code, in Markdown.
    QString prompt {};
    // Label of the engine that made the plan.
    QString engine {};
    // Memories of the project that went into the plan.
    qint64 memoryUsed = 0;

    QJsonObject toJson() const;
    static std::optional<MotionResult> fromJson(const QJsonObject &json);
    bool operator==(const MotionResult &) const = default;
};
