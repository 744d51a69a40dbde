/*
 * Turns a reliability grade into a badge by passing its title, tone and optional symbol to the
 * base class, which does the rest.
 */
#include "Pages/Memory/ReliabilityBadge.h"

#include "DesignSystem/Vocabulary/SymbolName.h"

ReliabilityBadge::ReliabilityBadge(Reliability reliability, QWidget *parent)
    : Badge(title(reliability), toneFor(reliability),
            reliability == Reliability::Verified ? u"checkmark"_symbol : QString(), parent)
{
}

KelvoTone ReliabilityBadge::toneFor(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Verified: return KelvoTone::success;
    case Reliability::Inferred: return KelvoTone::info;
    case Reliability::NeedsReview: return KelvoTone::warning;
    case Reliability::Outdated: return KelvoTone::neutral;
    }
    // Reached only by a value outside the four grades.
    return KelvoTone::neutral;
}
