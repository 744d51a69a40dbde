/*
 * Gives each account colour its paint value, taken from the icon painter, and its translated name.
 */
#include "Pages/Accounts/ProfileColors.h"

#include "AccountIcons/ProfileIconPainter.h"

QColor ProfileColors::color(ProfileColor color)
{
    return ProfileIconPainter::color(color);
}

QString ProfileColors::label(ProfileColor color)
{
    // Without a default case a compiler can warn when a new colour has no name; a value outside
    // the list gives an empty string.
    switch (color) {
    case ProfileColor::orange: return tr("Orange");
    case ProfileColor::red: return tr("Red");
    case ProfileColor::pink: return tr("Pink");
    case ProfileColor::purple: return tr("Purple");
    case ProfileColor::indigo: return tr("Indigo");
    case ProfileColor::blue: return tr("Blue");
    case ProfileColor::teal: return tr("Teal");
    case ProfileColor::green: return tr("Green");
    case ProfileColor::yellow: return tr("Yellow");
    case ProfileColor::graphite: return tr("Graphite");
    }
    return {};
}
