/*
 * Drops the version marks but keeps the contents, so old readings still show until reread.
 */
#include "MemoryHub/KeptReadings.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcReadings, "ai.kelvo.memory")
}

void KeptReadings::setReader(StoreReader *reader)
{
    m_reader = reader;
    forgetVersions();
}

void KeptReadings::forgetVersions()
{
    // Looks already under way then store their content without a version.
    ++m_generation;
    for (auto &[type, kept] : m_kept)
        kept->version.reset();
}

void KeptReadings::warn(const std::exception &error)
{
    qCWarning(lcReadings).noquote() << "the memory could not be read:" << errorText(error);
}
