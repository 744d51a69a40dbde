#pragma once

#include "Base/EnumText.h"

// The four sizes of a dashboard widget. Saved layouts store the raw texts, so they must not
// change; reading one back accepts only an exact, case-sensitive match.
enum class BentoSize { Small, Medium, Large, ExtraLarge };

template <>
struct EnumTexts<BentoSize>
{
    static constexpr std::array<std::pair<BentoSize, const char *>, 4> table {{
        {BentoSize::Small, "small"},
        {BentoSize::Medium, "medium"},
        {BentoSize::Large, "large"},
        {BentoSize::ExtraLarge, "extraLarge"},
    }};
};
