#pragma once

#include "Motion/MotionPace.h"
#include "Motion/MotionScene.h"

#include <QList>
#include <QString>
#include <QStringList>

// Measures a storyboard against the pacing and reading rules and phrases every breach as
// one English sentence for Claude. Pure functions of their arguments.
class MotionTiming
{
public:
    MotionTiming() = delete;

    // Pieces between white space that hold at least one letter or number.
    static qsizetype words(const QString &text);
    // Breaches in scene order (length, on-screen reading, voice-over), the closing-scene
    // rule last; empty when the storyboard passes.
    static QStringList problems(const QList<MotionScene> &storyboard, MotionPace pace);
    // The message that asks Claude to repair an answer with these problems.
    static QString repairRequest(const QStringList &problems);
};
