#pragma once

#include "Base/EnumText.h"

#include <QString>

// The kinds of video the studio suggests. A brief stores the kind as free text (the
// type's title), never this value.
enum class MotionVideoType { updateShowcase, ad, appTour, tutorial, featureLaunch, socialTeaser };

template <>
struct EnumTexts<MotionVideoType>
{
    static constexpr std::array<std::pair<MotionVideoType, const char *>, 6> table {{
        {MotionVideoType::updateShowcase, "updateShowcase"},
        {MotionVideoType::ad, "ad"},
        {MotionVideoType::appTour, "appTour"},
        {MotionVideoType::tutorial, "tutorial"},
        {MotionVideoType::featureLaunch, "featureLaunch"},
        {MotionVideoType::socialTeaser, "socialTeaser"},
    }};
};

QString title(MotionVideoType type);
QString englishTitle(MotionVideoType type);
QString intent(MotionVideoType type);
QString englishIntent(MotionVideoType type);
