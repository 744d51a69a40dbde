/*
 * Builds the root exception and finds the text to show for a caught one.
 */
#include "Base/KelvoError.h"

// m_what is made from m_description because the parameter is already moved from; m_description
// must stay declared first.
KelvoError::KelvoError(QString description)
    : m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

QString errorText(const std::exception &error)
{
    if (const auto *kelvo = dynamic_cast<const KelvoError *>(&error))
        return kelvo->description();
    return QString::fromLocal8Bit(error.what());
}

QString errorText(const std::exception_ptr &failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return errorText(error);
    } catch (...) {
    }
    return {};
}
