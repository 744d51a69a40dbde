// Dashboard snapshot timing: one load over a generated memory of 100 projects, 20,000
// memories (2,000 in the most recent project) and 50,000 activity rows of which 20,000
// are "context_served". See README.md beside this file.
#include "Dashboards/DashboardSnapshot.h"
#include "KelvoCore/KelvoStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int projectCount = 100;
// The activity total is made of 20,000 rows logged by remember(), 20,000 "context_served" rows and
// 10,000 "prompt_saved" rows. Changing one count shifts the last group, which only fills the gap
// up to activityCount.
constexpr int memoryCount = 20'000;
// Taken out of memoryCount, not added to it: the other 18,000 memories are spread over 99
// projects, 181 or 182 each.
constexpr int recentProjectMemories = 2'000;
constexpr int activityCount = 50'000;
constexpr int contextServedCount = 20'000;

// The folder is declared before the store so that it outlives it: members are destroyed in reverse
// order, and the database lies inside the folder.
struct Memory
{
    QTemporaryDir folder;
    std::unique_ptr<KelvoStore> store;
};

// Generated once per run. remember() logs one activity row per memory; the rest of the
// activity is added to reach the total.
Memory &generatedMemory()
{
    static Memory *instance = [] {
        auto *m = new Memory;
        m->store = std::make_unique<KelvoStore>(m->folder.filePath(QStringLiteral("bench.sqlite")));
        KelvoStore &store = *m->store;
        // A fixed seed, so that runs with the same standard library draw the same values and their
        // timings can be compared.
        std::mt19937 random(11);
        // The draws from grade and status are used as indexes into the enums' case lists, so their
        // upper bounds must stay below the lengths of those lists.
        std::uniform_int_distribution<int> grade(0, 3);
        std::uniform_int_distribution<int> status(0, 2);
        std::uniform_int_distribution<int> tokens(200, 9000);
        // One transaction around all the inserts; with SQLite, a commit for each row would make
        // the generation far slower.
        store.transaction([&] {
            QStringList projects;
            for (int p = 0; p < projectCount; ++p) {
                projects.append(store.setupProject(QStringLiteral("Project %1").arg(p), std::nullopt,
                                                   QStringLiteral("A generated project."))
                                    .project.id);
            }
            // Every tenth number makes a task with a random status, the others make notes without
            // one. The first loop below picks index 1 + i % 99, which runs from 1 to 99 and so
            // leaves project 0 for the second loop.
            const auto remember = [&](const QString &project, int i) {
                const bool task = i % 10 == 0;
                store.remember(std::nullopt, project, task ? NodeKind::Task : NodeKind::Note,
                               QStringLiteral("Memory %1").arg(i), QStringLiteral("What was learned, number %1.").arg(i),
                               allCases<Reliability>()[size_t(grade(random))],
                               task ? std::optional(allCases<TaskStatus>()[size_t(status(random))]) : std::nullopt,
                               QStringLiteral("bench"));
            };
            // The most recent project's memories come last, so it is the most recently active.
            for (int i = 0; i < memoryCount - recentProjectMemories; ++i)
                remember(projects.at(1 + i % (projectCount - 1)), i);
            // Numbers start at 20,000 here, while the first loop stops at 17,999, so no title is
            // used twice.
            for (int i = 0; i < recentProjectMemories; ++i)
                remember(projects.first(), memoryCount + i);
            for (int i = 0; i < contextServedCount; ++i) {
                store.logActivity(projects.at(i % projectCount), std::nullopt, QStringLiteral("context_served"),
                                  QStringLiteral("Context sent to Claude Code (~%1 tokens, estimate)").arg(tokens(random)));
            }
            // Starts at 40,000, the rows already logged, and adds 10,000 more, 100 for each
            // project.
            for (int i = memoryCount + contextServedCount; i < activityCount; ++i)
                store.logActivity(projects.at(i % projectCount), std::nullopt, QStringLiteral("prompt_saved"),
                                  QStringLiteral("Saved a prompt"));
        });
        return m;
    }();
    return *instance;
}

// The memory is fetched before the loop, so generating it is not timed. The snapshot outlives the
// loop because the counters describe the last load.
void BM_LoadSnapshot(benchmark::State &state)
{
    Memory &m = generatedMemory();
    DashboardSnapshot snapshot;
    for (auto _ : state) {
        snapshot = DashboardSnapshot::load(m.store.get());
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["contexts"] = double(snapshot.contextsServed);
    state.counters["graphNodes"] = double(snapshot.graphNodes.size());
    state.counters["projects"] = double(snapshot.projects.size());
}
BENCHMARK(BM_LoadSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
