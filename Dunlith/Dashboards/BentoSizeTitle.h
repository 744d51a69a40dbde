#pragma once

#include "DesignSystem/Vocabulary/BentoSize.h"

#include <QString>

// The name of a widget size in the size menu, in the interface language.
QString title(BentoSize size);
