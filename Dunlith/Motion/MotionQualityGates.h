#pragma once

#include <QString>

struct MotionBrief;

// The quality gates a build prompt carries: four gates and a report instruction that
// Claude Code must pass before calling a video done, tailored to one brief. English,
// whatever the interface language.
class MotionQualityGates
{
public:
    MotionQualityGates() = delete;

    static QString markdown(const MotionBrief &brief);
};
