/*
 * Derives the key from whether the target holds a profile.
 */
#include "Shell/Model/EditorTarget.h"

QString EditorTarget::id() const
{
    return m_profile ? m_profile->idString() : QStringLiteral("new");
}
