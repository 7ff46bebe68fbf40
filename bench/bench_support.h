#pragma once
// Shared bits of the benchmark programs.

#include <benchmark/benchmark.h>

#include <string>

namespace orvex::bench {

// Peak resident memory of the process so far, in KiB.
long peakMemoryKiB();

// Records one rate so that ratios can be printed at the end of the run.
void recordRate(const std::string& name, double itemsPerSecond);

// Items per second recorded for name so far; 0 when it did not run.
double recordedRate(const std::string& name);

// Prints "speed ratio <name> / <reference>: r" for each pair (items per
// second of name over reference's; above 1 is faster), and peak memory.
// Call after benchmark::RunSpecifiedBenchmarks().
void printRatios(const std::initializer_list<std::pair<std::string, std::string>>& pairs);

// Runs the benchmarks with a reporter that records every items_per_second
// under the benchmark's name, then prints the given ratios.
int runWithRatios(int argc, char** argv,
                  const std::initializer_list<std::pair<std::string, std::string>>& pairs);

}  // namespace orvex::bench
