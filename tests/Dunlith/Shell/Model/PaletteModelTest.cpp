#include "Shell/Model/PaletteModel.h"

#include "Base/KelvoError.h"

#include <gtest/gtest.h>

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <deque>

namespace {

PaletteCommand command(const char *id, const char *title, const char *group)
{
    return {QLatin1String(id), QLatin1String(title), std::nullopt, QString(), QLatin1String(group), {}, {}};
}

QStringList ids(const PaletteModel &model)
{
    QStringList list;
    for (const PaletteCommand &command : model.results())
        list.append(command.id);
    return list;
}

// A search's answer, given now.
QFuture<QList<PaletteCommand>> found(QList<PaletteCommand> memories)
{
    return QtFuture::makeReadyFuture(std::move(memories));
}

QFuture<QList<PaletteCommand>> failed(const QString &why)
{
    QPromise<QList<PaletteCommand>> promise;
    promise.start();
    promise.setException(KelvoError(why));
    promise.finish();
    return promise.future();
}

// Until the memories asked for have come.
void waitForMemories(const PaletteModel &model)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isSearching(); }));
}

} // namespace

TEST(PaletteModel, SearchesTheMemoriesOncePerChangedQueryAndRanksTheCommandsOnEveryChange)
{
    QStringList searched;
    PaletteModel model([&](const QString &query) {
        searched.append(query);
        return found({command("memory-1", "Router notes", "Memory")});
    });
    model.setCommands({command("go-a", "Go to Analytics", "Navigation"), command("go-r", "Go to Projects", "Navigation")});
    QSignalSpy resets(&model, &PaletteModel::modelReset);

    model.setQuery(QStringLiteral("ro"));
    waitForMemories(model);
    model.setQuery(QStringLiteral("ro"));  // the same text: nothing to do
    model.setQuery(QStringLiteral("ro "));  // the same search, ranked again
    model.setQuery(QStringLiteral("rou"));
    waitForMemories(model);
    EXPECT_EQ(searched, (QStringList {"ro", "rou"}));
    // Each change ranks at once, and again when its memories come.
    EXPECT_EQ(resets.count(), 5);
    EXPECT_EQ(ids(model), (QStringList {"memory-1"}));
    EXPECT_EQ(model.rowCount(), 1);

    model.setQuery(QString());
    EXPECT_EQ(ids(model), (QStringList {"go-a", "go-r"}));
    EXPECT_TRUE(model.isGroupStart(0));
    EXPECT_FALSE(model.isGroupStart(1));
}

// Typing goes on while the memories are searched: the commands are ranked at each key, the
// memories found for the text before leave at once (Return would open one that does not match
// what is typed), only the latest text is searched once the running search ends, and the
// result of a text already changed is dropped.
TEST(PaletteModel, TheMemoriesFollowTheTypingAndAnOvertakenSearchIsDropped)
{
    QStringList searched;
    std::deque<QPromise<QList<PaletteCommand>>> searches;
    PaletteModel model([&](const QString &query) {
        searched.append(query);
        searches.emplace_back().start();
        return searches.back().future();
    });
    // A command that none of the texts typed finds.
    model.setCommands({command("go-a", "Go to Analytics", "Navigation")});
    const auto answer = [&](std::size_t search, const char *memory) {
        searches[search].addResult(QList<PaletteCommand> {command(memory, memory, "Memory")});
        searches[search].finish();
    };

    model.setQuery(QStringLiteral("ro"));
    answer(0, "memory-ro");
    waitForMemories(model);
    EXPECT_EQ(ids(model), (QStringList {"memory-ro"}));

    model.setQuery(QStringLiteral("rou"));
    model.setQuery(QStringLiteral("rout"));
    model.setQuery(QStringLiteral("route"));
    EXPECT_EQ(searched, (QStringList {"ro", "rou"}));
    EXPECT_TRUE(model.isSearching());
    EXPECT_EQ(ids(model), QStringList());

    answer(1, "memory-rou");
    ASSERT_TRUE(QTest::qWaitFor([&] { return searched.size() == 3; }));
    EXPECT_EQ(searched.last(), QStringLiteral("route"));
    EXPECT_EQ(ids(model), QStringList());
    answer(2, "memory-route");
    waitForMemories(model);
    EXPECT_EQ(ids(model), (QStringList {"memory-route"}));

    // Too short to search is no memory at once, and a search under way is dropped.
    model.setQuery(QStringLiteral("router"));
    model.setQuery(QStringLiteral(" "));
    EXPECT_EQ(ids(model), (QStringList {"go-a"}));
    answer(3, "memory-router");
    waitForMemories(model);
    EXPECT_EQ(ids(model), (QStringList {"go-a"}));
}

TEST(PaletteModel, AFailedMemorySearchShowsWhyAndLeavesTheCommands)
{
    bool failing = true;
    PaletteModel model([&](const QString &) {
        return failing ? failed(QStringLiteral("Memory database error: disk I/O error"))
                       : found({command("memory-1", "Router notes", "Memory")});
    });
    model.setCommands({command("go-r", "Go to Projects", "Navigation")});
    QSignalSpy errors(&model, &PaletteModel::memorySearchErrorChanged);

    model.setQuery(QStringLiteral("ro"));
    waitForMemories(model);
    EXPECT_EQ(model.memorySearchError(), QStringLiteral("Memory database error: disk I/O error"));
    EXPECT_EQ(ids(model), (QStringList {"go-r"}));
    EXPECT_EQ(errors.count(), 1);

    failing = false;
    model.setQuery(QStringLiteral("rou"));
    waitForMemories(model);
    EXPECT_EQ(model.memorySearchError(), std::nullopt);
    EXPECT_EQ(ids(model), (QStringList {"memory-1"}));
    EXPECT_EQ(errors.count(), 2);
}
