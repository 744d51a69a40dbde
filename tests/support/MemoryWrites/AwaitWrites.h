#pragma once

#include "MemoryHub/KelvoHub.h"

#include <QTest>

#include <gtest/gtest.h>

namespace KelvoTest {

// Writes nothing through the hub and waits until that is over: the writes of the window asked
// for before are done by then (the writer takes them in order), and what follows each of them
// on the window's thread (written(), the caller's own handling) has run.
inline void awaitWrites(KelvoHub &hub)
{
    bool done = false;
    whenFinished(&hub, hub.write({}, [](KelvoStore &) {}), [&done](const QFuture<void> &) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000));
}

} // namespace KelvoTest
