#pragma once

#include "DesignSystem/Tokens/Appearance.h"

#include <QObject>
#include <QPalette>

class AppAppearance;

// The application palette drawn from the colour tokens, so that what Qt draws itself (menus,
// the menu bar, scroll bars, dialogs, tool tips) takes the same light or dark look as the
// painted components. While it lives it puts the palette of the current appearance on the
// application and replaces it at every change of the appearance.
class ApplicationPalette : public QObject
{
    Q_OBJECT

public:
    explicit ApplicationPalette(AppAppearance *appearance, QObject *parent = nullptr);

    static QPalette forAppearance(Appearance appearance);
};
