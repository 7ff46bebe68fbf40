// The strategy centre's profit chart: the panel painted into a QImage with
// a 2,000-point series (both curves, scale, dates, list and statistics)
// beside QPainter::drawPolyline of the same 2,000 points twice.
#include "bench/bench_support.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

#include "quote/comm/wire_protocol.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "quote/strategy/strategy_center_panel.h"
#include "skin/skin_implement.h"

using namespace Orvex;

namespace {

// Compares painting the whole profit chart panel with drawing two bare polylines of equal length
// into an image of the same size. Rig prepares the panel once, handing it the series as the bytes
// of a server answer, so the data passes through the panel's own parsing before any timing. The
// benchmarks reach the rig through a global pointer that main sets before the run and clears
// before the rig is destroyed.
constexpr int kPoints = 2000;
const QSize kSize(1340, 700);

QVector<StrategyBS_Profit> series() {
  QVector<StrategyBS_Profit> out;
  // The date numbers simply count up and do not follow the calendar: i = 31 gives 20200132.
  for (int i = 0; i < kPoints; ++i)
    out.append({20200101 + i, 0.3 * std::sin(i / 50.0), 0.1 * std::cos(i / 70.0)});
  return out;
}

struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    // A folder already given in the environment wins over the built-in one.
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    host = std::make_unique<COrvexWidget>(context, nullptr, nullptr);
    host->resize(kSize);
    // Made here rather than by kind: the factory's table is the library's.
    panel = new CStrategyCenterPanel(host.get());
    panel->create();
    // Passed by hand, as no event loop runs here to deliver a resize.
    QResizeEvent resize(kSize, QSize());
    panel->resizeEvent(&resize);
    const QVector<StrategyBS_Profit> points = series();
    tagAnsHeader h{};
    h.type = 20101;
    // The payload is a 4-byte count followed by the packed records, and this length leaves out the
    // header itself.
    h.rawLength = uint32_t(4 + points.size() * sizeof(StrategyBS_Profit));
    QByteArray answer(reinterpret_cast<const char*>(&h), kAnswerHeaderSize);
    const qint32 n = points.size();
    answer += QByteArray(reinterpret_cast<const char*>(&n), 4);
    answer += QByteArray(reinterpret_cast<const char*>(points.constData()), int(points.size() * sizeof points[0]));
    panel->takeAnswer(answer.constData(), answer.size());
  }

  // Destruction runs in reverse order: the host goes before the context it was built with, and the
  // folder goes last.
  QTemporaryDir home;
  COrvexGlobal context;
  std::unique_ptr<COrvexWidget> host;
  CStrategyCenterPanel* panel = nullptr;
};

Rig* rig = nullptr;

void BM_ProfitChartPaint(benchmark::State& state) {
  // Without the full series the panel would paint less, and the time would mean nothing.
  if (!rig->panel || rig->panel->profits().size() != kPoints) {
    state.SkipWithError("the panel did not take the series");
    return;
  }
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    rig->panel->paintEvent(p);
  }
  // Checked after the loop, because the curve should hold one point for each input once painting
  // has run.
  if (rig->panel->strategyCurve().size() != kPoints)
    state.SkipWithError("the curve was not drawn");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ProfitChartPaint)->Unit(benchmark::kMillisecond);

void BM_DrawPolyline(benchmark::State& state) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  QPolygonF first, second;
  for (int i = 0; i < kPoints; ++i) {
    // x runs from 395 to about 1294.6 and y stays between 120 and 280, so the whole line lies
    // inside the 1340 by 700 image.
    first << QPointF(395 + i * 0.45, 200 + 80 * std::sin(i / 50.0));
    second << QPointF(395 + i * 0.45, 200 + 30 * std::cos(i / 70.0));
  }
  for (auto _ : state) {
    // A new painter for each pass, as in the panel's benchmark, so both times include its set-up.
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 2));
    p.drawPolyline(first);
    p.setPen(QPen(Qt::blue, 2));
    p.drawPolyline(second);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DrawPolyline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  // These benchmarks fix no iteration count or clock, so their registered names carry no suffix.
  const int result = orvex::bench::runWithRatios(argc, argv, {{"BM_ProfitChartPaint", "BM_DrawPolyline"}});
  rig = nullptr;
  return result;
}
