// Keyed skin lookups and drawing against the plain Qt calls they wrap.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>

#include "bench/bench_support.h"
#include "skin/skin_implement.h"

namespace {

OrvexSkin::CSkinImplement* engine() {
  static OrvexSkin::CSkinImplement* skin = [] {
    OrvexSkin::CSkinImplement::CreateIt(QDir(SKIN_PACKAGE_DIR));
    auto* e = OrvexSkin::CSkinImplement::GetIt();
    e->ChangeSkin(QStringLiteral("dark"));
    e->ChangeStyle(QStringLiteral("blue"));
    return e;
  }();
  return skin;
}

void BM_GetColor(benchmark::State& state) {
  auto* e = engine();
  const QString key = QStringLiteral("QTabBarText");
  for (auto _ : state)
    benchmark::DoNotOptimize(e->GetColor(key));
  state.SetItemsProcessed(state.iterations());
}

void BM_QHashColor(benchmark::State& state) {
  QHash<QString, QColor> colors;
  for (int i = 0; i < 32; ++i)
    colors.insert(QStringLiteral("Key%1").arg(i), QColor(i, i, i));
  colors.insert(QStringLiteral("QTabBarText"), Qt::white);
  const QString key = QStringLiteral("QTabBarText");
  for (auto _ : state)
    benchmark::DoNotOptimize(colors.value(key));
  state.SetItemsProcessed(state.iterations());
}

void BM_DrawImageCached(benchmark::State& state) {
  auto* e = engine();
  QImage surface(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&surface);
  for (auto _ : state)
    e->drawImage(p, QRectF(0, 0, 16, 16), QStringLiteral("images/button.png"), 4, 1);
  state.SetItemsProcessed(state.iterations());
}

void BM_QPainterDrawImage(benchmark::State& state) {
  QImage surface(64, 64, QImage::Format_ARGB32_Premultiplied);
  const QImage frame = engine()->GetImage(QStringLiteral("images/button.png"), QSize(16, 16), 4, 1);
  QPainter p(&surface);
  for (auto _ : state)
    p.drawImage(QRectF(0, 0, 16, 16), frame, QRectF(0, 0, 16, 16));
  state.SetItemsProcessed(state.iterations());
}

void BM_DrawPrice(benchmark::State& state) {
  auto* e = engine();
  QImage surface(200, 40, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&surface);
  for (auto _ : state)
    e->drawPrice(p, QPointF(0, 0), QStringLiteral("Up"), QStringLiteral("Price"), 3245.678, 2,
                 120, false, true);
  state.SetItemsProcessed(state.iterations());
}

void BM_QPainterDrawText(benchmark::State& state) {
  QImage surface(200, 40, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&surface);
  p.setFont(engine()->GetFont(QStringLiteral("Price"), &surface));
  p.setPen(Qt::red);
  for (auto _ : state)
    p.drawText(QPointF(40, 20), QString::number(3245.678, 'f', 2));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GetColor);
BENCHMARK(BM_QHashColor);
BENCHMARK(BM_DrawImageCached);
BENCHMARK(BM_QPainterDrawImage);
BENCHMARK(BM_DrawPrice);
BENCHMARK(BM_QPainterDrawText);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_GetColor", "BM_QHashColor"},
                                      {"BM_DrawImageCached", "BM_QPainterDrawImage"},
                                      {"BM_DrawPrice", "BM_QPainterDrawText"}});
}
