#pragma once

#include "Base/EnumText.h"

#include <QString>

// The rhythm of the cuts.
enum class MotionPace { calm, dynamic, punchy };

template <>
struct EnumTexts<MotionPace>
{
    static constexpr std::array<std::pair<MotionPace, const char *>, 3> table {{
        {MotionPace::calm, "calm"},
        {MotionPace::dynamic, "dynamic"},
        {MotionPace::punchy, "punchy"},
    }};
};

QString title(MotionPace pace);
QString englishTitle(MotionPace pace);
// The longest scene the pace allows, in seconds.
int longestSceneSeconds(MotionPace pace);
