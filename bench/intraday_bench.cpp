// The intraday chart's update per pushed snapshot: the push handler runs
// ProcessUpdate, which builds the current minute (DTWH_currMinute) of a
// stock at minute 240 with eight overlaid stocks, beside a memcpy of the
// nine 1904-byte snapshots such an update reads.
#include "bench/bench_support.h"

#include <QApplication>
#include <QByteArray>

#include <cstring>
#include <memory>
#include <vector>

#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"

namespace {

using namespace Orvex;

constexpr qint64 kToday = 20261216;
constexpr int kOverlays = 8;
constexpr int kMinutes = 240;

class BenchChart : public CPTDynPanel {
 public:
  using CPTDynPanel::CPTDynPanel;
  using CStockPanel::marketClosed_;
};

QByteArray codeOf(int i) { return QByteArray::number(600000 + i); }

CurrStockDataEx snapshotOf(int i, int tick) {
  CurrStockDataEx q{};
  q.nkey = GetNKey(1, codeOf(i).constData());
  q.status = 20;
  q.tickCount = tick;
  q.quoteTime = kToday * 1000000000LL + 15 * 10000000LL;  // 15:00, the day's last minute
  q.preClosePrice = 10;
  q.openPrice = 10.1;
  q.highPrice = 10.5;
  q.lowPrice = 9.8;
  q.nowPrice = 10 + (tick % 50) * 0.01;
  q.volume = 1e6 + tick;
  q.amount = 1e7 + tick;
  return q;
}

QVector<MinuteData> dayOf() {
  QVector<MinuteData> out(kMinutes);
  for (int i = 0; i < kMinutes; ++i) {
    out[i].date = kToday;
    out[i].price = out[i].average = 10 + (i % 30) * 0.01;
    out[i].volume = 1000;
    out[i].amount = 10000;
  }
  return out;
}

// A communicator knowing Shanghai's hours and nine stocks, and a chart of
// the first with the other eight overlaid, a whole day loaded.
struct Rig {
  Rig() {
    HostMoreInfo market{};
    market.market = 1;
    const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
    std::memcpy(market.sections, day, sizeof day);
    market.infdate = int32_t(kToday);
    CQuoteComm& comm = context.communication();
    comm.updateMarkets(&market, 1, {1});
    for (int i = 0; i <= kOverlays; ++i) {
      CQuoteCaches::CodeEntry e = commtest::codeEntry(1, codeOf(i).constData());
      e.record.unit = 100;
      comm.storeCodeEntry(e);
    }
    comm.rebuildLists();
    for (int i = 0; i <= kOverlays; ++i)
      comm.updateSnapshot(snapshotOf(i, 1));
    chart = new BenchChart(&host);
    host.resize(800, 600);
    chart->setRect(0, 0, 800, 600);
    tagCodeWithMultiNames stock{};
    comm.GetStock(GetNKey(1, codeOf(0).constData()), stock);
    chart->fillStockData(stock);
    chart->minutesPerDay = comm.GetMinuteCountByMarket(stock, PERIOD_TIMESHARE);
    chart->InitRegion();
    for (int i = 1; i <= kOverlays; ++i) {
      tagCodeWithMultiNames other{};
      comm.GetStock(GetNKey(1, codeOf(i).constData()), other);
      chart->overlays.append(other);
      chart->overlayMinutes[other.nkey] = dayOf();
    }
    chart->minutes = dayOf();
    chart->loadedMinutes = kMinutes;
    chart->marketClosed_ = false;
    chart->answersExpected = true;
  }

  COrvexGlobal context;
  COrvexWidget host{context, nullptr, nullptr};
  BenchChart* chart = nullptr;  // owned by the host
};

Rig* rig = nullptr;

void BM_IntradayPushedSnapshot(benchmark::State& state) {
  CQuoteComm& comm = rig->context.communication();
  int tick = 2;
  CurrStockDataEx q{};
  for (auto _ : state) {
    q = snapshotOf(0, tick++);
    comm.updateSnapshot(q);
    rig->chart->quoteChanged(QByteArray(reinterpret_cast<const char*>(&q), int(sizeof q)));
  }
  if (rig->chart->minutes.size() != kMinutes || rig->chart->loadedMinutes != kMinutes)
    state.SkipWithError("the chart did not stay at the day's last minute");
  else if (rig->chart->minutes.last().price != q.nowPrice)
    state.SkipWithError("the last minute did not take the pushed price");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntradayPushedSnapshot);

void BM_CopyNineSnapshots(benchmark::State& state) {
  std::vector<CurrStockDataEx> from(kOverlays + 1), to(kOverlays + 1);
  for (int i = 0; i <= kOverlays; ++i)
    from[size_t(i)] = snapshotOf(i, 1);
  for (auto _ : state) {
    for (int i = 0; i <= kOverlays; ++i) {
      std::memcpy(static_cast<void*>(&to[size_t(i)]), &from[size_t(i)], sizeof(CurrStockDataEx));
      benchmark::DoNotOptimize(to.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyNineSnapshots);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result =
      orvex::bench::runWithRatios(argc, argv, {{"BM_IntradayPushedSnapshot", "BM_CopyNineSnapshots"}});
  delete rig->chart;  // before its host
  rig = nullptr;
  return result;
}
