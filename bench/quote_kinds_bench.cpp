// Security kinds: GetStockType over a code list of both exchanges, as the
// code-list cache classifies every code, beside the stock key of the same
// codes (the other per-code computation of that pass) as the reference.
#include "bench/bench_support.h"
#include "quote/comm/stock_code.h"
#include "quote/services/stock_type.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Code {
  short market;
  std::string text;
};

// Codes spread over the prefixes a real list holds: shares, funds, bonds,
// indices, repos and blocks.
const std::vector<Code>& codes() {
  static const std::vector<Code> list = [] {
    std::vector<Code> out;
    const char* shenzhen[] = {"000", "002", "300", "399", "159", "123", "128", "131", "200", "16"};
    const char* shanghai[] = {"600", "601", "688", "000", "510", "511", "110", "113", "204", "880"};
    char text[8];
    for (int i = 0; i < 1200; ++i) {
      for (const char* p : shenzhen) {
        const int digits = int(6 - std::char_traits<char>::length(p));
        std::snprintf(text, sizeof text, "%s%0*d", p, digits, i % 1000);
        out.push_back({0, text});
      }
      for (const char* p : shanghai) {
        std::snprintf(text, sizeof text, "%s%03d", p, i % 1000);
        out.push_back({1, text});
      }
    }
    return out;
  }();
  return list;
}

void kinds(benchmark::State& state) {
  const auto& list = codes();
  for (auto _ : state) {
    for (const Code& c : list)
      benchmark::DoNotOptimize(Orvex::GetStockType(c.market, c.text.c_str()));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size()));
}
BENCHMARK(kinds);

void keys(benchmark::State& state) {
  const auto& list = codes();
  for (auto _ : state) {
    for (const Code& c : list)
      benchmark::DoNotOptimize(Orvex::GetNKey(c.market, c.text.c_str()));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size()));
}
BENCHMARK(keys);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv, {{"kinds", "keys"}});
}
