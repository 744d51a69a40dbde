#include "HubTestSupport.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/KeptReadings.h"
#include "MemoryHub/StoreReader.h"

#include <QSignalSpy>

#include <atomic>
#include <memory>

using KelvoTest::TestHome;

namespace {

// What a page reads: the names of the projects.
struct Names
{
    QStringList names {};
};

// A page's view of one request: what it was shown, and how.
struct Shown
{
    QList<std::pair<QStringList, Reading>> shown {};
};

// A memory, its hub, and a read of the project names that counts its runs.
class KeptReadingsTest : public ::testing::Test
{
protected:
    TestHome home;
    KelvoHub hub {home.path() + "/kelvo.sqlite", [] { return std::nullopt; }};
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);

    KeptReadings::Request<Names> request(const QString &key = {})
    {
        return {.read = [reads = reads](const KelvoStore &store) {
                    ++*reads;
                    Names names;
                    for (const KelvoProject &project : store.projects(Archived::included))
                        names.names.append(project.name);
                    return names;
                },
                .key = key};
    }

    // Asks for the names for `receiver`; what was handed over at once, and once the reader
    // answered.
    Shown ask(QObject *receiver, const QString &key = {})
    {
        Shown shown;
        bool answered = false;
        hub.readings()->read<Names>(receiver, request(key), [&](const Names &names, Reading reading) {
            shown.shown.append({names.names, reading});
            answered = reading != Reading::kept;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
        return shown;
    }

    void project(const QString &name) { hub.store()->setupProject(name, std::nullopt, {}); }
};

using List = QList<std::pair<QStringList, Reading>>;

} // namespace

TEST_F(KeptReadingsTest, TheKeptReadingShowsAtOnceAndOnlyAChangedMemoryIsReadAgain)
{
    QObject page;
    project("Shop");
    EXPECT_EQ(ask(&page).shown, (List {{{"Shop"}, Reading::read}}));
    EXPECT_EQ(*reads, 1);

    EXPECT_EQ(ask(&page).shown, (List {{{"Shop"}, Reading::kept}, {{"Shop"}, Reading::unchanged}}));
    EXPECT_EQ(*reads, 1) << "an unchanged memory is not read";

    // Written through another connection, as the application and kelvo-mcp write.
    project("Blog");
    const List changed = ask(&page).shown;
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0), (std::pair<QStringList, Reading> {{"Shop"}, Reading::kept}));
    EXPECT_EQ(changed.at(1).second, Reading::read);
    EXPECT_EQ(changed.at(1).first.size(), 2);
    EXPECT_EQ(*reads, 2);
}

TEST_F(KeptReadingsTest, AReadingOfAnotherKeyIsNeitherShownNorTakenAsCurrent)
{
    QObject page;
    project("Shop");
    ask(&page, "one");
    EXPECT_EQ(ask(&page, "two").shown, (List {{{"Shop"}, Reading::read}}));
    EXPECT_EQ(*reads, 2);
}

TEST_F(KeptReadingsTest, AReplacedMemoryIsReadAgainThoughItsMarkIsTheSame)
{
    QObject page;
    project("Shop");
    ask(&page);
    hub.readings()->forgetVersions();
    EXPECT_EQ(ask(&page).shown, (List {{{"Shop"}, Reading::kept}, {{"Shop"}, Reading::read}}));
    EXPECT_EQ(*reads, 2);
}

// A page left before its reading arrives is not called, and the reading is kept for the next.
TEST_F(KeptReadingsTest, AReadingForAPageThatIsGoneIsKeptButNotShown)
{
    project("Shop");
    bool shownToTheGone = false;
    {
        QObject gone;
        hub.readings()->read<Names>(&gone, request(), [&](const Names &, Reading) { shownToTheGone = true; });
    }
    // A read asked for later comes back later: the first one has landed by then.
    bool back = false;
    whenFinished(&hub, hub.reader()->read([](const KelvoStore &) { return 0; }), [&](QFuture<int>) { back = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return back; }));
    EXPECT_FALSE(shownToTheGone);

    QObject page;
    EXPECT_EQ(ask(&page).shown, (List {{{"Shop"}, Reading::kept}, {{"Shop"}, Reading::unchanged}}));
    EXPECT_EQ(*reads, 1);
}
