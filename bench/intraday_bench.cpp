// The intraday chart's update per pushed snapshot: the push handler runs
// ProcessUpdate, which builds the current minute (DTWH_currMinute) of a
// stock at minute 240 with eight overlaid stocks, beside a memcpy of the
// nine 1904-byte snapshots such an update reads.
//
// Its paint: a ten-day view (2,400 minutes) with eight overlays painted
// into a 1920 x 1080 image, beside QPainter drawing the same polylines and
// volume lines alone; the same after a push inside the scales, and with the
// earlier days drawn anew on every paint.
//
// Its self-drawn lines: the lookup under the pointer over 1,000 lines
// beside a PointToLine loop over as many segments; a line pass of 200
// lines (50 of them regression tools over the day's 240 minutes) beside
// the same fits by GSL plus bare drawLine calls; 2,400 colour sticks
// beside one QPainter::drawLines of as many lines.
#include "bench/bench_support.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gsl/gsl_fit.h>

#include <QResizeEvent>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "quote/chart/chart_letters.h"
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
    // As the day's minute answer leaves it: pushes apply to it from now on.
    chart->minutesReceived = true;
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

// Paints the ten-day view into a 1920 x 1080 image, `beforePaint` run
// before each paint.
template <class BeforePaint>
void paintTenDays(benchmark::State& state, BeforePaint beforePaint) {
  if (!rig->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  tenDays();
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    beforePaint();
    QPainter p(&image);
    rig->chart->paintEvent(p);
  }
  if (rig->chart->axisMinutes != kDays * kMinutes || rig->chart->xPositions.size() != kDays * kMinutes + 1)
    state.SkipWithError("the chart did not lay out ten days");
  state.SetItemsProcessed(state.iterations());
}

void BM_IntradayPaintTenDays(benchmark::State& state) {
  paintTenDays(state, [] {});
}
BENCHMARK(BM_IntradayPaintTenDays)->Unit(benchmark::kMillisecond);

// A paint after each push: today's last minute moves a cent either way and
// trades more, inside the scales, so the earlier days' layer is copied.
void BM_IntradayPaintTenDaysAfterPush(benchmark::State& state) {
  int k = 0;
  paintTenDays(state, [&k] {
    MinuteData& last = rig->chart->minutes.last();
    last.price = (++k & 1) ? 10.15 : 10.16;
    last.volume = 500 + k % 400;
  });
  rig->chart->minutes = dayOf();
}
BENCHMARK(BM_IntradayPaintTenDaysAfterPush)->Unit(benchmark::kMillisecond);

// As BM_IntradayPaintTenDays, drawing the earlier days anew on every paint,
// as a paint after a change of scale does.
void BM_IntradayPaintTenDaysNoLayer(benchmark::State& state) {
  rig->chart->earlierDaysLayerOn = false;
  paintTenDays(state, [] {});
  rig->chart->earlierDaysLayerOn = true;
}
BENCHMARK(BM_IntradayPaintTenDaysNoLayer)->Unit(benchmark::kMillisecond);

// The same lines drawn by QPainter alone, at the chart's widths: ten days'
// price polylines (the chart's 2 px price pen), their average polylines,
// today's eight overlays and 2,400 volume lines (1 px).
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
    for (int d = 0; d < lines.size(); ++d) {
      p.setPen(QPen(Qt::white, d < kDays ? rig->chart->pricePen : 1));
      p.drawPolyline(lines[d].constData(), lines[d].size());
    }
    p.setPen(QPen(Qt::white, 1));
    for (const QLineF& bar : bars)
      p.drawLine(bar);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QPainterSameLines)->Unit(benchmark::kMillisecond);

