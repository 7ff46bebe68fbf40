// The chart panel's drawing family over 300 shown bars into a 1920 x 1080
// image with the dark skin: an indicator line, volume bars coloured by
// their price bars and a band between two crossing series, each beside the
// bare QPainter call drawing the same points (one polyline, 300 fillRect,
// one polygon of the band's outline).
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/test_chart.h"

namespace {

using namespace Orvex;

constexpr int kShown = 300;
// More bars than are shown, so an index into a series is firstItem plus the position on screen,
// not the position alone.
constexpr int kBars = 1000;
constexpr int kRegion = 1;

// Builds the whole scene once for all benchmarks. Any step that fails returns early and leaves
// ready false, and paintLoop then reports an error instead of drawing.
struct Rig {
  Rig() {
    // Both variables are set before the context is constructed and initialized. The second is set
    // only when empty, so a caller can point the run at another application folder.
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<COrvexGlobal>();
    if (!context->Initialize(nullptr) || !context->skin() || !context->skin()->ChangeSkin(QStringLiteral("dark")))
      return;
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    chart = new orvex::testing::TestChart(host.get());
    chart->setRect(0, 0, 1920, 1080);
    chart->layout(2);
    QVector<AnalyData> series(kBars);
    for (int b = 0; b < kBars; ++b) {
      series[b].open = 10 + std::sin(b / 7.0);
      // The body cycles through -0.2, 0 and +0.2 as b % 3 goes 0, 1, 2, so falling, flat and
      // rising price bars all occur among those shown.
      series[b].close = series[b].open + (b % 3 - 1) * 0.2;
      series[b].volume = 1000 + b;
    }
    chart->setBars(series);
    chart->showBars(kShown, (1920 - 2 * chart->axisWidth) / kShown);
    ChartRegion& r = chart->regions[kRegion];
    // The value range is fixed by hand to 0 to 100, and scale is the pixels per unit for it. The
    // three fields belong together: changing the range means recomputing the scale.
    r.minValue = 0;
    r.maxValue = 100;
    r.scale = r.plotRect.height() / 100;
    // DrawZBLine draws for an object of the region only.
    IChartObject* price = chart->AddObjectByIndex(OBJECT_TYPE(CBaseChartPanel::kKindPrice), -1, nullptr);
    if (!price || !chart->appendObject(kRegion, price))
      return;
    line.resize(kBars);
    other.resize(kBars);
    for (int b = 0; b < kBars; ++b) {
      // This series stays within 20 to 80 and the other within 30 to 70, both inside the region's
      // range. Their different periods make them cross repeatedly, which the band needs.
      line[size_t(b)] = 50 + 30 * std::sin(b / 11.0);
      other[size_t(b)] = 50 + 20 * std::cos(b / 5.0);
    }
    ready = true;
  }
  // Also runs after a failed setup: deleting a null chart does nothing, and the context is
  // uninitialized only if it was created.
  ~Rig() {
    delete chart;  // before its host goes: it reads the host's context
    host.reset();
    if (context)
      context->UnInitialize();
  }
  // The bare QPainter benchmarks take their heights from the chart's own mapping, so both sides
  // draw at the same places.
  double y(double v) { return chart->GetYPosOfRegion(kRegion, v, 0); }

  // Declared first and so destroyed last: the temporary folder is removed only after the context
  // is gone.
  QTemporaryDir home;
  std::unique_ptr<COrvexGlobal> context;
  std::unique_ptr<COrvexWidget> host;
  orvex::testing::TestChart* chart = nullptr;
  std::vector<double> line, other;
  QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
  bool ready = false;
};

Rig* rig = nullptr;

template <class Draw>
void paintLoop(benchmark::State& state, Draw draw) {
  // SkipWithError does not leave the function by itself, hence the return.
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  // One painter serves the whole run, so beginning and ending it is not timed. The image is not
  // cleared between passes, and pen and brush carry over from one pass to the next.
  QPainter painter(&rig->image);
  for (auto _ : state)
    draw(painter);
  state.SetItemsProcessed(state.iterations() * kShown);
}

void BM_DrawZBLine(benchmark::State& state) {
  paintLoop(state, [](QPainter& p) {
    rig->chart->DrawZBLine(p, kRegion, 0, 0, rig->line.data(), QColor(240, 200, 60), 1);
  });
}
BENCHMARK(BM_DrawZBLine);

void BM_RawPolyline(benchmark::State& state) {
  QPolygonF points;
  // The points are computed before timing and cut to whole pixels. The condition tests rig on
  // every pass, so a missing chart yields an empty polyline here and paintLoop reports the error.
  for (int i = 0; rig && rig->ready && i < kShown; ++i)
    points << QPointF(int(rig->chart->xPositions[i]), int(rig->y(rig->line[size_t(rig->chart->firstItem + i)])));
  paintLoop(state, [&](QPainter& p) {
    p.setPen(QPen(QColor(240, 200, 60), 1));
    p.drawPolyline(points);
  });
}
BENCHMARK(BM_RawPolyline);

void BM_DrawVolStick(benchmark::State& state) {
  paintLoop(state, [](QPainter& p) {
    rig->chart->DrawVolStick(p, kRegion, 0, 0, rig->line.data(), false, QColor());
  });
}
BENCHMARK(BM_DrawVolStick);

void BM_RawFillRect(benchmark::State& state) {
  std::vector<QRectF> rects;
  for (int i = 0; rig && rig->ready && i < kShown; ++i) {
    const double x = rig->chart->xPositions[i], half = rig->chart->itemWidth / 2;
    const double top = rig->y(rig->line[size_t(rig->chart->firstItem + i)]);
    // Each rectangle is centred on its bar's x and reaches from the value's height to that of 0.
    rects.emplace_back(x - half, top, 2 * half, rig->y(0) - top);
  }
  paintLoop(state, [&](QPainter& p) {
    for (const QRectF& r : rects)
      p.fillRect(r, QColor(0, 192, 96));
  });
}
BENCHMARK(BM_RawFillRect);

void BM_DrawBand(benchmark::State& state) {
  paintLoop(state, [](QPainter& p) {
    rig->chart->xDrawBand(p, kRegion, 0, 0, rig->line.data(), rig->other.data(), QColor(220, 60, 60),
                          QColor(0, 170, 90));
  });
}
BENCHMARK(BM_DrawBand);

void BM_RawBandPolygon(benchmark::State& state) {
  QPolygonF outline;
  // The outline runs forward along the first series and back along the second, 600 points in all.
  // As the series cross, the polygon crosses itself, and it is filled in one colour, where the
  // chart's band gets two.
  for (int i = 0; rig && rig->ready && i < kShown; ++i)
    outline << QPointF(rig->chart->xPositions[i], rig->y(rig->line[size_t(rig->chart->firstItem + i)]));
  for (int i = kShown - 1; rig && rig->ready && i >= 0; --i)
    outline << QPointF(rig->chart->xPositions[i], rig->y(rig->other[size_t(rig->chart->firstItem + i)]));
  paintLoop(state, [&](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 60));
    p.drawPolygon(outline);
  });
}
BENCHMARK(BM_RawBandPolygon);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, rig, orvex::bench::DebugLines::Shown,
      {{"BM_DrawZBLine", "BM_RawPolyline"},
       {"BM_DrawVolStick", "BM_RawFillRect"},
       {"BM_DrawBand", "BM_RawBandPolygon"}});
}
