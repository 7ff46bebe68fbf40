// The intraday chart's update per pushed snapshot: the push handler runs
// ProcessUpdate, which builds the current minute (DTWH_currMinute) of a
// stock at minute 240 with eight overlaid stocks, beside a memcpy of the
// nine 1904-byte snapshots such an update reads.
//
// Its paint: a ten-day view (2,400 minutes) with eight overlays painted
// into a 1920 x 1080 image, beside QPainter drawing the same polylines and
// volume lines alone.
#include "bench/bench_support.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace {

using namespace Orvex;

constexpr qint64 kToday = 20261216;
constexpr int kOverlays = 8;
constexpr int kMinutes = 240;

class BenchChart : public CPTDynPanel {
 public:
  using CPTDynPanel::CPTDynPanel;
  using CStockPanel::marketClosed_;
  using CStockPanel::referencePrice_;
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
    // The context over the built application folder, for its skin (dark).
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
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

  QTemporaryDir home;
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

constexpr int kDays = 10;

// The chart at 1920 x 1080 in a ten-day view of eight overlays, the nine
// earlier days like today.
void tenDays() {
  BenchChart* c = rig->chart;
  rig->host.resize(1920, 1080);
  c->setRect(0, 0, 1920, 1080);
  c->multiDay = true;
  c->previousDays = kDays - 1;
  const QVector<MinuteData> day = dayOf();
  for (int d = 0; d < kDays - 1; ++d) {
    c->dayReference[d] = 10;
    c->dayDate[d] = kToday - kDays + d;
    for (int i = 0; i < kMinutes; ++i)
      c->dayMinutes[size_t(d) * CPTDynPanel::kDayMinutes + size_t(i)] = day[i];
  }
  c->minutes = day;
  c->loadedMinutes = kMinutes;
  c->referencePrice_ = 10;
}

void BM_IntradayPaintTenDays(benchmark::State& state) {
  if (!rig->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  tenDays();
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    rig->chart->paintEvent(p);
  }
  if (rig->chart->axisMinutes != kDays * kMinutes || rig->chart->xPositions.size() != kDays * kMinutes + 1)
    state.SkipWithError("the chart did not lay out ten days");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntradayPaintTenDays)->Unit(benchmark::kMillisecond);

// The same lines drawn by QPainter alone: ten days' price and average
// polylines, today's eight overlays and 2,400 volume lines.
void BM_QPainterSameLines(benchmark::State& state) {
  tenDays();
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  QVector<QVector<QPointF>> lines;
  QVector<QLineF> bars;
  for (int d = 0; d < kDays * 2 + 8; ++d) {
    QVector<QPointF> line;
    for (int i = 0; i < kMinutes; ++i)
      line.append(QPointF(70 + (d % kDays * kMinutes + i) * 0.74, 300 + (i % 30) * 3 + d));
    lines.append(line);
  }
  for (int i = 0; i < kDays * kMinutes; ++i)
    bars.append(QLineF(70 + i * 0.74, 900, 70 + i * 0.74, 900 - (i % 50)));
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    p.setPen(QPen(Qt::white, 1));
    for (const QVector<QPointF>& line : lines)
      p.drawPolyline(line.constData(), line.size());
    for (const QLineF& bar : bars)
      p.drawLine(bar);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QPainterSameLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result =
      orvex::bench::runWithRatios(argc, argv, {{"BM_IntradayPushedSnapshot", "BM_CopyNineSnapshots"}, {"BM_IntradayPaintTenDays", "BM_QPainterSameLines"}});
  delete rig->chart;  // before its host
  rig = nullptr;
  return result;
}
