#pragma once

#include <QString>

#include <array>

// Visual tones offered as suggestions for a brief's free-text style; never stored.
enum class MotionTone { premiumMinimal, energetic, playful, clearEducational, cinematic };

constexpr std::array<MotionTone, 5> allMotionTones {
    MotionTone::premiumMinimal, MotionTone::energetic, MotionTone::playful,
    MotionTone::clearEducational, MotionTone::cinematic,
};

QString title(MotionTone tone);
QString englishTitle(MotionTone tone);
