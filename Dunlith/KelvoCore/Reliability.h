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
// The title after a count, in the count's grammatical number ("14 Vérifiés" in French): a text
// in which %1 stands for the count as shown.
QString countedTitle(Reliability reliability, qint64 count);
