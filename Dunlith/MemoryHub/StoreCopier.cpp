#include "MemoryHub/StoreCopier.h"

#include "Platform/QueuedResult.h"

StoreCopier::StoreCopier(QString databasePath, QObject *parent)
    : QObject(parent)
    , m_path(std::move(databasePath))
{
    // One worker: two copies never run at once, and they run in the order asked.
    m_worker.setMaxThreadCount(1);
}

StoreCopier::~StoreCopier()
{
    m_worker.waitForDone();
}

std::optional<StoreCopier::Kind> StoreCopier::current() const
{
    if (m_asked.isEmpty())
        return std::nullopt;
    return m_asked.constFirst();
}

void StoreCopier::track(Kind kind, const QFuture<void> &copy)
{
    m_asked.append(kind);
    if (m_asked.size() == 1)
        emit currentChanged();
    // The worker ends the copies in the order they were asked for.
    whenFinished(this, copy, [this](const QFuture<void> &) {
        const std::optional<Kind> before = current();
        m_asked.removeFirst();
        if (current() != before)
            emit currentChanged();
    });
}
