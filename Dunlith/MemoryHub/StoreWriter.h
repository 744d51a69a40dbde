#pragma once

#include "MemoryHub/StoreThread.h"

// Writes to the memory database away from the window's thread, one write after the other in
// the order asked: a write that waits for another program's lock (up to the store's wait for
// its turn) holds up the writes after it, never the window. A write that cannot be done fails
// its future with the KelvoStoreError. The write under way is done before it goes; the ones
// after it fail (the window waits for them before it lets the writer go).
class StoreWriter : public StoreThread
{
public:
    // `waits`: how long a write waits for another program's lock.
    explicit StoreWriter(QString databasePath, KelvoStore::LockWaits waits = {})
        : StoreThread(std::move(databasePath), waits)
    {
    }

    // Runs `write` with the writer's store on its thread. `write` must hold its own copies of
    // what it uses: it may run after its caller has gone.
    template <typename Write>
    auto write(Write write) -> QFuture<std::invoke_result_t<Write &, KelvoStore &>>
    {
        return run(std::move(write));
    }
};
