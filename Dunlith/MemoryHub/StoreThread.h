#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <type_traits>

// A connection of its own to the memory database, used by one worker thread for one job after
// the other, in the order asked, away from the window's thread. The connection opens with the
// first job; when the file cannot be opened, the job's future carries the KelvoStoreError and
// the next job tries again.
class StoreThread
{
public:
    StoreThread(const StoreThread &) = delete;
    StoreThread &operator=(const StoreThread &) = delete;

protected:
    explicit StoreThread(QString databasePath, KelvoStore::LockWaits waits = {});
    // Waits for the job under way; the jobs after it do not run any more (their futures fail):
    // at quit a job waiting for another program's lock would hold the process up to that wait
    // each.
    ~StoreThread();

    // `job` must hold its own copies of what it uses: it may run after its caller has gone.
    template <typename Job>
    auto run(Job job) -> QFuture<std::invoke_result_t<Job &, KelvoStore &>>
    {
        return QtConcurrent::run(&m_worker, [this, job = std::move(job)]() mutable { return job(store()); });
    }

private:
    // The thread's store; throws once the thread is going.
    KelvoStore &store();

    const QString m_path;
    const KelvoStore::LockWaits m_waits;
    std::unique_ptr<KelvoStore> m_store;
    std::atomic_bool m_going {false};
    QThreadPool m_worker;
};
