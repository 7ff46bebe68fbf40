#pragma once
// Day bars for the chart benchmarks: a random walk in cents on weekdays
// from 1990 on, the same for every run.

#include <QDate>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "quote/comm/quote_records.h"

namespace orvex::bench {

inline std::vector<Orvex::AnalyData> dayBars(int count) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Orvex::AnalyData> bars;
  double p = 20;
  for (QDate d(1990, 1, 1); int(bars.size()) < count; d = d.addDays(1)) {
    if (d.dayOfWeek() > 5)
      continue;
    Orvex::AnalyData b;
    p = std::max(1.0, std::round((p + (u(rng) - 0.5) * 0.6) * 100) / 100);
    b.time = uint32_t(d.year() * 10000 + d.month() * 100 + d.day());
    b.open = b.close = p;
    b.high = p + 0.2;
    b.low = p - 0.2;
    b.amount = 1e6;
    b.volume = 1e5;
    b.count = 0;
    b.reference = 0;
    b.advancing = b.declining = 0;
    bars.push_back(b);
  }
  return bars;
}

}  // namespace orvex::bench
