// Context builder timings: the context of one project holding 10,000 memories, for the
// budgets 4,000 and 32,000 tokens, beside the floor: SQLite alone reading the rows the
// builder reads. See README.md beside this file.
#include "Support/GeneratedProject.h"
#include "Support/RunStatistics.h"
#include "Support/SqliteFloor.h"
#include "KelvoCore/KelvoContext.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int memoryCount = 10'000;

QString sentence(std::mt19937 &random, int words)
{
    static const char *vocabulary[] = {"cart",  "checkout", "login", "cache", "query",  "layout",
                                       "token", "session",  "build", "retry", "schema", "index"};
    std::uniform_int_distribution<int> pick(0, 11);
    QStringList list;
    for (int i = 0; i < words; ++i)
        list.append(QLatin1String(vocabulary[pick(random)]));
    return list.join(QLatin1Char(' '));
}

// Generated once per run.
GeneratedProject &filledProject()
{
    static GeneratedProject *instance =
        GeneratedProject::make(QStringLiteral("A project for timing the context."), memoryCount, 5, sentence).release();
    return *instance;
}

// The rows the builder reads, in its order: the project's shown memories, newest first.
double readingFloorMillis(GeneratedProject &p)
{
    return SqliteFloor(p.store->path())
        .medianMillis("SELECT id, kind, title, body, reliability, task_status, updated_at FROM nodes "
                      "WHERE project_id = ?1 AND archived = 0 AND reliability <> 'outdated' "
                      "AND NOT (kind = 'task' AND task_status IS 'done') ORDER BY updated_at DESC",
                      {p.project.id});
}

void BM_BuildContext(benchmark::State &state)
{
    GeneratedProject &p = filledProject();
    KelvoContext::Result result;
    for (auto _ : state) {
        result = KelvoContext::build(*p.store, p.project, std::nullopt, state.range(0));
        benchmark::DoNotOptimize(result);
    }
    state.counters["floor_ms"] = readingFloorMillis(p);
    state.counters["included"] = double(result.includedNodes);
    state.counters["omitted"] = double(result.omittedNodes);
    state.counters["tokens"] = double(result.estimatedTokens);
}
BENCHMARK(BM_BuildContext)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond)->Apply([](auto *b) { repeatedWithExtremes(b); });

} // namespace

BENCHMARK_MAIN();
