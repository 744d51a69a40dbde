// Context builder timings: the context of one project holding 10,000 memories, for the
// budgets 4,000 and 32,000 tokens. See README.md beside this file.
#include "KelvoCore/KelvoContext.h"
#include "KelvoCore/KelvoStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int memoryCount = 10'000;

struct Project
{
    QTemporaryDir folder;
    std::unique_ptr<KelvoStore> store;
    KelvoProject project;
};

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

// One project with memories of every kind, grade and task state; generated once per run.
Project &filledProject()
{
    static Project *instance = [] {
        auto *p = new Project;
        p->store = std::make_unique<KelvoStore>(p->folder.filePath(QStringLiteral("bench.sqlite")));
        p->project = p->store->setupProject(QStringLiteral("Bench"), QStringLiteral("/src/bench"),
                                            QStringLiteral("A project for timing the context."))
                         .project;
        std::mt19937 random(5);
        std::uniform_int_distribution<int> kind(0, 7);
        std::uniform_int_distribution<int> grade(0, 3);
        std::uniform_int_distribution<int> status(0, 2);
        std::uniform_int_distribution<int> bodyWords(0, 60);
        p->store->transaction([&] {
            for (int i = 0; i < memoryCount; ++i) {
                p->store->remember(std::nullopt, p->project.id, allCases<NodeKind>()[size_t(kind(random))],
                                   sentence(random, 5), sentence(random, bodyWords(random)),
                                   allCases<Reliability>()[size_t(grade(random))],
                                   allCases<TaskStatus>()[size_t(status(random))], QStringLiteral("bench"));
            }
        });
        return p;
    }();
    return *instance;
}

void BM_BuildContext(benchmark::State &state)
{
    Project &p = filledProject();
    KelvoContext::Result result;
    for (auto _ : state) {
        result = KelvoContext::build(*p.store, p.project, std::nullopt, state.range(0));
        benchmark::DoNotOptimize(result);
    }
    state.counters["included"] = double(result.includedNodes);
    state.counters["omitted"] = double(result.omittedNodes);
    state.counters["tokens"] = double(result.estimatedTokens);
}
BENCHMARK(BM_BuildContext)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
