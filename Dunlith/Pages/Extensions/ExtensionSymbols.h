#pragma once

#include "Extensions/ExtensionKind.h"

#include <QString>

// The symbol drawn for each kind, on cards and in the detail pane.
QString kindSymbol(ExtensionKind kind);
