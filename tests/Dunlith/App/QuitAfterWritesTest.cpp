/*
 * Checks how a quit behaves while a write to the memory database is still queued. The fixture
 * blocks the hub's writes with a second database connection, queues one and asks to quit; each
 * test then decides how the wait ends: the lock is released, the write fails, the user insists, or
 * the session ends. The counter quits records the callback, so a test can tell a quit that is held
 * back from one that ran, and one that ran twice.
 */
#include "App/QuitAfterWrites.h"

#include "Common/TestHome.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "MemoryHub/KelvoHub.h"
#include "RawDatabase/RawDatabase.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>

namespace {

// A quit asked for while another program holds the memory's write lock and a change of the
// window waits for its turn.
class QuitAfterWritesTest : public ::testing::Test
{
protected:
    // The order of the members matters: the path needs the home, the hub the path, and the waiter
    // both the hub and the window. They are destroyed in reverse, so the waiter goes before what
    // it refers to.
    KelvoTest::TestHome home;
    QString path = home.path() + QStringLiteral("/kelvo.sqlite");
    // Short limits make a blocked write fail soon, well within the 30 seconds the tests allow.
    KelvoHub hub {path, [] { return std::nullopt; },
                  {.writes = {.attempt = std::chrono::milliseconds(100), .turn = std::chrono::milliseconds(500)}}};
    QWidget window;
    QuitAfterWrites waiter {hub, &window};
    std::unique_ptr<RawDatabase> holder = std::make_unique<RawDatabase>(path);
    int quits = 0;

    void holdTheLockAndSave()
    {
        // An immediate transaction takes SQLite's write lock at once, and it stays held until
        // letGo commits.
        holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
        holder->exec(QStringLiteral("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)"));
        hub.writeReporting(QStringLiteral("The memory “Note” was not saved."), [](KelvoStore &store) {
            store.logActivity(std::nullopt, std::nullopt, QStringLiteral("prompt_sent"), QStringLiteral("ours"));
        });
        waiter.run([this] { ++quits; });
    }
    void letGo() { holder->exec(QStringLiteral("COMMIT")); }
};

TEST_F(QuitAfterWritesTest, NothingPendingQuitsAtOnce)
{
    waiter.run([this] { ++quits; });
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(waiter.alert(), nullptr);
}

TEST_F(QuitAfterWritesTest, TheWindowSaysSavingAndQuitsOnceTheWriteIsDone)
{
    holdTheLockAndSave();
    EXPECT_EQ(quits, 0);
    // The test has not shown this window itself; the waiter brings it up so that the alert can be
    // seen.
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(waiter.alert(), nullptr);
    EXPECT_EQ(waiter.alert()->titleLabel()->text(), QStringLiteral("Saving…"));
    ASSERT_NE(waiter.alert()->button(KelvoAlert::Role::destructive), nullptr);
    EXPECT_EQ(waiter.alert()->button(KelvoAlert::Role::destructive)->text(), QStringLiteral("Quit Anyway"));

    letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 30000));
    // The wait ends at the first quit, and this makes sure there was no second.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(KelvoStore(path).activity(std::nullopt, 5).first().message, QStringLiteral("ours"));
}

TEST_F(QuitAfterWritesTest, AWriteThatFailsIsShownBeforeTheWindowGoes)
{
    holdTheLockAndSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub.pendingWrites() == 0; }, 30000));
    // The alert is fetched anew at each look, since the failure may appear a little after the
    // write has left the queue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiter.alert() && waiter.alert()->isVisible()
                                             && waiter.alert()->titleLabel()->text() != QStringLiteral("Saving…"); }));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(waiter.alert()->titleLabel()->text(), QStringLiteral("A change to the memory wasn't saved"));
    EXPECT_TRUE(waiter.alert()->messageLabel()->text().startsWith(QStringLiteral("The memory “Note” was not saved.")))
        << waiter.alert()->messageLabel()->text().toStdString();

    waiter.alert()->button(KelvoAlert::Role::primary)->click();
    // The quit runs within the click, as soon as the failure has been acknowledged.
    EXPECT_EQ(quits, 1);
    letGo();
}

TEST_F(QuitAfterWritesTest, QuitAnywayDoesNotWait)
{
    holdTheLockAndSave();
    ASSERT_NE(waiter.alert(), nullptr);
    waiter.alert()->button(KelvoAlert::Role::destructive)->click();
    EXPECT_EQ(quits, 1);
    letGo();
    // Lets the abandoned write finish, because its end must not run the callback a second time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub.pendingWrites() == 0; }, 30000));
    EXPECT_EQ(quits, 1) << "once";
}

// A termination signal (the session ends): nobody may be there to read a question, so the quit
// waits only for the writes, which give up within the lock wait, and shows nothing.
TEST_F(QuitAfterWritesTest, WhenTheSessionEndsAFailedWriteDoesNotHoldTheQuit)
{
    // Called before the quit is asked for, so no alert may appear at any stage, neither for saving
    // nor for the failure.
    waiter.sessionEnds();
    holdTheLockAndSave();
    EXPECT_EQ(waiter.alert(), nullptr);
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 30000));
    EXPECT_EQ(hub.pendingWrites(), 0);
    EXPECT_EQ(waiter.alert(), nullptr);
    letGo();
}

TEST_F(QuitAfterWritesTest, TheSessionsEndClosesAFailureWaitingToBeRead)
{
    holdTheLockAndSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiter.alert() && waiter.alert()->isVisible()
                                             && waiter.alert()->titleLabel()->text() != QStringLiteral("Saving…"); },
                                30000));
    waiter.sessionEnds();
    // Nobody has clicked the alert: the session's end alone releases the held quit, before the
    // call returns.
    EXPECT_EQ(quits, 1);
    letGo();
}

} // namespace
