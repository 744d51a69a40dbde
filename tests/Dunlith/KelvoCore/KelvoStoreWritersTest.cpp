// Many writers on one memory file, each on a connection of its own, as the servers of several
// AI clients and the application are: a write waits for its turn, however often another
// writer's lock refuses it, and fails only once its whole wait is spent, having written
// nothing.
#include "KelvoCore/KelvoStore.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "RawDatabase/RawDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One write of each way the store writes: an immediate transaction (a memory with its
// version, search row and activity row), and a statement of its own outside one.
struct WriteKind
{
    const char *name;
    std::function<void(KelvoStore &, const QString &title)> write;
    const char *countSql;
};

const WriteKind writeKinds[] = {
    {"a memory in a transaction",
     [](KelvoStore &store, const QString &title) {
         store.remember(std::nullopt, std::nullopt, NodeKind::Decision, title, {}, Reliability::Verified,
                        std::nullopt, QStringLiteral("claude-code"));
     },
     "SELECT COUNT(*) FROM nodes"},
    {"a setting by itself", [](KelvoStore &store, const QString &title) { store.setSetting(title, QStringLiteral("1")); },
     "SELECT COUNT(*) FROM settings"},
};

} // namespace

// Each wait for a lock is cut to a millisecond, so that the writers refuse each other all
// the time: every write is still saved, once.
TEST(KelvoStoreWriters, EveryWriteOfManyWritersIsSavedOnce)
{
    constexpr int writers = 8;
    constexpr int writesEach = 50;
    for (const WriteKind &kind : writeKinds) {
        SCOPED_TRACE(kind.name);
        KelvoTest::TestHome home;
        const QString path = home.path() + "/kelvo.sqlite";
        KelvoStore(path).setupProject(QStringLiteral("Shop"), std::nullopt, {});
        std::vector<std::thread> threads;
        std::atomic<int> failures = 0;
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&, w] {
                KelvoStore store(path, KelvoStore::systemClock(), {.attempt = 1ms, .turn = 10min});
                for (int i = 0; i < writesEach; ++i) {
                    try {
                        kind.write(store, QStringLiteral("w%1 c%2").arg(w).arg(i));
                    } catch (const KelvoStoreError &) {
                        ++failures;
                    }
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();

        EXPECT_EQ(failures, 0);
        EXPECT_EQ(RawDatabase(path).integer(QString::fromLatin1(kind.countSql)), writers * writesEach);
    }
}

// The other program holds its lock past the whole wait: the write says so and leaves nothing.
TEST(KelvoStoreWriters, AWriteWhoseTurnNeverComesIsRefusedAsLockedAndWritesNothing)
{
    for (const WriteKind &kind : writeKinds) {
        SCOPED_TRACE(kind.name);
        KelvoTest::TestHome home;
        const QString path = home.path() + "/kelvo.sqlite";
        KelvoStore store(path, KelvoStore::systemClock(), {.attempt = 1ms, .turn = 30ms});
        const qint64 before = RawDatabase(path).integer(QString::fromLatin1(kind.countSql));
        RawDatabase other(path);
        other.exec("BEGIN IMMEDIATE");

        try {
            kind.write(store, QStringLiteral("never"));
            ADD_FAILURE() << "the write went through a lock held throughout";
        } catch (const KelvoStoreError &error) {
            EXPECT_TRUE(error.isLocked()) << error.what();
        }
        other.exec("ROLLBACK");
        EXPECT_EQ(RawDatabase(path).integer(QString::fromLatin1(kind.countSql)), before);
        // The store is whole after the refusal: the next write goes through.
        kind.write(store, QStringLiteral("later"));
        EXPECT_EQ(RawDatabase(path).integer(QString::fromLatin1(kind.countSql)), before + 1);
    }
}
