// The buy/sell points over a long day series: calcIt plus paintIt of
// 5,000 day bars carrying 2,000 fills, beside a plain loop computing the
// bar-time keys of the same bars (the least a calculation has to do); the
// order marks the same way over a day's 241 minute bars and 2,000 orders.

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
#include "quote/chartmarks/entrust_point.h"
#include "quote/chartmarks/trade_chart_global.h"
#include "testing/recording_chart_axis.h"
#include "testing/recording_chart_painter.h"

namespace {

// 5,000 weekdays from January 2004 on. The fills reach back over the last 4,000 bars, so kBars
// must not drop below that or the bar index turns negative.
constexpr int kBars = 5000;
constexpr int kFills = 2000;

// The setup feeds the object in the order the benchmark relies on: first the stock and its bars,
// then the fills as a trade reply. The axis is declared before the object that is built on it, so
// it outlives it.
struct Rig {
  orvex::testing::RecordingChartAxis axis;
  std::unique_ptr<BSPoint> points;
  std::vector<Orvex::AnalyData> bars;
  Orvex::tagCodeWithMultiNames stock;

  Rig() {
    // Zeroing the whole record leaves every text field an empty string and every number 0 before
    // the few needed fields are set.
    std::memset(static_cast<void*>(&stock), 0, sizeof stock);
    stock.setcode = 1;
    std::strcpy(stock.code, "600036");
    stock.nkey = 1;
    QDate day(2004, 1, 2);
    bars.resize(kBars);
    // A Friday is followed by a step of three days, any other day by one, so weekends are skipped.
    // The first day, 2004-01-02, is itself a Friday, and the second bar is 2004-01-05.
    for (int i = 0; i < kBars; ++i, day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1)) {
      bars[size_t(i)].time = uint32_t(day.year() * 10000 + day.month() * 100 + day.day());
      bars[size_t(i)].high = 10 + i % 7;
    }
    points = std::make_unique<BSPoint>(axis, QJsonObject{{"type", 1}});
    points->calcIt(stock, bars.data(), kBars, Orvex::PERIOD_DAY, 1, 0);
    // Fills on every other bar of the last 4,000, both sides on some days.
    QJsonArray data;
    for (int k = 0; k < kFills; ++k) {
      // Counts back from the newest bar in steps of two: k = 0 gives bar 4999, k = 1 bar 4997 and
      // k = 1999 bar 1001, so each fill falls on a bar of its own.
      const Orvex::AnalyData& bar = bars[size_t(kBars - 1 - (k * 2) % 4000)];
      // The reply carries every value as text. Times run from 9300000 to 9304900, that is 09:30:00
      // to 09:30:49 with two more digits behind the seconds, and every third fill takes the other
      // side.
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

// Set by main before the benchmarks run. They use it without a null check.
Rig* rig = nullptr;

// Has to equal the number of minutes OrderRig lists: 121 from 09:30 to 11:30 with both ends, and
// 120 from 13:01 to 15:00. A larger value would index past the end of that list.
constexpr int kMinutes = 241;
constexpr int kOrders = 2000;

// Today's session: 09:30 to 11:30 and 13:01 to 15:00.
struct OrderRig {
  orvex::testing::RecordingChartAxis axis;
  std::unique_ptr<EntrustPoint> orders;
  std::vector<Orvex::AnalyData> bars;
  Orvex::tagCodeWithMultiNames stock;

  OrderRig() {
    std::memset(static_cast<void*>(&stock), 0, sizeof stock);
    stock.setcode = 1;
    std::strcpy(stock.code, "600036");
    stock.nkey = 1;
    // The date is read once and used for both the bars and the orders, so the two agree even when
    // the setup runs across midnight.
    const QDate today = QDate::currentDate();
    std::vector<int> minutes;
    for (int m = 9 * 60 + 30; m <= 11 * 60 + 30; ++m) minutes.push_back(m);
    for (int m = 13 * 60 + 1; m <= 15 * 60; ++m) minutes.push_back(m);
    bars.resize(minutes.size());
    // Bit-packed as years since 2004, month * 100 + day, then the minute of the day: 16 December
    // at 09:30 puts 1216 into the middle part and 570 into the low one.
    for (size_t i = 0; i < minutes.size(); ++i)
      bars[i].time = Orvex::long_short(((today.year() - 2004) << 27) | ((today.month() * 100 + today.day()) << 16) |
                                       minutes[i]);
    axis.dataType = 1;
    // The orders' prices run from 9.50 to 11.40, so they all lie within the axis's 9 to 12.
    axis.low = 9;
    axis.high = 12;
    axis.area = QRectF(0, 20, 2000, 200);
    orders = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}});
    orders->calcIt(stock, bars.data(), int(bars.size()), Orvex::PERIOD_TIMESHARE, 1, 0);
    static const char* const kStatus[] = {"2", "8", "7", "6"};
    QJsonArray data;
    for (int k = 0; k < kOrders; ++k) {
      // 2,000 orders over 241 minutes put eight on each minute and a ninth on the first 72, so
      // marks pile up on every bar.
      const int m = minutes[size_t(k % kMinutes)];
      // Status repeats every four orders and side every three, so twelve orders in a row cover
      // each status with both sides. The time is hhmmss with two more digits: m = 781 gives 130100
      // and then 13010000. The matched amount fits the matched quantity: 3150 / 300 = 10.5.
      data.append(QJsonObject{{"market", "1"},
                              {"orderstatus", kStatus[k % 4]},
                              {"bsflag2", k % 3 ? "B" : "S"},
                              {"ordersno", QString::number(100000 + k)},
                              {"opertime", QString::number((m / 60 * 10000 + m % 60 * 100) * 100)},
                              {"operdate", today.toString("yyyyMMdd")},
                              {"orderprice", QString::number(9.5 + k % 20 * 0.1, 'f', 2)},
                              {"orderqty", "1000"},
                              {"matchqty", "300"},
                              {"matchamt", "3150.00"},
                              {"cancelqty", "0"}});
    }
    orders->handleTradeNotify("TradeQuery", QJsonDocument(QJsonObject{{"cmd", "EntrustTodayTrade"},
                                                                      {"stkcode", "600036"},
                                                                      {"data", data}})
                                                .toJson(QJsonDocument::Compact));
  }
};

