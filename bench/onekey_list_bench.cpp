// The one-key strategy list: the panel painted into a QImage with 200
// strategies in view (rows, returns, stars, details) beside QPainter::
// drawText of the same names and returns at the same places.
#include "bench/bench_support.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include "quote/comm/wire_protocol.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "quote/strategy/strategy_center_records.h"
#include "quote/strategy/yjxg_strategy_panel.h"
#include "skin/skin_implement.h"

using namespace Orvex;

namespace {

constexpr int kStrategies = 200;
// Every strategy in view: 13 px margin, 56 px a row, 200 px of details.
const QSize kSize(320, 13 + kStrategies * CYJXGStrategyPanel::kRowPitch + CYJXGStrategyPanel::kDetailHeight + 1);

QVector<StrategyOnekey_Result> strategies() {
  QVector<StrategyOnekey_Result> out(kStrategies);
  for (int i = 0; i < kStrategies; ++i) {
    StrategyOnekey_Result& r = out[i];
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.code, sizeof r.code, "yk%d", i);
    std::snprintf(r.name, sizeof r.name, "策略%d", i);
    std::snprintf(r.pickType, sizeof r.pickType, "形态");
    r.dayReturn = (i % 21 - 10) / 1000.0;
    r.picked = 20;
    r.rising = i % 21;
    r.falling = 20 - i % 21;
    r.pickDate = 20261216;
  }
  return out;
}

QString percent(double v) { return QStringLiteral("%1%").arg(v * 100, 0, 'f', 2); }

struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    host = std::make_unique<COrvexWidget>(context, nullptr, nullptr);
    host->resize(kSize);
    // Made here rather than by kind: the factory's table is the library's.
    panel = new CYJXGStrategyPanel(host.get());
    panel->create();
    QResizeEvent resize(kSize, QSize());
    panel->resizeEvent(&resize);
    list = strategies();
    tagAnsHeader h{};
    h.type = 20104;
    h.rawLength = uint32_t(4 + list.size() * sizeof(StrategyOnekey_Result));
    QByteArray answer(reinterpret_cast<const char*>(&h), kAnswerHeaderSize);
    const qint32 n = list.size();
    answer += QByteArray(reinterpret_cast<const char*>(&n), 4);
    answer += QByteArray(reinterpret_cast<const char*>(list.constData()), int(list.size() * sizeof list[0]));
    panel->takeAnswer(answer.constData(), answer.size());
  }

  QTemporaryDir home;
  COrvexGlobal context;
  std::unique_ptr<COrvexWidget> host;
  CYJXGStrategyPanel* panel = nullptr;
  QVector<StrategyOnekey_Result> list;
};

Rig* rig = nullptr;

void BM_OneKeyListPaint(benchmark::State& state) {
  if (!rig->panel || rig->panel->strategies().size() != kStrategies || rig->panel->visibleRows() < kStrategies) {
    state.SkipWithError("the panel does not show every strategy");
    return;
  }
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    rig->panel->paintEvent(p);
  }
  state.SetItemsProcessed(state.iterations() * kStrategies);
}
BENCHMARK(BM_OneKeyListPaint)->Unit(benchmark::kMillisecond);

void BM_DrawTextOfTheRows(benchmark::State& state) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  const QFont font = rig->context.skin() ? rig->context.skin()->GetFont(QStringLiteral("YJXGItemText"), &image) : QFont();
  QStringList names, returns;
  for (const StrategyOnekey_Result& r : rig->list) {
    names << fieldText(r.name);
    returns << percent(r.dayReturn);
  }
  for (auto _ : state) {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    for (int k = 0; k < kStrategies; ++k) {
      const int top = 13 + CYJXGStrategyPanel::kRowPitch * k;
      p.drawText(QRectF(18, top, 290, 50), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, names[k]);
      p.drawText(QRectF(18, top + 10, 278, 40), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, returns[k]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kStrategies);
}
BENCHMARK(BM_DrawTextOfTheRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result = orvex::bench::runWithRatios(argc, argv, {{"BM_OneKeyListPaint", "BM_DrawTextOfTheRows"}});
  rig = nullptr;
  return result;
}
