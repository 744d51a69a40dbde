#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>

// Reads the memory database away from the window's thread: a connection of its own to the
// file, used by one worker thread for one read after the other, so that a long read (every
// memory, the knowledge graph) never holds up the window. A read sees what was committed
// when it begins. When the file cannot be opened, the future carries the KelvoStoreError.
class StoreReader
{
public:
    explicit StoreReader(QString databasePath);
    // Waits for the reads already asked for.
    ~StoreReader();
    StoreReader(const StoreReader &) = delete;
    StoreReader &operator=(const StoreReader &) = delete;

    // Runs `read` with the reader's store on its thread. `read` must hold its own copies
    // of what it uses: it may run after its caller has gone.
    template <typename Read>
    auto read(Read read) -> QFuture<std::invoke_result_t<Read &, const KelvoStore &>>
    {
        return QtConcurrent::run(&m_worker, [this, read = std::move(read)]() mutable { return read(store()); });
    }

private:
    // Opened on the first read, on the worker thread.
    const KelvoStore &store();

    const QString m_path;
    std::unique_ptr<KelvoStore> m_store;
    QThreadPool m_worker;
};
