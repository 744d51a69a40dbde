#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <random>

// A memory database in a temporary folder holding one project whose memories are made up,
// for benchmarks that time work on a large project.
struct GeneratedProject
{
    QTemporaryDir folder;
    std::unique_ptr<KelvoStore> store;
    KelvoProject project;

    // `words` words drawn with `random`.
    using Sentence = std::function<QString(std::mt19937 &random, int words)>;

    // A project of `memoryCount` memories of every kind, grade and task state, each with a
    // title of five words and a body of up to 60, written in one transaction. The same
    // seed and sentence give the same memories.
    static std::unique_ptr<GeneratedProject> make(const QString &summary, int memoryCount, unsigned seed,
                                                  const Sentence &sentence);
};
