/*
 * Checks how ActivityModel joins two sources into one timeline: usage sessions read from Claude
 * Code logs through UsageHub, and projects and sessions read from a memory database through
 * KelvoHub. The fixture writes one log and fixes the clocks, and the cases add memory records
 * through a separate KelvoStore on the same database file. New usage arrives with usage.refresh()
 * and new memory with reload(). Both finish later, so a case has to wait for the one it needs
 * before it looks at the model.
 */
#include "Activity/ActivityModel.h"
#include "MemoryHub/KelvoHub.h"
#include "Usage/UsageHub.h"
#include "Usage/UsageIndex.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "UsageLogs/UsageLogLines.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// A fixed time keeps ages and day limits the same on whatever day the tests run.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

class ActivityModelTest : public testing::Test
{
protected:
    // The log line is a sample with its time and folder replaced. The session is then at 14:00,
    // with kNow at 15:00, and its folder is the root that the cases give their project.
    ActivityModelTest()
    {
        // One Claude Code session in /code/app, answered an hour ago.
        home.writeFile("home/.claude/projects/p/A.jsonl",
                       UsageLogLines::assistantWith({{"2025-06-01T10:00:00.000Z", "2026-03-10T14:00:00.000Z"},
                                                     {R"("cwd":"/w")", R"("cwd":"/code/app")"}})
                           + "\n");
    }

    // Opens the store on first use and keeps it. The clock reads writerNow at each call and not
    // once, so a case can move the time of recording after the store has been opened.
    KelvoStore &writer()
    {
        if (!m_writer)
            m_writer = std::make_unique<KelvoStore>(databasePath, [this] { return writerNow; });
        return *m_writer;
    }

    QString addProject(const QString &name, const QString &root)
    {
        return writer().setupProject(name, root, {}).project.id;
    }

    // Reads the memory again and waits until it has been read.
    static void reloaded(ActivityModel &model)
    {
        // The spy has to exist before reload(). Its count covers a signal sent during the call and
        // wait() covers a later one; wait() alone would run into its time limit if the signal had
        // already come.
        QSignalSpy read(&model, &ActivityModel::memoryRead);
        model.reload();
        EXPECT_TRUE(read.count() > 0 || read.wait());
    }

    // Keeps the event loop running for up to 20 seconds and returns false when the time is over,
    // so the caller's ASSERT stops the case.
    bool refreshed(const QFuture<void> &future)
    {
        return QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
    }

    // Stays above the other members, because databasePath is built from it.
    TestHome home;
    // When the memory server records a session, it ends then.
    QDateTime writerNow = kNow.addSecs(-1800);
    QString databasePath = home.path() + "/kelvo.sqlite";
    std::unique_ptr<KelvoStore> m_writer;
    UsageHub usage{UsageIndex::cachePath(), {}, [] { return kNow; }};
};

