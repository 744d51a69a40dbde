/*
 * Computes task progress from the statistics, with a total of zero or less giving nothing instead
 * of a division.
 */
#include "Projects/TaskProgress.h"

#include <cmath>

std::optional<double> TaskProgress::fraction(const KelvoStore::ProjectStats &stats)
{
    if (stats.tasksTotal <= 0)
        return std::nullopt;
    return double(stats.tasksDone) / double(stats.tasksTotal);
}

std::optional<qint64> TaskProgress::percent(const KelvoStore::ProjectStats &stats)
{
    if (stats.tasksTotal <= 0)
        return std::nullopt;
    // 2 of 3 is 66.67 and gives 67.
    return std::llround(double(stats.tasksDone) * 100.0 / double(stats.tasksTotal));
}
