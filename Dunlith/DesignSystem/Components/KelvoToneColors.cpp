/*
 * Maps a tone to its colours through one switch, which the badge and dot functions reuse for every
 * tone but neutral.
 */
#include "DesignSystem/Components/KelvoToneColors.h"

#include "DesignSystem/Tokens/KelvoColor.h"

const KelvoColor &toneColor(KelvoTone tone)
{
    switch (tone) {
    case KelvoTone::neutral: return KelvoColor::textSecondary();
    case KelvoTone::accent: return KelvoColor::accent();
    case KelvoTone::success: return KelvoColor::success();
    case KelvoTone::warning: return KelvoColor::warning();
    case KelvoTone::error: return KelvoColor::error();
    case KelvoTone::info: return KelvoColor::info();
    }
    // Reached only by a value outside the cases above, which then looks neutral.
    return KelvoColor::textSecondary();
}

QColor badgeFill(KelvoTone tone)
{
    return tone == KelvoTone::neutral ? KelvoColor::elevated().color() : toneColor(tone).color(0.12);
}

const KelvoColor &statusDotColor(KelvoTone tone)
{
    return tone == KelvoTone::neutral ? KelvoColor::textTertiary() : toneColor(tone);
}