TEST_F(ActivityModelTest, JoinsTheUsageSessionsWithTheMemoryReadOnReload)
{
    const QString app = addProject("App", "/code/app");
    writer().updateProject(app, std::nullopt, std::nullopt, QStringLiteral("archived"));
    // 4000 s before 15:00 is 13:53:20. That is 400 s ahead of the log's 14:00 and within the 600 s
    // a memory session may start early, so the two become one synced item.
    writer().logSession(app, "claude-code", QStringLiteral("Work"), "Wrote tests", {}, {}, kNow.addSecs(-4000));

    KelvoHub kelvo(databasePath);
    ActivityModel model(&kelvo, &usage, [] { return kNow; });
    reloaded(model);
    ASSERT_EQ(model.projects().size(), 1) << "archived projects are read too";
    ASSERT_TRUE(refreshed(usage.refresh()));

    ASSERT_EQ(model.all().size(), 1);
    EXPECT_TRUE(model.all()[0].synced());
    EXPECT_EQ(model.all()[0].project->name, "App");

    // A session the memory server records now shows after the next reload only.
    writer().logSession(app, "Cursor", std::nullopt, "Later work", {}, {}, kNow.addSecs(-600));
    ASSERT_TRUE(refreshed(usage.refresh()));
    EXPECT_EQ(model.all().size(), 1);
    QSignalSpy changed(&model, &ActivityModel::timelineChanged);
    reloaded(model);
    // The new session starts at 14:50, far more than 600 s after the log's 14:00, so it stands as
    // an item of its own.
    EXPECT_EQ(model.all().size(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.providers(), QStringList({"Claude Code", "Cursor"}));
    EXPECT_EQ(model.accounts(), QStringList({"Claude Code (default)", "Not recorded"}));
}

TEST_F(ActivityModelTest, WithoutAStoreTheMemoryListsAreEmpty)
{
    // With a plain file where the folder should be, the database cannot be opened. The hub object
    // then exists but has no store.
    home.writeFile("blocker", "a file where the database folder should be");
    KelvoHub broken(home.path() + "/blocker/kelvo.sqlite");
    ASSERT_FALSE(broken.store());
    // A hub without a store and no hub at all must behave alike. The wait in reloaded() also shows
    // that memoryRead is still sent, so nobody waits for it in vain.
    for (KelvoHub *kelvo : {&broken, static_cast<KelvoHub *>(nullptr)}) {
        ActivityModel model(kelvo, &usage, [] { return kNow; });
        reloaded(model);
        EXPECT_TRUE(model.projects().isEmpty());
        EXPECT_TRUE(model.kelvoSessions().isEmpty());
    }
    ActivityModel model(&broken, &usage, [] { return kNow; });
    ASSERT_TRUE(refreshed(usage.refresh()));
    // The usage side does not need the memory: the session from the log is still listed, just
    // without a project.
    ASSERT_EQ(model.all().size(), 1);
    EXPECT_FALSE(model.all()[0].project);
}

TEST_F(ActivityModelTest, TheSelectionOutlivesAFilterThatHidesIt)
{
    const QString app = addProject("App", "/code/app");
    // Must be set before the session is logged. At 20 days old, the session is hidden by a limit
    // of 7 days and shown by one of 30.
    writerNow = kNow.addDays(-20);
    writer().logSession(app, "Cursor", std::nullopt, "Old work", {}, {}, std::nullopt);
    KelvoHub kelvo(databasePath);
    ActivityModel model(&kelvo, &usage, [] { return kNow; });
    reloaded(model);
    ASSERT_EQ(model.visible().size(), 1);
    const QString id = model.visible()[0].id;

    model.setSelectedId(id);
    ASSERT_TRUE(model.selected());
    QSignalSpy selected(&model, &ActivityModel::selectedChanged);
    ActivityFilter narrow = model.filter();
    narrow.days = 7;
    model.setFilter(narrow);
    EXPECT_FALSE(model.selected());
    EXPECT_EQ(model.selectedId(), id);
    ActivityFilter wide = narrow;
    wide.days = 30;
    model.setFilter(wide);
    ASSERT_TRUE(model.selected());
    EXPECT_EQ(model.selected()->id, id);
    // One signal came when the narrow filter hid the item and one when the wide filter brought it
    // back, although the selected id stayed the same.
    EXPECT_EQ(selected.count(), 2);

    QSignalSpy timeline(&model, &ActivityModel::timelineChanged);
    // Setting the filter and the id that already hold must send nothing, so both counts stay as
    // they were.
    model.setFilter(wide);
    model.setSelectedId(id);
    EXPECT_EQ(timeline.count(), 0);
    EXPECT_EQ(selected.count(), 2);
}

TEST_F(ActivityModelTest, ProvidersAndAccountsSortByCodePointOfTheComposedForm)
{
    const QString app = addProject("App", "/code/app");
    // The first and the last name look the same but are stored differently, as e with a combining
    // accent and as a single character.
    for (const QString &account : {QString::fromUtf8("e\u0301cole"), QStringLiteral("Zed"), QStringLiteral("alpha"),
                                   QString::fromUtf8("\u00e9cole")})
        writer().logSession(app, "Cursor", account, "work", {}, {}, kNow.addSecs(-7200));
    KelvoHub kelvo(databasePath);
    // Without a usage hub the accounts come from the memory alone, so the one from the log does
    // not add to the count.
    ActivityModel model(&kelvo, nullptr, [] { return kNow; });
    reloaded(model);
    const QStringList accounts = model.accounts();
    ASSERT_EQ(accounts.size(), 3) << "two spellings of one name are one account";
    // Z is U+005A and a is U+0061, so Zed comes first. A sort that ignores case would put alpha
    // first.
    EXPECT_EQ(accounts.mid(0, 2), QStringList({"Zed", "alpha"}));
    // Either spelling may be the one shown, so the name is composed before it is compared.
    EXPECT_EQ(accounts[2].normalized(QString::NormalizationForm_C), QString::fromUtf8("\u00e9cole"));
    ActivityFilter filter = model.filter();
    filter.account = QString::fromUtf8("\u00e9cole");
    model.setFilter(filter);
    // The filter holds the composed spelling and must still find the session stored with the other
    // one.
    EXPECT_EQ(model.visible().size(), 2);
}

} // namespace
