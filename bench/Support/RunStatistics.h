#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Five repetitions, reported as their mean, median, spread, fastest and slowest: the figures
// the benchmarks' READMEs quote. Counters are aggregated the same way.
inline benchmark::internal::Benchmark *repeatedWithExtremes(benchmark::internal::Benchmark *benchmark)
{
    return benchmark->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}
