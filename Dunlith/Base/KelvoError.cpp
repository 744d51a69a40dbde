#include "Base/KelvoError.h"

KelvoError::KelvoError(QString description)
    : m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}
