// Knowledge graph timings: building the all-projects graph of a generated memory of about
// 20,000 nodes and writing it as the graph page's JSON. See README.md beside this file.
#include "KelvoCore/KelvoStore.h"
#include "KnowledgeGraph/KnowledgeGraphBuilder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Fills one store with generated projects and times turning it into a graph and then into JSON,
// once for all projects and once for a single one. filledMemory does the filling through
// fillProject on first use, and both benchmarks share the result and only read it. The sizes here
// give 20 × 750 = 15,000 memories and 20 × 100 = 2,000 sessions. Fixed seeds keep the random
// sequence the same from run to run.
constexpr int projectCount = 20;
constexpr int memoriesPerProject = 750;
constexpr int sessionsPerProject = 100;
constexpr int filesPerProject = 150;
constexpr int agentCount = 10;
constexpr int extraLinks = 15'000;

// The database file lies in `folder`, which is declared first so that it is there before the store
// and is destroyed after it.
struct Memory
{
    QTemporaryDir folder;
    std::unique_ptr<KelvoStore> store;
};

NodeKind kindFor(std::mt19937 &random)
{
    // A quarter features and decisions, the rest spread over the other kinds.
    static const NodeKind others[] = {NodeKind::Architecture, NodeKind::Module, NodeKind::Issue,
                                      NodeKind::Task, NodeKind::Note, NodeKind::File};
    std::uniform_int_distribution<int> pick(0, 99);
    const int roll = pick(random);
    if (roll < 13)
        return NodeKind::Feature;
    if (roll < 25)
        return NodeKind::Decision;
    // Rolls 25 to 99 land here, so 25 gives 25 % 6 = 1, a Module. Module, Issue and Task each get
    // 13 of these 75 rolls, the other three 12.
    return others[roll % 6];
}

void fillProject(KelvoStore &store, int index, std::mt19937 &random)
{
    const QString projectId =
        store.setupProject(QStringLiteral("Project %1").arg(index), std::nullopt, {}).project.id;
    std::uniform_int_distribution<int> agent(0, agentCount - 1);
    std::uniform_int_distribution<int> file(0, filesPerProject - 1);
    QStringList memoryIds;
    // The ids are kept because the links at the end join memories of this project only. The grades
    // simply take turns, by m % 4.
    for (int m = 0; m < memoriesPerProject; ++m) {
        memoryIds.append(store.remember(std::nullopt, projectId, kindFor(random),
                                        QStringLiteral("Memory %1 of project %2").arg(m).arg(index),
                                        QStringLiteral("Body"), allCases<Reliability>()[size_t(m % 4)],
                                        std::nullopt, QStringLiteral("agent-%1").arg(agent(random)))
                             .id);
    }
    for (int s = 0; s < sessionsPerProject; ++s) {
        QStringList files;
        // Files are drawn independently, so sessions share files and one session may name the same
        // file twice.
        for (int f = 0; f < 3; ++f)
            files.append(QStringLiteral("src/file%1.cpp").arg(file(random)));
        store.logSession(projectId, QStringLiteral("agent-%1").arg(agent(random)), std::nullopt,
                         QStringLiteral("Session %1").arg(s), files, {}, std::nullopt);
    }
    std::uniform_int_distribution<int> pick(0, memoriesPerProject - 1);
    // 15,000 / 20 = 750 links for each project. `pick` must stay within the number of ids
    // collected above, as at() does not allow an index beyond the list.
    for (int l = 0; l < extraLinks / projectCount; ++l)
        store.addEdge(memoryIds.at(pick(random)), memoryIds.at(pick(random)), QStringLiteral("relates"));
}

// Generated once per run.
Memory &filledMemory()
{
    static Memory *instance = [] {
        auto *memory = new Memory;
        memory->store = std::make_unique<KelvoStore>(memory->folder.filePath(QStringLiteral("bench.sqlite")));
        std::mt19937 random(7);
        memory->store->transaction([&] {
            for (int p = 0; p < projectCount; ++p)
                fillProject(*memory->store, p, random);
        });
        return memory;
    }();
    return *instance;
}

void BM_BuildAndWriteGraph(benchmark::State &state)
{
    // The store is filled before the loop, so that time is not counted.
    KelvoStore &store = *filledMemory().store;
    // Declared outside the loop so that the counters can describe the last graph built.
    GraphPayload payload;
    qsizetype bytes = 0;
    for (auto _ : state) {
        payload = KnowledgeGraphBuilder::build(store, std::nullopt);
        bytes = payload.toJson().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["nodes"] = double(payload.nodes.size());
    state.counters["links"] = double(payload.links.size());
    state.counters["json_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_BuildAndWriteGraph)->Unit(benchmark::kMillisecond);

void BM_BuildOneProject(benchmark::State &state)
{
    KelvoStore &store = *filledMemory().store;
    // Which project comes first hardly matters: all get the same number of memories, sessions and
    // links.
    const QString projectId = store.projects(Archived::included).first().id;
    for (auto _ : state)
        benchmark::DoNotOptimize(KnowledgeGraphBuilder::build(store, projectId).toJson());
}
BENCHMARK(BM_BuildOneProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
