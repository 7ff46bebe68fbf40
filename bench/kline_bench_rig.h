#pragma once
// A K-line chart for the chart benchmarks: a context in a temporary home
// with the "dark" skin and the formula engine, the chart on a 1920 x 1080
// host of its own with the given windows (the price window's formula
// first), then the bars copied into its array, and for a chart that draws
// them, into the cached day series of the stock it shows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace orvex::bench {

// The chart with the stock it shows open to the rig.
class RigChart : public Orvex::CPTChart {
 public:
  using CPTChart::CPTChart;
  using CBasePanel::stock_;
};

template <class ChartT = RigChart>
struct KLineRig {
  // False when the context, its skin or its formula engine did not start.
  bool open(const QStringList& windows) {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<Orvex::COrvexGlobal>();
    if (!context->Initialize(nullptr) || !context->skin() || !context->skin()->ChangeSkin(QStringLiteral("dark")))
      return false;
    context->InitializeCalcInterface();
    context->zbWinNum(0) = windows.size();
    context->zbMain(0) = Orvex::IndicatorEntry{windows.value(0), 0};
    for (int i = 1; i < windows.size(); ++i)
      context->zbFav(0, i - 1) = Orvex::IndicatorEntry{windows[i], 0};
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    host->resize(1920, 1080);
    chart = new ChartT(host.get());
    chart->setRect(0, 0, 1920, 1080);
    chart->setPanelStyle(8, 2);
    chart->create();
    return true;
  }
  // The bars as the chart's array, the newest the last shown.
  template <class Bars>
  void load(const Bars& series) {
    const int count = int(series.size());
    chart->itemCount = count;
    chart->RejustAllObject(count);
    std::copy(series.begin(), series.end(), chart->bars);
    chart->lastItem = count - 1;
  }
  // The chart shows 600000, whose cached day series the price object and
  // the formulas read their bars from; that series, or null without a
  // cache. Stocks compare by key: the invalid stock's is 0.
  Orvex::ChartData* showCachedStock() {
    Orvex::CChartDataCache* cache = context->ChartCache();
    if (!cache)
      return nullptr;
    chart->stock_.setcode = 1;
    qstrncpy(chart->stock_.code, "600000", sizeof chart->stock_.code);
    chart->stock_.nkey = 1;
    using Orvex::ChartCacheTestAccess;
    return &ChartCacheTestAccess::data(*cache, ChartCacheTestAccess::key(*cache, 1, "600000", Orvex::PERIOD_DAY));
  }
  // The same bars in every ex-rights mode of that series and in the
  // chart's array; false without a cache.
  template <class Bars>
  bool loadCached(const Bars& series) {
    Orvex::ChartData* data = showCachedStock();
    if (!data)
      return false;
    data->bars.assign(series.begin(), series.end());
    data->forwardBars = data->backwardBars = data->bars;
    load(series);
    return true;
  }
  ~KLineRig() {
    delete chart;  // before its host goes: it reads the host's context
    host.reset();
    if (context)
      context->UnInitialize();
  }

  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  std::unique_ptr<Orvex::COrvexWidget> host;
  ChartT* chart = nullptr;
};

}  // namespace orvex::bench
