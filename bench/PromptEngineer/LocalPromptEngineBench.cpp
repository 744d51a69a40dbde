// The local prompt engine on one project of 10,000 memories with a request of 12 keywords.
// See README.md beside this file.
#include "Support/GeneratedProject.h"
#include "Prompts/LocalPromptEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int memoryCount = 10'000;
constexpr int vocabularySize = 3'000;

// Word n of a project's vocabulary: "w" and its number in base 26 letters ("wb", "wbc"...).
QString word(int n)
{
    QString text = QStringLiteral("w");
    do {
        text.append(QLatin1Char(char('a' + n % 26)));
        n /= 26;
    } while (n > 0);
    return text;
}

// Words drawn as in natural text: a few are very common, most are rare (Zipf's law).
QString sentence(std::mt19937 &random, int words)
{
    static const std::vector<double> weights = [] {
        std::vector<double> list;
        for (int rank = 1; rank <= vocabularySize; ++rank)
            list.push_back(1.0 / rank);
        return list;
    }();
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    QStringList list;
    for (int i = 0; i < words; ++i)
        list.append(word(pick(random)));
    return list.join(QLatin1Char(' '));
}

// Twelve words of the request, from common to rare.
QString requestText()
{
    QStringList words;
    for (const int rank : {30, 45, 60, 90, 120, 200, 300, 450, 700, 1000, 1500, 2500})
        words.append(word(rank));
    return words.join(QLatin1Char(' '));
}

// Memories of every kind, grade and task state, and a session that touched some files;
// generated once per run.
GeneratedProject &filledProject()
{
    static GeneratedProject *instance = [] {
        GeneratedProject *p = GeneratedProject::make(QStringLiteral("A project for timing the prompt engine."),
                                                     memoryCount, 7, sentence)
                                  .release();
        p->store->logSession(p->project.id, QStringLiteral("bench"), std::nullopt, QStringLiteral("work"),
                             {QStringLiteral("src/") + word(40) + QStringLiteral(".cpp"), QStringLiteral("src/other.cpp")}, {},
                             std::nullopt);
        return p;
    }();
    return *instance;
}

void BM_LocalPrompt(benchmark::State &state)
{
    GeneratedProject &p = filledProject();
    const PromptRequest request {
        .text = requestText(),
        .mode = PromptMode::development,
        .target = PromptTarget::claudeCode,
        .projectId = p.project.id,
        .mcpAvailable = true,
    };
    PromptResult result;
    for (auto _ : state) {
        result = LocalPromptEngine::generate(request, p.store.get());
        benchmark::DoNotOptimize(result);
    }
    state.counters["keywords"] = double(LocalPromptEngine::keywords(request.text).size());
    state.counters["context"] = double(result.contextUsed.size());
    state.counters["prompt_tokens"] = double(result.tokens.optimized);
}
BENCHMARK(BM_LocalPrompt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
