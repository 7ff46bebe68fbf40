// Self-drawn lines on a K-line chart of 5,000 bars (1920 x 1080, price with
// "MA", "VOL", "MACD"): one chart paint followed by the lines of the list,
// which holds 10,000 lines of other stocks and 100 of this one (50 of them
// regression lines, refitted on every paint). Beside it the same paint
// with an empty list, and a plain QPainter loop drawing 100 lines.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "bench/kline_bench_rig.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>

#include "quote/chart/chart_letters.h"
#include "quote/facade/chart_records.h"

namespace {

using namespace Orvex;

constexpr int kBars = 5000;
constexpr int kShown = 180;

struct Rig : orvex::bench::KLineRig<> {
  Rig() {
    if (!open({"MA", "VOL", "MACD"}))
      return;
    if (!loadCached(orvex::bench::dayBars(kBars)))
      return;
    chart->CalcAllGS();
    chart->wantedCount = kShown;
    chart->lastItem = kBars - 1;
    chart->needLayout = chart->needRatio = true;
    QPainter painter(&image);
    chart->paintEvent(painter);
    ready = chart->regionCount == 3 && chart->visibleCount == kShown;
    std::strcpy(code, "600000");
    const QRectF r = chart->regions[0].rect.translated(chart->topLeft());
    chart->drawRegion = 0;
    chart->drawRect = r;
    chart->drawClipRect = r.adjusted(0, chart->topMargin, 0, 0);
  }
  void fill(bool withLines) {
    QVector<DRAWLINE>& list = context->config().getAllDrawLineData();
    list.clear();
    if (!withLines)
      return;
    const int first = chart->firstItem;
    for (int i = 0; i < 10000; ++i) {
      DRAWLINE l = newDrawLine();
      std::strcpy(l.Code, "000001");
      l.nWay = 1 + i % 19;
      list.append(l);
    }
    for (int i = 0; i < 100; ++i) {
      DRAWLINE l = newDrawLine();
      std::strcpy(l.Code, code);
      const int kinds[] = {DRAW_SEGMENT, DRAW_LINE, DRAW_GOLDEN, DRAW_RECT, DRAW_GANN};
      l.nWay = i < 50 ? DRAW_REGRESS_BAND + i % 3 : kinds[i % 5];
      const int a = first + (i * 7) % 150, b = a + 5 + i % 25;
      l.TimeS = qint32(chart->bars[a].time);
      l.TimeE = qint32(chart->bars[b].time);
      l.fPriceS = chart->bars[a].close;
      l.fPriceE = chart->bars[b].close;
      l.color = 0xFA9D00;
      list.append(l);
    }
  }
  // The chart, then this stock's lines as the line display hands them on.
  void paint(QPainter& painter) {
    chart->paintEvent(painter);
    const QVector<DRAWLINE>& list = context->config().getAllDrawLineData();
    for (int i = 0; i < list.size(); ++i)
      if (std::strncmp(list[i].Code, code, 6) == 0)
        chart->MoveDrawPanRatio(painter, i, true, QPainter::CompositionMode_SourceOver);
  }

  QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
  char code[8] = {};
  bool ready = false;
};

Rig* rig = nullptr;

void BM_ChartWithLines(benchmark::State& state) {
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  rig->fill(state.range(0) != 0);
  QPainter painter(&rig->image);
  for (auto _ : state)
    rig->paint(painter);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChartWithLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PlainLines(benchmark::State& state) {
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      painter.setPen(QPen(QColor(0xFA9D00), 1));
      painter.drawLine(QLineF(100 + i, 100 + i * 5, 1800 - i, 900 - i * 3));
    }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, rig, orvex::bench::DebugLines::Off,
      {{"BM_ChartWithLines/1", "BM_ChartWithLines/0"},
       {"BM_ChartWithLines/1", "BM_PlainLines"}});
}
