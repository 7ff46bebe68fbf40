// The stock panel's upkeep of the time-share series: maintainMinuteData
// over 10,000 snapshots of one trading day (9:30-11:30, 13:00-15:00), the
// series growing from its first minute to all 241, beside a plain loop
// summing 241 doubles per snapshot (the amounts every call adds up).
// The chip distribution's MainCalc over 5,000 bars with the cursor on the
// last, beside a plain loop multiplying 1000 doubles 5,000 times (the decay
// every bar applies to the buckets).
#include "bench/bench_support.h"

#include <QApplication>
#include <QVector>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/chip/ptcm_panel.h"
#include "quote/panels/stock/stock_panel.h"
#include "quote/services/context/orvex_context.h"

namespace {

constexpr int kSnapshots = 10000;
constexpr int kBars = 241;
constexpr qint64 kToday = 20261216;

class BenchPanel : public Orvex::CStockPanel {
 public:
  using CStockPanel::CStockPanel;
  bool create() override { return true; }
  void paintEvent(QPainter&) override {}
};

// A context whose communicator knows Shanghai's trading hours and the
// server date, with a panel showing one of its stocks.
struct Day {
  Day() {
    Orvex::HostMoreInfo info{};
    info.market = 1;
    info.da_year = 2026;
    info.da_mon = 12;
    info.da_day = 16;
    info.ti_hour = 10;
    const int16_t sections[8] = {570, 690, 780, 900, 0, 0, 0, 0};
    std::memcpy(info.sections, sections, sizeof sections);
    info.infdate = int32_t(kToday);
    Orvex::CQuoteComm& comm = context.communication();
    comm.updateMarkets(&info, 1, {1});
    comm.setServerClock(info);

    Orvex::tagCodeWithMultiNames stock{};
    stock.setcode = 1;
    std::strcpy(stock.code, "600000");
    stock.nkey = Orvex::GetNKey(stock);
    panel = new BenchPanel(&host);
    panel->fillStockData(stock);

    Orvex::MinuteData first{};
    first.date = kToday;
    first.minute = int16_t(comm.GetMinuteByMarket(stock, Orvex::PERIOD_TIMESHARE, 0));
    first.price = first.average = 10;
    start = {first};
    // The first minute of the day in each bar.
    QVector<int> minuteOfBar(kBars, -1);
    for (int m = 9 * 60; m <= 15 * 60; ++m) {
      const int bar = comm.GetMinuteIdxByMarket(stock, Orvex::PERIOD_TIMESHARE, short(m));
      if (bar >= 0 && bar < kBars && minuteOfBar[bar] < 0)
        minuteOfBar[bar] = m;
    }
    for (int i = 0; i < kSnapshots; ++i) {
      const int minute = minuteOfBar[int(qint64(i) * kBars / kSnapshots)];
      Orvex::CurrStockDataEx q{};
      q.nkey = stock.nkey;
      q.status = 20;
      q.quoteTime = kToday * 1000000000LL + (minute / 60) * 10000000LL + (minute % 60) * 100000LL;
      q.preClosePrice = 10;
      q.nowPrice = 10 + (i % 50) * 0.01;
      q.volume = 1000.0 * (i + 1);
      q.amount = q.volume * q.nowPrice;
      snapshots.append(q);
    }
  }

  Orvex::COrvexGlobal context;
  Orvex::COrvexWidget host{context, nullptr, nullptr};
  BenchPanel* panel = nullptr;  // owned by the host
  QVector<Orvex::MinuteData> start;
  QVector<Orvex::CurrStockDataEx> snapshots;
};

Day* day = nullptr;

constexpr int kChipBars = 5000;

// A chip panel whose record names 5,000 day bars of one stock, the cursor
// on the last, the price area 400 pixels high.
struct Chips {
  Chips() {
    bars.resize(kChipBars);
    for (int i = 0; i < kChipBars; ++i) {
      const double close = 10 + 5 * std::sin(i / 150.0) + (i % 7) * 0.05;
      bars[size_t(i)].time = quint32(20000101 + i);
      bars[size_t(i)].open = close - 0.1;
      bars[size_t(i)].close = close;
      bars[size_t(i)].low = close - 0.2 - (i % 5) * 0.03;
      bars[size_t(i)].high = close + 0.2 + (i % 3) * 0.04;
      bars[size_t(i)].volume = 1e6 + (i % 11) * 1e5;
    }
    Orvex::CostDistributionInfo& info = day->context.cbInfo();
    info.stock.setcode = 1;
    std::strcpy(info.stock.code, "600000");
    info.stock.nkey = Orvex::GetNKey(info.stock);
    info.bars = bars.data();
    info.barCount = kChipBars;
    info.bar = kChipBars - 1;
    info.lowY = 420;
    info.highY = 20;
    info.lowest = 5;
    info.highest = 15;
    panel = new Orvex::CPTCMPanel(&host);
    panel->onReflectMsg(4);
  }

  std::vector<Orvex::AnalyData> bars;
  Orvex::COrvexWidget host{day->context, nullptr, nullptr};
  Orvex::CPTCMPanel* panel = nullptr;  // owned by the host
};

Chips* chips = nullptr;

void BM_ChipMainCalc(benchmark::State& state) {
  for (auto _ : state) {
    chips->panel->MainCalc();
    if (!chips->panel->ready() || chips->panel->peak() <= 0)
      state.SkipWithError("no distribution");
    benchmark::DoNotOptimize(chips->panel->distribution().data());
  }
  state.SetItemsProcessed(state.iterations() * kChipBars);
}
BENCHMARK(BM_ChipMainCalc)->Unit(benchmark::kMillisecond);

void BM_PlainMultiply1000(benchmark::State& state) {
  std::vector<double> buckets(Orvex::CPTCMPanel::kBuckets, 1.0);
  for (auto _ : state) {
    for (int bar = 0; bar < kChipBars; ++bar) {
      const double keep = 1 - 1e-6 * (bar % 13);
      for (double& b : buckets)
        b *= keep;
      benchmark::DoNotOptimize(buckets.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kChipBars);
}
BENCHMARK(BM_PlainMultiply1000)->Unit(benchmark::kMillisecond);

void BM_MaintainMinuteData(benchmark::State& state) {
  for (auto _ : state) {
    QVector<Orvex::MinuteData> series = day->start;
    for (const Orvex::CurrStockDataEx& q : day->snapshots)
      day->panel->maintainMinuteData(q, series);
    if (series.size() != kBars)
      state.SkipWithError("the series did not reach the end of the day");
    benchmark::DoNotOptimize(series.data());
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_MaintainMinuteData);

void BM_PlainSum241(benchmark::State& state) {
  QVector<double> amounts(kBars);
  for (int i = 0; i < kBars; ++i)
    amounts[i] = 1000.0 + i;
  for (auto _ : state) {
    for (int s = 0; s < kSnapshots; ++s) {
      double sum = 0;
      for (int i = 0; i < kBars; ++i)
        sum += amounts[i];
      benchmark::DoNotOptimize(sum);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_PlainSum241);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Day>();
  day = setup.get();
  auto chipSetup = std::make_unique<Chips>();
  chips = chipSetup.get();
  const int result = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_MaintainMinuteData", "BM_PlainSum241"}, {"BM_ChipMainCalc", "BM_PlainMultiply1000"}});
  chips = nullptr;
  chipSetup.reset();
  day = nullptr;
  return result;
}
