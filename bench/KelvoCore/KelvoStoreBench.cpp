// Memory store timings: full-text search over 100,000 generated memories, beside the same
// search in the sqlite3 program, and writing 10,000 memories one remember() at a time. See
// README.md beside this file.
#include "KelvoCore/KelvoStore.h"
#include "Support/RunStatistics.h"
#include "Support/SqliteShell.h"

#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int memoryCount = 100'000;
constexpr int projectCount = 50;

// A fixed vocabulary of made-up words of three syllables (so that no word is the prefix
// of another), used with a skewed frequency so that a few words are common and most are
// rare, as in real notes.
class Words
{
public:
    Words()
    {
        const char *syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "pe", "da",
                                   "gu", "re", "xo", "bi", "fa", "zu", "qe", "wi", "ho", "ja"};
        std::mt19937 random(7);
        std::uniform_int_distribution<int> syllable(0, 19);
        QSet<QString> seen;
        while (m_words.size() < 5000) {
            QString word;
            for (int i = 0; i < 3; ++i)
                word += QLatin1String(syllables[syllable(random)]);
            if (!seen.contains(word)) {
                seen.insert(word);
                m_words.append(word);
            }
        }
    }

    // Rank 0 is the most frequent word.
    const QString &at(int rank) const { return m_words.at(rank); }

    QString text(std::mt19937 &random, int count) const
    {
        // Roughly Zipf: the rank is the square of a uniform value.
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        QStringList words;
        for (int i = 0; i < count; ++i) {
            const double u = uniform(random);
            words.append(m_words.at(int(u * u * double(m_words.size() - 1))));
        }
        return words.join(QLatin1Char(' '));
    }

private:
    QStringList m_words;
};

const Words &words()
{
    static const Words instance;
    return instance;
}

struct Memory
{
    QTemporaryDir folder;
    std::unique_ptr<KelvoStore> store;
    std::vector<QString> projects;
};

// The 100,000 memories, generated once per run.
Memory &filledStore()
{
    static Memory *memory = [] {
        auto *m = new Memory;
        m->store = std::make_unique<KelvoStore>(m->folder.filePath(QStringLiteral("bench.sqlite")));
        std::mt19937 random(11);
        std::uniform_int_distribution<int> titleLength(3, 8);
        std::uniform_int_distribution<int> bodyLength(15, 60);
        std::uniform_int_distribution<int> kind(0, 7);
        m->store->transaction([&] {
            for (int p = 0; p < projectCount; ++p) {
                m->projects.push_back(m->store->setupProject(QStringLiteral("Project %1").arg(p),
                                                             std::nullopt, {})
                                          .project.id);
            }
            for (int i = 0; i < memoryCount; ++i) {
                const std::optional<QString> project =
                    i % 10 == 0 ? std::nullopt : std::optional(m->projects[size_t(i % projectCount)]);
                m->store->remember(std::nullopt, project, allCases<NodeKind>()[size_t(kind(random))],
                                   words().text(random, titleLength(random)),
                                   words().text(random, bodyLength(random)), Reliability::Inferred,
                                   std::nullopt, QStringLiteral("bench"));
            }
        });
        return m;
    }();
    return *memory;
}

void reportPercentiles(benchmark::State &state, std::vector<double> millis)
{
    if (millis.empty())
        return;
    std::sort(millis.begin(), millis.end());
    const auto percentile = [&](double p) { return millis[size_t(p * double(millis.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p95_ms"] = percentile(0.95);
    state.counters["max_ms"] = millis.back();
}

// The floors of a search: the statement the store runs, in the sqlite3 program with its
// values written in; and the search table alone ranking every match, which no statement
// over this schema avoids (bm25 needs each match's column sizes).
void reportFloors(benchmark::State &state, const Memory &memory, const QStringList &tokens,
                  const std::optional<QString> &project)
{
    QStringList phrases;
    for (const QString &token : tokens)
        phrases.append(QLatin1Char('"') + token + QStringLiteral("\"*"));
    const QByteArray match = SqliteShell::quoted(phrases.join(QLatin1Char(' ')));
    QByteArray search = "SELECT n.* FROM nodes_fts f JOIN nodes n ON n.id = f.node_id WHERE nodes_fts MATCH " + match
                        + " AND f.rank MATCH 'bm25()' AND n.archived = 0";
    if (project)
        search += " AND n.project_id = " + SqliteShell::quoted(*project);
    search += " ORDER BY f.rank LIMIT 20";
    const SqliteShell shell(memory.store->path());
    state.counters["shell_p50_ms"] = shell.medianMillis(search).value_or(-1);
    state.counters["ranking_p50_ms"] =
        shell.medianMillis("SELECT rowid, rank FROM nodes_fts WHERE nodes_fts MATCH " + match + " ORDER BY rank LIMIT 20")
            .value_or(-1);
}

// `tokens` are the distinct words of `query` as the store searches them.
void searchBenchmark(benchmark::State &state, const QString &query, const QStringList &tokens, bool inProject)
{
    Memory &memory = filledStore();
    const std::optional<QString> project = inProject ? std::optional(memory.projects[3]) : std::nullopt;
    // How many memories match at all: every one of them is ranked before the best are kept.
    state.counters["matches"] = double(memory.store->search(query, project, -1).size());
    std::vector<double> millis;
    qsizetype found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QList<KelvoNode> hits = memory.store->search(query, project, 20);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        found = hits.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(found);
    reportPercentiles(state, std::move(millis));
    reportFloors(state, memory, tokens, project);
}

void BM_SearchTwoWords(benchmark::State &state)
{
    searchBenchmark(state, words().at(40) + QLatin1Char(' ') + words().at(300), {words().at(40), words().at(300)},
                    state.range(0) != 0);
}
BENCHMARK(BM_SearchTwoWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply([](auto *b) { repeatedWithExtremes(b); });

void BM_SearchOneWordPrefix(benchmark::State &state)
{
    // The first two syllables of a fairly common word: a prefix shared by a dozen words.
    searchBenchmark(state, words().at(60).left(4), {words().at(60).left(4)}, state.range(0) != 0);
}
BENCHMARK(BM_SearchOneWordPrefix)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply([](auto *b) { repeatedWithExtremes(b); });

void BM_SearchRepeatedToken(benchmark::State &state)
{
    // A pasted wall of one letter that starts many words: a query only a careless or hostile
    // client sends.
    searchBenchmark(state, QStringList(5000, words().at(0).left(1)).join(QLatin1Char(' ')), {words().at(0).left(1)},
                    state.range(0) != 0);
}
BENCHMARK(BM_SearchRepeatedToken)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply([](auto *b) { repeatedWithExtremes(b); });

void BM_Remember10000(benchmark::State &state)
{
    constexpr int count = 10'000;
    std::vector<double> millis;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        KelvoStore store(folder.filePath(QStringLiteral("remember.sqlite")));
        const QString project = store.setupProject(QStringLiteral("Bench"), std::nullopt, {}).project.id;
        std::mt19937 random(3);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            store.remember(std::nullopt, project, NodeKind::Note, words().text(random, 6),
                           words().text(random, 40), Reliability::Verified, std::nullopt,
                           QStringLiteral("bench"));
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["remembered"] = count;
    reportPercentiles(state, std::move(millis));
}
BENCHMARK(BM_Remember10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
