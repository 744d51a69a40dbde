#pragma once

#include "MemoryHub/StoreThread.h"

// Reads the memory database away from the window's thread, one read after the other, so that
// a long read (every memory, the knowledge graph) never holds up the window. A read sees what
// was committed when it begins.
class StoreReader : public StoreThread
{
public:
    explicit StoreReader(QString databasePath) : StoreThread(std::move(databasePath)) {}

    // Runs `read` with the reader's store on its thread. `read` must hold its own copies
    // of what it uses: it may run after its caller has gone.
    template <typename Read>
    auto read(Read read) -> QFuture<std::invoke_result_t<Read &, const KelvoStore &>>
    {
        return run([read = std::move(read)](KelvoStore &store) mutable { return read(std::as_const(store)); });
    }
};
