// A full K-line chart (three windows: price with "MA", "VOL", "MACD")
// painted whole into a 1920 x 1080 image at 180 and at 10,000 shown bars:
// frame, rulers, time axis, marks and every object. Beside each, the bare
// QPainter drawing only the same candle bodies and wicks; the ratio says
// what the rest of a paint costs. Beside the same candles after a fill of
// the whole image too, the least any paint of the whole chart costs. The
// same paint drawing its background anew instead of copying the kept
// layer, and a paint after a push (the last bar's close moved). The bars
// are the cached day series of the shown stock, where the price object and
// the formulas read theirs, each bar opening at the close before it.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "bench/kline_bench_rig.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 10000;

struct Candles {
  std::vector<QRectF> up, down;
  std::vector<QLineF> upWicks, downWicks;
};

struct Rig : orvex::bench::KLineRig<> {
  Rig() {
    if (!open({"MA", "VOL", "MACD"}))
      return;
    std::vector<AnalyData> series = orvex::bench::dayBars(kBars);
    for (size_t i = 1; i < series.size(); ++i) {
      AnalyData& b = series[i];
      b.open = series[i - 1].close;
      b.high = std::max(b.open, b.close) + 0.1;
      b.low = std::min(b.open, b.close) - 0.1;
    }
    if (!loadCached(series))
      return;
    chart->CalcAllGS();
    ready = chart->regionCount == 3;
  }
  // Shows the newest `shown` bars and lays them out with one paint.
  bool show(int shown) {
    chart->wantedCount = shown;
    chart->lastItem = kBars - 1;
    chart->needLayout = chart->needRatio = true;
    QPainter painter(&image);
    chart->paintEvent(painter);
    candles = Candles();
    collectCandles();
    // The price object drew the bars on a finite scale.
    const double y = chart->GetYPosOfRegion(0, chart->bars[kBars - 1].close, 0);
    return ready && chart->visibleCount == shown && y >= chart->regions[0].plotRect.top() &&
           y <= chart->regions[0].plotRect.bottom();
  }
  void collectCandles() {
    const double half = std::max(chart->itemWidth, 1.0) / 2;
    for (int k = 0; k < chart->visibleCount; ++k) {
      const AnalyData& b = chart->bars[chart->firstItem + k];
      const double x = chart->xPositions[k];
      const double o = chart->GetYPosOfRegion(0, b.open, 0), c = chart->GetYPosOfRegion(0, b.close, 0);
      const QLineF wick(x, chart->GetYPosOfRegion(0, b.high, 0), x, chart->GetYPosOfRegion(0, b.low, 0));
      const QRectF body(x - half, std::min(o, c), 2 * half, std::max(std::abs(o - c), 1.0));
      const bool rising = b.close >= b.open;
      (rising ? candles.up : candles.down).push_back(body);
      (rising ? candles.upWicks : candles.downWicks).push_back(wick);
    }
  }

  QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
  Candles candles;
  bool ready = false;
};

Rig* rig = nullptr;

void BM_KLineChartPaint(benchmark::State& state) {
  if (!rig || !rig->show(int(state.range(0)))) {
    state.SkipWithError("no chart");
    return;
  }
  QPainter painter(&rig->image);
  for (auto _ : state)
    rig->chart->paintEvent(painter);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KLineChartPaint)->Arg(180)->Arg(10000)->Unit(benchmark::kMillisecond);

// As BM_KLineChartPaint, drawing the background and frame lines on every
// paint instead of copying the kept layer.
void BM_KLineChartPaintNoLayer(benchmark::State& state) {
  if (!rig || !rig->show(int(state.range(0)))) {
    state.SkipWithError("no chart");
    return;
  }
  rig->chart->backgroundLayerOn = false;
  QPainter painter(&rig->image);
  for (auto _ : state)
    rig->chart->paintEvent(painter);
  rig->chart->backgroundLayerOn = true;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KLineChartPaintNoLayer)->Arg(180)->Arg(10000)->Unit(benchmark::kMillisecond);

// A push: the newest bar's close moves by a cent either way, the ratios are
// worked out again and the chart painted (the layer stays).
void BM_KLineChartPaintAfterPush(benchmark::State& state) {
  if (!rig || !rig->show(int(state.range(0)))) {
    state.SkipWithError("no chart");
    return;
  }
  QPainter painter(&rig->image);
  AnalyData& last = rig->chart->bars[kBars - 1];
  const double close = last.close;
  int k = 0;
  for (auto _ : state) {
    last.close = close + ((++k & 1) ? 0.01 : -0.01);
    rig->chart->needRatio = true;
    rig->chart->paintEvent(painter);
  }
  last.close = close;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KLineChartPaintAfterPush)->Arg(180)->Unit(benchmark::kMillisecond);

void BM_CandlesAlone(benchmark::State& state) {
  if (!rig || !rig->show(int(state.range(0)))) {
    state.SkipWithError("no chart");
    return;
  }
  QPainter painter(&rig->image);
  const Candles& c = rig->candles;
  for (auto _ : state) {
    painter.setPen(QColor(0xFF3B3B));
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(c.upWicks.data(), int(c.upWicks.size()));
    painter.drawRects(c.up.data(), int(c.up.size()));
    painter.setPen(QColor(0x00C060));
    painter.setBrush(QColor(0x00C060));
    painter.drawLines(c.downWicks.data(), int(c.downWicks.size()));
    painter.drawRects(c.down.data(), int(c.down.size()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CandlesAlone)->Arg(180)->Arg(10000)->Unit(benchmark::kMillisecond);

// The candles after filling the whole image, as every full paint of the
// chart must: the floor of a paint at this size.
void BM_BackgroundAndCandles(benchmark::State& state) {
  if (!rig || !rig->show(int(state.range(0)))) {
    state.SkipWithError("no chart");
    return;
  }
  QPainter painter(&rig->image);
  const Candles& c = rig->candles;
  for (auto _ : state) {
    painter.fillRect(rig->image.rect(), QColor(0x101010));
    painter.setPen(QColor(0xFF3B3B));
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(c.upWicks.data(), int(c.upWicks.size()));
    painter.drawRects(c.up.data(), int(c.up.size()));
    painter.setPen(QColor(0x00C060));
    painter.setBrush(QColor(0x00C060));
    painter.drawLines(c.downWicks.data(), int(c.downWicks.size()));
    painter.drawRects(c.down.data(), int(c.down.size()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BackgroundAndCandles)->Arg(180)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, rig, orvex::bench::DebugLines::Off,
      {{"BM_KLineChartPaint/180", "BM_CandlesAlone/180"},
       {"BM_KLineChartPaint/180", "BM_KLineChartPaintNoLayer/180"},
       {"BM_KLineChartPaintAfterPush/180", "BM_CandlesAlone/180"},
       {"BM_KLineChartPaint/10000", "BM_CandlesAlone/10000"},
       {"BM_KLineChartPaint/180", "BM_BackgroundAndCandles/180"},
       {"BM_KLineChartPaint/10000", "BM_BackgroundAndCandles/10000"}});
}
