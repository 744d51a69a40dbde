/*
 * Fills a new store with random memories for one project, all draws coming from one generator
 * started with the caller's seed. The project is set up first because each memory is stored under
 * its id.
 */
#include "Support/GeneratedProject.h"

std::unique_ptr<GeneratedProject> GeneratedProject::make(const QString &summary, int memoryCount, unsigned seed,
                                                         const Sentence &sentence)
{
    auto p = std::make_unique<GeneratedProject>();
    p->store = std::make_unique<KelvoStore>(p->folder.filePath(QStringLiteral("bench.sqlite")));
    p->project = p->store->setupProject(QStringLiteral("Bench"), QStringLiteral("/src/bench"), summary).project;
    std::mt19937 random(seed);
    // Both bounds are inclusive and the draws index allCases directly, so NodeKind needs at least
    // eight cases, Reliability four and TaskStatus three.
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
}
