/*
 * Runs a program's benchmarks and prints how their throughputs compare. runWithRatios gives the
 * library a reporter that copies items_per_second values into a shared map while results come in,
 * and printRatios looks up each pair there after the run. The map is guarded by g_mutex, and a
 * name recorded twice keeps its later rate.
 */
#include "bench/bench_support.h"

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace orvex::bench {
namespace {

std::mutex g_mutex;
std::map<std::string, double> g_rates;

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("items_per_second");
      // Skips aggregates such as mean and median, and runs that set no item count.
      if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
        recordRate(run.benchmark_name(), it->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

long peakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, so no conversion is needed.
  return usage.ru_maxrss;
}

void recordRate(const std::string& name, double itemsPerSecond) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rates[name] = itemsPerSecond;
}

double recordedRate(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_rates.find(name);
  return it == g_rates.end() ? 0.0 : it->second;
}

void printRatios(const std::initializer_list<std::pair<std::string, std::string>>& pairs) {
  // Held for the whole loop, which is why the map is read directly: recordedRate would lock the
  // same non-recursive mutex again.
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [ours, reference] : pairs) {
    auto a = g_rates.find(ours), b = g_rates.find(reference);
    // A benchmark filtered out on the command line has no entry, and a zero reference rate cannot
    // be divided by. For rates of 2,000,000 and 500,000 the ratio printed is 4.
    if (a == g_rates.end() || b == g_rates.end() || b->second <= 0) {
      std::printf("speed ratio %s / %s: not measured\n", ours.c_str(), reference.c_str());
      continue;
    }
    // Items per second of ours over the reference's: above 1 is faster.
    std::printf("speed ratio %s / %s: %.3g\n", ours.c_str(), reference.c_str(), a->second / b->second);
  }
  std::printf("peak memory: %ld KiB\n", peakMemoryKiB());
}

int runWithRatios(int argc, char** argv,
                  const std::initializer_list<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace orvex::bench
