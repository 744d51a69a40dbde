#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QColor>

class KelvoColor;

// The colours of a tone, at the current appearance where a token adapts.
// Text, symbol and live ring: textSecondary for neutral, else the tone's own colour token.
const KelvoColor &toneColor(KelvoTone tone);
// The badge background: the tone colour at 12 %, opaque elevated for neutral.
QColor badgeFill(KelvoTone tone);
// The status dot: textTertiary for neutral, else the tone colour.
const KelvoColor &statusDotColor(KelvoTone tone);
