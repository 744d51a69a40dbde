// Builds and filters the activity timeline as the AI Activity page does on every usage
// refresh and filter change: 5,000 Claude Code sessions, 200 projects, 500 memory sessions.
#include "Activity/ActivityFilter.h"
#include "Activity/ActivityTimeline.h"
#include "ActivityBenchData.h"

#include <benchmark/benchmark.h>

static void BM_BuildAndFilterTimeline(benchmark::State &state)
{
    const QList<KelvoProject> projects = ActivityBenchData::projects(200);
    const QList<CodeSession> sessions = ActivityBenchData::codeSessions(5000, 200);
    const QList<KelvoSession> memory = ActivityBenchData::memorySessions(500, 200);
    ActivityFilter filter;
    filter.status = ActivityFilter::Status::synced;
    qsizetype synced = 0;
    for (auto _ : state) {
        const QList<TimelineItem> items = ActivityTimeline::build(sessions, memory, projects);
        synced = 0;
        for (const TimelineItem &item : items)
            synced += filter.matches(item, ActivityBenchData::now());
        benchmark::DoNotOptimize(synced);
    }
    state.counters["synced"] = double(synced);
}
BENCHMARK(BM_BuildAndFilterTimeline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