OrderRig* orderRig = nullptr;

void BM_CalcAndPaint(benchmark::State& state) {
  orvex::testing::RecordingChartPainter painter;
  for (auto _ : state) {
    // Calculation and painting are timed together, with the fills already in place from the setup.
    benchmark::DoNotOptimize(rig->points->calcIt(rig->stock, rig->bars.data(), kBars, Orvex::PERIOD_DAY, 1, 0));
    benchmark::DoNotOptimize(rig->points->paintIt(painter));
    // The recording painter keeps what it is given, so without clearing, its lists would grow with
    // every iteration. The clearing falls inside the timed part.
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
    // Together with the clobber this makes the compiler treat the keys as read, so the stores of
    // each pass are kept.
    benchmark::DoNotOptimize(keys.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_BarTimeKeys)->Unit(benchmark::kMicrosecond);

void BM_OrdersCalcAndPaint(benchmark::State& state) {
  orvex::testing::RecordingChartPainter painter;
  // Items are counted in bars, 241 a pass, not in orders; the time per item therefore includes
  // about eight orders.
  const int n = int(orderRig->bars.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        orderRig->orders->calcIt(orderRig->stock, orderRig->bars.data(), n, Orvex::PERIOD_TIMESHARE, 1, 0));
    benchmark::DoNotOptimize(orderRig->orders->paintIt(painter));
    painter.calls.clear();
    painter.barIcons.clear();
    // The axis records calls as well and is emptied for the same reason as the painter.
    orderRig->axis.calls.clear();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OrdersCalcAndPaint)->Unit(benchmark::kMicrosecond);

void BM_MinuteTimeKeys(benchmark::State& state) {
  const int n = int(orderRig->bars.size());
  // Allocated once outside the loop, so the timing covers only the key computation and the stores.
  std::vector<long long> keys(static_cast<size_t>(n), 0);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      keys[size_t(i)] = TradeChart::barTimeKey(Orvex::PERIOD_TIMESHARE, orderRig->bars[size_t(i)].time);
    benchmark::DoNotOptimize(keys.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MinuteTimeKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
  QCoreApplication app(argc, argv);
  // Both setups are built once, after the application object and before any timing. The local
  // owners keep them alive for the whole run.
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  auto orderSetup = std::make_unique<OrderRig>();
  orderRig = orderSetup.get();
  const int result = orvex::bench::runWithRatios(
      argc, argv, {{"BM_CalcAndPaint", "BM_BarTimeKeys"}, {"BM_OrdersCalcAndPaint", "BM_MinuteTimeKeys"}});
  // The globals are cleared before the owners destroy the setups on return, so they are not left
  // pointing at freed objects.
  orderRig = nullptr;
  rig = nullptr;
  return result;
}
