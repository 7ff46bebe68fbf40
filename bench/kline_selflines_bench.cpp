// The K-line chart's mouse move over 1,000 self-drawn lines of its stock:
// the cursor's handle probe over every line and the line probe of every
// region (no line under the pointer, so every line is tested), and one
// drag step of a selected line among them. Beside them the reference: a
// plain PointToLine loop over the same 1,000 segments on screen.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "quote/chart/chart_letters.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 2000;
constexpr int kShown = 500;
constexpr int kLines = 1000;
constexpr int kWidth = 1200;

// Opens stock_ to the rig, which writes the stock's setcode and code before create().
struct BenchChart : CPTChart {
  using CPTChart::CPTChart;
  using CBasePanel::stock_;
};

struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<COrvexGlobal>();
    if (!context->Initialize(nullptr))
      return;
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(kWidth, 800);
    chart = new BenchChart(host.get());
    chart->setRect(0, 0, kWidth, 800);
    chart->setPanelStyle(8, 3);
    chart->stock_.setcode = 1;
    qstrcpy(chart->stock_.code, "600000");
    chart->create();
    const std::vector<AnalyData> series = orvex::bench::dayBars(kBars);
    // std::copy does not grow its target, so the chart's array must have room for all 2,000 bars
    // before the copy.
    chart->itemCount = kBars;
    chart->RejustAllObject(kBars);
    std::copy(series.begin(), series.end(), chart->bars);
    chart->leftAxisWidth = chart->rightAxisWidth = 60;
    chart->wantedCount = kShown;
    chart->lastItem = kBars - 1;
    chart->CalcAllGS();
    chart->InitRegion();
    // Without exactly 500 laid-out bars the rig stays not ready, as makeLines indexes the window
    // by kShown: bars up to firstItem + 499 and the x table at 250.
    if (!chart->CalcAllRatio(true, false) || chart->visibleCount != kShown)
      return;
    // Needs the finished layout: it reads firstItem, the x table and the price window's plot
    // rectangle, and turns line ends into screen points.
    makeLines();
    ready = true;
  }
  // The chart goes before its host, and both before the context is shut down. After a failed
  // Initialize chart and host are still null, which delete and reset accept.
  ~Rig() {
    delete chart;
    host.reset();
    if (context)
      context->UnInitialize();
  }

  // Segments across the shown bars, below the prices; the probe point
  // lies above them all.
  void makeLines() {
    std::mt19937 rng(11);
    // Starts fall on shown bars 0 to 100 and ends on 400 to 499, so each segment spans at least
    // 300 bars and runs forward in time. The fixed seed repeats the same lines on every run.
    std::uniform_int_distribution<int> left(0, kShown / 5), right(kShown * 4 / 5, kShown - 1);
    std::uniform_real_distribution<double> value(1, 5);
    const int first = chart->firstItem;
    QVector<DRAWLINE>& lines = context->config().getAllDrawLineData();
    // From an empty list, the loop's i is also the line's index in it, which UTransToPoint takes
    // below.
    lines.clear();
    for (int i = 0; i < kLines; ++i) {
      DRAWLINE l = newDrawLine();
      l.SetCode = 1;
      qstrcpy(l.Code, "600000");
      qstrcpy(l.acCode, "STANDK");
      l.nPeriod = qint16(chart->period);
      l.nWay = DRAW_SEGMENT;
      l.TimeS = qint32(chart->bars[first + left(rng)].time);
      l.TimeE = qint32(chart->bars[first + right(rng)].time);
      l.fPriceS = value(rng);
      l.fPriceE = value(rng);
      l.color = 0xFA9D00;
      lines.append(l);
      // Has to follow the append, since the chart finds the line by its index. The end points are
      // kept as pixels for the reference loop.
      segments.append(QLineF(chart->UTransToPoint(i, 0), chart->UTransToPoint(i, 1)));
    }
    const QRectF plot = chart->regions[0].plotRect;
    probe = QPointF(chart->xPositions[kShown / 2], plot.top() + 5);
    // Puts the real cursor where the mouse event will say it is, to the whole pixel, so code
    // reading either one sees the same place.
    QCursor::setPos(host->mapToGlobal(probe.toPoint()));
  }

  QTemporaryDir home;
  std::unique_ptr<COrvexGlobal> context;
  std::unique_ptr<COrvexWidget> host;
  BenchChart* chart = nullptr;
  QVector<QLineF> segments;
  QPointF probe;
  // Set as the last step of the constructor; after an early return it stays false and the
  // benchmarks skip with an error.
  bool ready = false;
};

Rig* g_rig = nullptr;

void BM_MouseMoveOver1000Lines(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  BenchChart& chart = *g_rig->chart;
  for (int r = 0; r < chart.regionCount; ++r) {
    if (chart.SelectSelfLine(r, g_rig->probe) >= 0) {
      state.SkipWithError("the probe point lies on a line");
      return;
    }
  }
  QMouseEvent event(QEvent::MouseMove, g_rig->probe, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  for (auto _ : state) {
    const bool handled = chart.mouseMoveEvent(&event);
    benchmark::DoNotOptimize(handled);
  }
  // Counts each line once per move, however many regions probe it, so the rate compares with the
  // reference's 1,000 segments.
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MouseMoveOver1000Lines)->Unit(benchmark::kMicrosecond);

void BM_PointToLineOver1000Segments(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  // These were converted to pixels when the rig was built, so the reference times the distance
  // test without the conversion from time and price.
  const QVector<QLineF>& segments = g_rig->segments;
  const QPointF m = g_rig->probe;
  for (auto _ : state) {
    int near = 0;
    for (const QLineF& s : segments)
      near += PointToLine(m, s) <= 5 ? 1 : 0;
    benchmark::DoNotOptimize(near);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PointToLineOver1000Segments)->Unit(benchmark::kMicrosecond);

// One drag step of the last line back and forth by a bar.
void BM_DragStepAmong1000Lines(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  BenchChart& chart = *g_rig->chart;
  // Two points one bar and 10 pixels apart, at shown bars 250 and 251. The drag state below starts
  // at a, so the first step goes to b; starting with a would move nothing.
  const QPointF a(chart.xPositions[kShown / 2], 300), b(chart.xPositions[kShown / 2 + 1], 310);
  chart.selfLineIndex = kLines - 1;
  chart.lineGrabbed = true;
  chart.dragTime = chart.bars[chart.firstItem + kShown / 2].time;
  chart.dragY = 300;
  bool forth = true;
  for (auto _ : state) {
    const QPointF p = forth ? b : a;
    chart.SelfLinePan(p);
    chart.SelfLineRotia(p);
    chart.SelfLineRotate(p);
    forth = !forth;
  }
  // One item is all three calls together: pan, rotia and rotate to the same point.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragStepAmong1000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, g_rig, orvex::bench::DebugLines::Off,
      {{"BM_MouseMoveOver1000Lines", "BM_PointToLineOver1000Segments"}});
}
