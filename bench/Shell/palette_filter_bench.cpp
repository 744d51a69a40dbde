// One keystroke in the command palette: the commands of 200 projects (open and copy), a few
// accounts, the pages and the settings sections ranked again for a query one letter longer.
// The memory search is the store's own and is timed by its benchmark.
#include "Shell/Model/PaletteModel.h"

#include <benchmark/benchmark.h>

namespace {

QList<PaletteCommand> commands()
{
    QList<PaletteCommand> list;
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("Project %1 of the routing service").arg(i);
        list.append({QStringLiteral("project-%1").arg(i), QStringLiteral("Open ") + name, std::nullopt,
                     QStringLiteral("folder"), QStringLiteral("Projects"),
                     {QStringLiteral("project"), QStringLiteral("project-%1").arg(i)}, {}});
        list.append({QStringLiteral("copy-%1").arg(i), QStringLiteral("Copy context of ") + name,
                     QStringLiteral("Markdown for AIs without MCP"), QStringLiteral("doc.on.doc"),
                     QStringLiteral("Projects"), {QStringLiteral("clipboard")}, {}});
    }
    for (int i = 0; i < 60; ++i) {
        list.append({QStringLiteral("go-%1").arg(i), QStringLiteral("Go to page %1").arg(i), std::nullopt,
                     QStringLiteral("square"), QStringLiteral("Navigation"), {}, {}});
    }
    return list;
}

void BM_OneKeystroke(benchmark::State &state)
{
    // No memory search: the ranking alone is measured.
    PaletteModel model(PaletteModel::MemorySearch {});
    model.setCommands(commands());
    const QString typed = QStringLiteral("routing serv");
    qsizetype length = 1;
    for (auto _ : state) {
        model.setQuery(typed.left(length));
        benchmark::DoNotOptimize(model.rowCount());
        length = length % typed.size() + 1;
    }
}
BENCHMARK(BM_OneKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
