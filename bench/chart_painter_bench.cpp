// Painting one chart region over 300 shown bars into a 1920 x 1080 image:
// the price object's bars and a six-output moving-average formula, each
// through its paintIt and the chart painter, beside the bare QPainter
// polylines through the same six lines' points.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/chart/chart_painter.h"
#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/chart/tests/chart_object_test_access.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/test_chart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 2000;
constexpr int kShown = 300;
// Must equal the number of outputs in kSource. The setup compares it with what the object
// calculated and stays not ready if they differ.
constexpr int kLines = 6;
constexpr char kCode[] = "600000";
constexpr char kFormula[] = "SIXMA";
// Each named statement gives one output line. The longest average needs 120 bars before it has a
// full window, far fewer than the series holds.
constexpr char kSource[] =
    "M1:MA(C,5);M2:MA(C,10);M3:MA(C,20);M4:MA(C,30);M5:MA(C,60);M6:MA(C,120);";

struct Rig {
  // The order is fixed by what each step uses: the formula must be stored before it can be looked
  // up by name, and the cache, stock, bars and objects must be in place before recalculate. The
  // screen points are read from the result last.
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<COrvexGlobal>();
    if (!context->Initialize(nullptr) || !context->ChartCache() || !context->skin() ||
        !context->skin()->ChangeSkin(QStringLiteral("dark")))
      return;
    context->InitializeCalcInterface();
    ISelfFace* face = context->SelfFace();
    if (!face || !store(*face))
      return;
    bars = orvex::bench::dayBars(kBars);
    CChartDataCache& cache = *context->ChartCache();
    ChartData& data = ChartCacheTestAccess::data(cache, ChartCacheTestAccess::key(cache, 1, kCode, PERIOD_DAY));
    // The cache and the chart get the same bars, so the formula's values and the chart's bar
    // positions refer to the same indexes.
    data.bars.assign(bars.begin(), bars.end());

    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    chart = new orvex::testing::TestChart(host.get());
    chart->setRect(0, 0, 1920, 1080);
    tagCodeWithMultiNames stock = invalidStockRecord();
    stock.setcode = 1;
    std::strcpy(stock.code, kCode);
    stock.nkey = GetNKey(1, kCode);
    chart->fillStockData(stock);
    chart->layout(1);
    chart->setBars(QVector<AnalyData>(bars.begin(), bars.end()));
    chart->showBars(kShown, (1920 - 2 * chart->axisWidth) / kShown);
    // The lookup takes a writable buffer. Sixteen characters hold the five-letter name and its
    // terminator; a longer name has to fit too.
    char code[16];
    std::strcpy(code, kFormula);
    // Added before the formula, so the price bars come first in the region's list and are painted
    // beneath the lines.
    chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr));
    chart->appendObject(0, formula = chart->AddObjectByIndex(OBJECT_TYPE(0), face->GetIndexNo(0, code), nullptr));
    chart->adjustMode = 0;  // the cache holds the raw series only
    chart->CacheStockAnalyData();
    chart->recalculate();
    // Six outputs show that the stored source was compiled and calculated as expected. Otherwise
    // the benchmarks are skipped.
    if (!formula || ChartObjectTestAccess::outputCount(*formula) != kLines)
      return;
    for (int l = 0; l < kLines; ++l) {
      QPolygonF points;
      const double* values = ChartObjectTestAccess::output(*formula, l);
      // The values are indexed by bar and the x positions by place on screen, hence firstItem + i
      // for one and i for the other. Coordinates are cut to whole pixels, once, before timing.
      for (int i = 0; i < kShown; ++i)
        points << QPointF(int(chart->xPositions[i]),
                          int(chart->GetYPosOfRegion(0, values[chart->firstItem + i], 1)));
      lines.push_back(points);
    }
    ready = true;
  }
  // Copes with a setup that stopped halfway: a null chart or host is no problem, and the context
  // is uninitialized only if it exists.
  ~Rig() {
    delete chart;  // before its host goes: it reads the host's context
    host.reset();
    if (context)
      context->UnInitialize();
  }
  // Adds the formula to the store: a new record gets its names and draw mode, then its encoded
  // source, and SubNew comes last. Its result tells the caller whether to go on.
  static bool store(ISelfFace& face) {
    SelfIndex* rec = face.CreateNew();
    if (!rec)
      return false;
    rec->nset = 0;
    std::strcpy(rec->code, kFormula);
    std::strcpy(rec->name, kFormula);
    rec->ndrawmode = 1;  // over the price bars
    // A copy, because the encryption changes the text in place.
    std::string text = kSource;
    RC5_encrypt("", text);
    std::string encoded;
    // The encrypted bytes may contain zeros, and the store takes a zero-terminated string, so they
    // are turned into Base64 text first.
    Base64Encode(text, encoded);
    face.SetSrc(rec, encoded.c_str(), nullptr);
    return face.SubNew(0, kFormula);
  }

  // Declared first so that the folder is removed last, after the context that was initialized with
  // it.
  QTemporaryDir home;
  std::unique_ptr<COrvexGlobal> context;
  std::unique_ptr<COrvexWidget> host;
  orvex::testing::TestChart* chart = nullptr;
  CChartSelfIndexObject* formula = nullptr;
  std::vector<AnalyData> bars;
  std::vector<QPolygonF> lines;
  QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
  bool ready = false;
};

Rig* rig = nullptr;

template <class Draw>
void paintLoop(benchmark::State& state, Draw draw) {
  // Covers both a missing rig and one whose setup stopped early, so the drawing code can use its
  // members unchecked.
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  QPainter painter(&rig->image);
  for (auto _ : state)
    draw(painter);
  state.SetItemsProcessed(state.iterations() * kShown);
}

void BM_PaintPriceAndSixLines(benchmark::State& state) {
  paintLoop(state, [](QPainter& p) {
    // The chart painter is made anew in every pass, so its construction is part of the measured
    // time.
    CChartPainter painter(rig->chart, p, 0, rig->chart->lastItem);
    for (int i = 0; i < rig->chart->regions[0].objectCount; ++i) {
      // The painter has to be told which object is current before that object paints, so the two
      // calls stay together and in this order.
      painter.setCurrentObject(rig->chart->regions[0].objects[i], i);
      rig->chart->regions[0].objects[i]->paintIt(painter);
    }
  });
}
BENCHMARK(BM_PaintPriceAndSixLines);

void BM_RawSixPolylines(benchmark::State& state) {
  paintLoop(state, [](QPainter& p) {
    for (int l = 0; l < kLines; ++l) {
      // The pen is set for each line although the colour is the same, so the baseline pays for six
      // pen changes. It has no counterpart to the price bars, whose cost therefore shows in the
      // ratio.
      p.setPen(QPen(QColor(240, 200, 60), 1));
      p.drawPolyline(rig->lines[size_t(l)]);
    }
  });
}
BENCHMARK(BM_RawSixPolylines);

}  // namespace

int main(int argc, char** argv) {
  // The first name is measured against the second. Both are strings and must match the functions
  // registered above.
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Shown,
                                    {{"BM_PaintPriceAndSixLines", "BM_RawSixPolylines"}});
}