// One day at 800 x 600, laid out, its lines drawn in the price region.
void oneDay() {
  BenchChart* c = rig->chart;
  rig->host.resize(800, 600);
  c->setRect(0, 0, 800, 600);
  c->multiDay = false;
  c->previousDays = 0;
  c->minutes = dayOf();
  c->loadedMinutes = kMinutes;
  c->referencePrice_ = 10;
  QResizeEvent resize(QSize(800, 600), QSize());
  c->resizeEvent(&resize);
  c->CalcIt();
  c->drawRegion = 0;
  c->drawRect = c->regions[0].plotRect;
  c->drawClipRect = c->drawRect;
  c->drawingMode = false;
  c->selfLineIndex = -1;
}

DRAWLINE lineOf(int kind, int timeS, double priceS, int timeE, double priceE) {
  DRAWLINE l = newDrawLine();
  l.SetCode = 1;
  std::strcpy(l.Code, codeOf(0).constData());
  l.nWay = kind;
  l.TimeS = timeS;
  l.fPriceS = priceS;
  l.TimeE = timeE;
  l.fPriceE = priceE;
  l.TimeR[1] = kToday;
  l.color = 0xFFE04040;
  return l;
}

constexpr int kLookupLines = 1000;

// 1,000 segments of the stock, none under the pointer: the whole list is walked.
void BM_IntradaySelectSelfLine(benchmark::State& state) {
  oneDay();
  QVector<DRAWLINE>& lines = rig->context.config().getAllDrawLineDataZST();
  lines.clear();
  for (int i = 0; i < kLookupLines; ++i)
    lines.append(lineOf(DRAW_SEGMENT, 10 + i % 100, 10.0 + (i % 7) * 0.01, 120 + i % 100, 10.1));
  const QPointF pointer(rig->chart->regions[0].plotRect.right() - 2, rig->chart->regions[0].plotRect.bottom() - 2);
  int found = 0;
  for (auto _ : state)
    found += rig->chart->SelectSelfLine(0, pointer) + 1;
  if (found != 0)
    state.SkipWithError("a line was found under the pointer");
  lines.clear();
  state.SetItemsProcessed(state.iterations() * kLookupLines);
}
BENCHMARK(BM_IntradaySelectSelfLine);

void BM_PointToLineLoop(benchmark::State& state) {
  std::vector<QLineF> segments;
  for (int i = 0; i < kLookupLines; ++i)
    segments.emplace_back(100 + i % 100, 200 + i % 7, 300 + i % 100, 180);
  const QPointF pointer(700, 500);
  for (auto _ : state) {
    double sum = 0;
    for (const QLineF& l : segments)
      sum += PointToLine(pointer, l);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kLookupLines);
}
BENCHMARK(BM_PointToLineLoop);

constexpr int kPassLines = 200;
constexpr int kRegressions = 50;

// 150 straight, ratio and shape tools and 50 regression tools, each
// regression over 100 to 230 minutes of the day.
void fillPass(QVector<DRAWLINE>& lines) {
  lines.clear();
  const int kinds[] = {DRAW_SEGMENT, DRAW_LINE, DRAW_GOLDEN, DRAW_CYCLE, DRAW_RECT, DRAW_SPEED};
  for (int i = 0; i < kPassLines - kRegressions; ++i)
    lines.append(lineOf(kinds[i % 6], 5 + i % 50, 10.05, 60 + i % 100, 10.2));
  for (int i = 0; i < kRegressions; ++i)
    lines.append(lineOf(DRAW_REGRESS_BAND + i % 3, 1 + i % 10, 10.1, 100 + i * 2 + 10, 10.2));
}

void BM_IntradayLinePass(benchmark::State& state) {
  oneDay();
  QVector<DRAWLINE>& lines = rig->context.config().getAllDrawLineDataZST();
  fillPass(lines);
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    for (int i = 0; i < lines.size(); ++i)
      rig->chart->MoveDrawPanRatio(p, i, lines[i], QPainter::RasterOp_SetDestination, true);
  }
  if (lines.last().fPriceR[9] == 0)
    state.SkipWithError("the regression tools were not fitted");
  lines.clear();
  state.SetItemsProcessed(state.iterations() * kPassLines);
}
BENCHMARK(BM_IntradayLinePass)->Unit(benchmark::kMicrosecond);

