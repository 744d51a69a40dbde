#pragma once

#include "KelvoCore/KelvoStore.h"

#include <optional>

// How far a project's tasks are done, from its statistics.
class TaskProgress
{
public:
    TaskProgress() = delete;

    // Done tasks over all tasks, 0...1; none without tasks.
    static std::optional<double> fraction(const KelvoStore::ProjectStats &stats);
    // The same as a whole percentage, halves rounded away from zero (1 of 8 → 13); none
    // without tasks.
    static std::optional<qint64> percent(const KelvoStore::ProjectStats &stats);
};
