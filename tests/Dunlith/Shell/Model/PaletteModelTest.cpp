#include "Shell/Model/PaletteModel.h"

#include "Base/KelvoError.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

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

} // namespace

TEST(PaletteModel, SearchesTheMemoriesOncePerChangedQueryAndRanksTheCommandsOnEveryChange)
{
    QStringList searched;
    PaletteModel model([&](const QString &query) {
        searched.append(query);
        return QList<PaletteCommand> {command("memory-1", "Router notes", "Memory")};
    });
    model.setCommands({command("go-a", "Go to Analytics", "Navigation"), command("go-r", "Go to Projects", "Navigation")});
    QSignalSpy resets(&model, &PaletteModel::modelReset);

    model.setQuery(QStringLiteral("ro"));
    model.setQuery(QStringLiteral("ro"));  // the same text: nothing to do
    model.setQuery(QStringLiteral("ro "));  // the same search, ranked again
    model.setQuery(QStringLiteral("rou"));
    EXPECT_EQ(searched, (QStringList {"ro", "rou"}));
    EXPECT_EQ(resets.count(), 3);
    EXPECT_EQ(ids(model), (QStringList {"memory-1"}));
    EXPECT_EQ(model.rowCount(), 1);

    model.setQuery(QString());
    EXPECT_EQ(ids(model), (QStringList {"go-a", "go-r", "memory-1"}));
    EXPECT_TRUE(model.isGroupStart(0));
    EXPECT_FALSE(model.isGroupStart(1));
    EXPECT_TRUE(model.isGroupStart(2));
}

TEST(PaletteModel, AFailedMemorySearchShowsWhyAndLeavesTheCommands)
{
    bool failing = true;
    PaletteModel model([&](const QString &) -> QList<PaletteCommand> {
        if (failing)
            throw KelvoError(QStringLiteral("Memory database error: disk I/O error"));
        return {command("memory-1", "Router notes", "Memory")};
    });
    model.setCommands({command("go-r", "Go to Projects", "Navigation")});
    QSignalSpy errors(&model, &PaletteModel::memorySearchErrorChanged);

    model.setQuery(QStringLiteral("ro"));
    EXPECT_EQ(model.memorySearchError(), QStringLiteral("Memory database error: disk I/O error"));
    EXPECT_EQ(ids(model), (QStringList {"go-r"}));
    EXPECT_EQ(errors.count(), 1);

    failing = false;
    model.setQuery(QStringLiteral("rou"));
    EXPECT_EQ(model.memorySearchError(), std::nullopt);
    EXPECT_EQ(ids(model), (QStringList {"memory-1"}));
    EXPECT_EQ(errors.count(), 2);
}
