#pragma once

#include "DesignSystem/Components/Badge.h"
#include "KelvoCore/Reliability.h"

// The badge of one memory's reliability: its title in the grade's tone, with a checkmark for
// verified memories only.
class ReliabilityBadge : public Badge
{
    Q_OBJECT
public:
    explicit ReliabilityBadge(Reliability reliability, QWidget *parent = nullptr);

    static KelvoTone toneFor(Reliability reliability);
};
