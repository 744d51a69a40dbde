#pragma once

#include "DesignSystem/Components/KelvoLabel.h"

// A label showing the text exactly as given: data, or a text already translated at the call
// site.
KelvoLabel *textLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent = nullptr);
// The same, wrapped over as many lines as it needs.
KelvoLabel *wrappedLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent = nullptr);
