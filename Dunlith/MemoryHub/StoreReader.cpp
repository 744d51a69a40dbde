#include "MemoryHub/StoreReader.h"

StoreReader::StoreReader(QString databasePath) : m_path(std::move(databasePath))
{
    // One thread: the store is used by one thread at a time, and reads run in the order asked.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

StoreReader::~StoreReader()
{
    m_worker.waitForDone();
}

const KelvoStore &StoreReader::store()
{
    if (!m_store)
        m_store = std::make_unique<KelvoStore>(m_path);
    return *m_store;
}
