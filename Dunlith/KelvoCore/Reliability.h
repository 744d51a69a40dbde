#pragma once

#include "Base/EnumText.h"

// How far a memory can be trusted, in listing order.
enum class Reliability { Verified, Inferred, Outdated, NeedsReview };

template <>
struct EnumTexts<Reliability>
{
    static constexpr std::array<std::pair<Reliability, const char *>, 4> table {{
        {Reliability::Verified, "verified"},
        {Reliability::Inferred, "inferred"},
        {Reliability::Outdated, "outdated"},
        {Reliability::NeedsReview, "needs_review"},
    }};
};

// The display title in the interface language.
QString title(Reliability reliability);