void BM_GslFitsAndDrawLines(benchmark::State& state) {
  const QVector<MinuteData> day = dayOf();
  std::vector<double> x(kMinutes), y(kMinutes);
  for (int i = 0; i < kMinutes; ++i) {
    x[size_t(i)] = i;
    y[size_t(i)] = day[i].price;
  }
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    double c0 = 0, c1 = 0, cov00, cov01, cov11, sumsq;
    for (int i = 0; i < kRegressions; ++i) {
      const int a = 1 + i % 10, n = 100 + i * 2 + 10 - a + 1;
      gsl_fit_linear(x.data() + a, 1, y.data() + a, 1, size_t(n), &c0, &c1, &cov00, &cov01, &cov11, &sumsq);
    }
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    for (int i = 0; i < kPassLines; ++i)
      p.drawLine(QLineF(70 + i, 100, 500 + i, 300));
    benchmark::DoNotOptimize(c1);
  }
  state.SetItemsProcessed(state.iterations() * kPassLines);
}
BENCHMARK(BM_GslFitsAndDrawLines)->Unit(benchmark::kMicrosecond);

constexpr int kSticks = kDays * kMinutes;

// Ten days laid out at 1920 x 1080 with the price scale centred on 0, so
// that sticks of -0.5 to 0.5 stand on screen around the middle.
std::vector<double> stickDays() {
  tenDays();
  BenchChart* c = rig->chart;
  QResizeEvent resize(QSize(1920, 1080), QSize());
  c->resizeEvent(&resize);
  c->CalcIt();
  c->referencePrice_ = 0;
  c->priceHalfRange = 1;
  c->visibleCount = kSticks;
  c->firstItem = 0;
  std::vector<double> values(kSticks);
  for (int i = 0; i < kSticks; ++i)
    values[size_t(i)] = std::sin(i / 30.0) * 0.5;
  return values;
}

void BM_IntradayColorSticks(benchmark::State& state) {
  const std::vector<double> values = stickDays();
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    rig->chart->DrawColorStick(p, 0, 0, 0, values.data());
  }
  if (rig->chart->itemX.size() < kSticks)
    state.SkipWithError("the chart did not lay out ten days");
  state.SetItemsProcessed(state.iterations() * kSticks);
}
BENCHMARK(BM_IntradayColorSticks)->Unit(benchmark::kMicrosecond);

// The same sticks, at the chart's own coordinates, in one drawLines call.
void BM_QPainterDrawLines(benchmark::State& state) {
  const std::vector<double> values = stickDays();
  BenchChart* c = rig->chart;
  const double y0 = c->GetYPosOfRegion(0, 0, 0);
  QVector<QLineF> sticks;
  for (int i = 0; i < kSticks && i < c->itemX.size(); ++i)
    sticks.append(QLineF(c->itemX[i], y0, c->itemX[i], c->GetYPosOfRegion(0, values[size_t(i)], 0)));
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    p.drawLines(sticks);
  }
  state.SetItemsProcessed(state.iterations() * kSticks);
}
BENCHMARK(BM_QPainterDrawLines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result =
      orvex::bench::runWithRatios(argc, argv, {{"BM_IntradayPushedSnapshot", "BM_CopyNineSnapshots"}, {"BM_IntradayPaintTenDays", "BM_QPainterSameLines"},
                                             {"BM_IntradayPaintTenDaysAfterPush", "BM_QPainterSameLines"},
                                             {"BM_IntradayPaintTenDaysNoLayer", "BM_QPainterSameLines"},
                                             {"BM_IntradaySelectSelfLine", "BM_PointToLineLoop"},
                                             {"BM_IntradayLinePass", "BM_GslFitsAndDrawLines"},
                                             {"BM_IntradayColorSticks", "BM_QPainterDrawLines"}});
  delete rig->chart;  // before its host
  rig = nullptr;
  return result;
}
