#include "MemoryHub/StoreThread.h"

#include "KelvoCore/KelvoStoreError.h"

#include <QCoreApplication>

StoreThread::StoreThread(QString databasePath, KelvoStore::LockWaits waits)
    : m_path(std::move(databasePath)), m_waits(waits)
{
    // One thread: the store is used by one thread at a time, and jobs run in the order asked.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

StoreThread::~StoreThread()
{
    m_going = true;
    m_worker.waitForDone();
}

KelvoStore &StoreThread::store()
{
    if (m_going)
        throw KelvoStoreError::invalid(QCoreApplication::translate("StoreThread", "Kelvo AI quit before this was done."));
    if (!m_store)
        m_store = std::make_unique<KelvoStore>(m_path, KelvoStore::systemClock(), m_waits);
    return *m_store;
}
