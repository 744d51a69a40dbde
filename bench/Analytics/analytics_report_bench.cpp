// One rebuild of the Analytics page's report: the timeline of 5,000 Claude Code sessions and
// 1,000 memory sessions, then a 90-day report over 20,000 buckets, 5,000 activity rows and
// 1,000 saved prompts. It runs on the main thread.
#include "Activity/ActivityTimeline.h"
#include "Analytics/AnalyticsReport.h"
#include "Prompts/PromptResult.h"
#include "../Activity/ActivityBenchData.h"

#include <benchmark/benchmark.h>

namespace {
// Rows run backwards from the fixed present, one every 30 minutes. With 5,000 rows they reach
// about 104 days back, past the 90 days the report is asked for.
QList<KelvoActivity> contexts(int count)
{
    QList<KelvoActivity> rows;
    for (int i = 0; i < count; ++i) {
        KelvoActivity row;
        row.id = i;
        row.kind = QStringLiteral("context_served");
        row.message = QStringLiteral("Context sent to claude-code (~%1 tokens, estimate)").arg(1000 + i);
        row.createdAt = ActivityBenchData::now().addSecs(-qint64(i) * 60 * 30);
        rows.append(row);
    }
    return rows;
}

// Prompts are two hours apart, so 1,000 of them reach about 83 days back and stay inside the
// 90-day report.
QList<SavedPrompt> prompts(int count)
{
    PromptResult result;
    result.prompt = QStringLiteral("# Task");
    result.steps = {QStringLiteral("Read the code"), QStringLiteral("Write the change")};
    result.tokens = {10, 400, 900, 5000, 3};
    // Encoded once, outside the loop, as the prompts differ only in id, date and whether they
    // carry this result.
    const QString stored = QString::fromUtf8(result.encode());
    QList<SavedPrompt> list;
    for (int i = 0; i < count; ++i) {
        SavedPrompt prompt;
        prompt.id = QStringLiteral("prompt-%1").arg(i);
        // Every tenth prompt, starting with the first, holds an empty JSON object instead: 100 of
        // 1,000.
        prompt.result = i % 10 ? stored : QStringLiteral("{}");
        prompt.createdAt = ActivityBenchData::now().addSecs(-qint64(i) * 3600 * 2);
        list.append(prompt);
    }
    return list;
}
} // namespace

// All input is generated before the loop, so only the timeline build and the report build are
// timed. The timeline is rebuilt in each iteration on purpose, because it is part of the rebuild
// being measured.
static void BM_RebuildReport(benchmark::State &state)
{
    const QList<KelvoProject> projects = ActivityBenchData::projects(200);
    const QList<CodeSession> sessions = ActivityBenchData::codeSessions(5000, 200);
    const QList<KelvoSession> memory = ActivityBenchData::memorySessions(1000, 200);
    const QList<SourcedBucket> buckets = ActivityBenchData::buckets(20000, 200);
    const QList<KelvoActivity> activity = contexts(5000);
    const QList<SavedPrompt> saved = prompts(1000);
    const QMap<Reliability, qint64> reliability{{Reliability::Verified, 700}, {Reliability::Inferred, 300}};
    const QTimeZone zone = QTimeZone::utc();
    qint64 tokens = 0;
    for (auto _ : state) {
        const AnalyticsReport report =
            AnalyticsReport::build(buckets, ActivityTimeline::build(sessions, memory, projects), projects, activity,
                                   saved, reliability, 90, ActivityBenchData::now(), zone);
        tokens = report.totals.input;
        // Keeps the compiler from dropping the work whose result is otherwise read only after the
        // loop.
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["input"] = double(tokens);
}
BENCHMARK(BM_RebuildReport)->Unit(benchmark::kMillisecond);



// Times the timeline alone, with the same sizes as BM_RebuildReport; the difference between the
// two figures is roughly the report's own share. Keep the sizes equal in both.
static void BM_TimelineOfTheReport(benchmark::State &state)
{
    const QList<KelvoProject> projects = ActivityBenchData::projects(200);
    const QList<CodeSession> sessions = ActivityBenchData::codeSessions(5000, 200);
    const QList<KelvoSession> memory = ActivityBenchData::memorySessions(1000, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(ActivityTimeline::build(sessions, memory, projects).size());
}
BENCHMARK(BM_TimelineOfTheReport)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
