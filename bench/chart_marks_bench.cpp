// The buy/sell points over a long day series: calcIt plus paintIt of
// 5,000 day bars carrying 2,000 fills, beside a plain loop computing the
// bar-time keys of the same bars (the least a calculation has to do).

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "quote/chartmarks/bs_point.h"
#include "quote/chartmarks/trade_chart_global.h"
#include "testing/recording_chart_axis.h"
#include "testing/recording_chart_painter.h"

namespace {

constexpr int kBars = 5000;
constexpr int kFills = 2000;

struct Rig {
  orvex::testing::RecordingChartAxis axis;
  std::unique_ptr<BSPoint> points;
  std::vector<Orvex::AnalyData> bars;
  Orvex::tagCodeWithMultiNames stock;

  Rig() {
    std::memset(static_cast<void*>(&stock), 0, sizeof stock);
    stock.setcode = 1;
    std::strcpy(stock.code, "600036");
    stock.nkey = 1;
    QDate day(2004, 1, 2);
    bars.resize(kBars);
    for (int i = 0; i < kBars; ++i, day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1)) {
      bars[size_t(i)].time = uint32_t(day.year() * 10000 + day.month() * 100 + day.day());
      bars[size_t(i)].high = 10 + i % 7;
    }
    points = std::make_unique<BSPoint>(axis, QJsonObject{{"type", 1}});
    points->calcIt(stock, bars.data(), kBars, Orvex::PERIOD_DAY, 1, 0);
    // Fills on every other bar of the last 4,000, both sides on some days.
    QJsonArray data;
    for (int k = 0; k < kFills; ++k) {
      const Orvex::AnalyData& bar = bars[size_t(kBars - 1 - (k * 2) % 4000)];
      data.append(QJsonObject{{"bizdate", QString::number(bar.time)},
                              {"matchtime", QString::number(9300000 + k % 50 * 100)},
                              {"matchprice", "10.5"},
                              {"matchqty", "100"},
                              {"bsflag", k % 3 ? "0B" : "0S"}});
    }
    points->handleTradeNotify("TradeQuery",
                              QJsonDocument(QJsonObject{{"cmd", "HistoryTrade"}, {"stkcode", "600036"}, {"data", data}})
                                  .toJson(QJsonDocument::Compact));
  }
};

Rig* rig = nullptr;

void BM_CalcAndPaint(benchmark::State& state) {
  orvex::testing::RecordingChartPainter painter;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig->points->calcIt(rig->stock, rig->bars.data(), kBars, Orvex::PERIOD_DAY, 1, 0));
    benchmark::DoNotOptimize(rig->points->paintIt(painter));
    painter.calls.clear();
    painter.icons.clear();
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_CalcAndPaint)->Unit(benchmark::kMicrosecond);

void BM_BarTimeKeys(benchmark::State& state) {
  std::vector<long long> keys(kBars);
  for (auto _ : state) {
    for (int i = 0; i < kBars; ++i) keys[size_t(i)] = TradeChart::barTimeKey(Orvex::PERIOD_DAY, rig->bars[size_t(i)].time);
    benchmark::DoNotOptimize(keys.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_BarTimeKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
  QCoreApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result = orvex::bench::runWithRatios(argc, argv, {{"BM_CalcAndPaint", "BM_BarTimeKeys"}});
  rig = nullptr;
  return result;
}
