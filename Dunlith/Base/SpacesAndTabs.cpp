/*
 * Trims both ends through trimmedWhere with a two-character test.
 */
#include "Base/SpacesAndTabs.h"

QString trimmedOfSpacesAndTabs(QStringView text)
{
    return trimmedWhere(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}
