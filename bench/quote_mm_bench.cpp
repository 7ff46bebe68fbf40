// The bid/ask board's Level-2 layout: one DrawBig paint of a full ten-level
// book into a 400 x 300 image beside as many bare drawText calls as the
// layout draws texts.
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "quote/boards/mm_panel.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace {

// Header 2, imbalance 4, two ladders of ten levels with badge, price and
// volume 60, averages and totals 8, the two queue headers 8 (the queues
// themselves lie below 300).
constexpr int kTexts = 82;

class Board : public Orvex::CPTMMPanel {
 public:
  using CPTMMPanel::CPTMMPanel;
  void showBook() {
    stock_.setcode = 1;
    std::snprintf(stock_.code, sizeof stock_.code, "600000");
    stock_.nkey = 1;
    hasStkInfo_ = true;
    stkInfo_.precise = 2;
    referencePrice_ = 10;
    m_nLevelCount = 10;
    for (int i = 0; i < 10; ++i) {
      snapshot_.sellPriceArray[i] = 10.01 + 0.01 * i;
      snapshot_.sellVolumeArray[i] = 100.0 * (i + 1);
      snapshot_.buyPriceArray[i] = 10.0 - 0.01 * i;
      snapshot_.buyVolumeArray[i] = 90.0 * (10 - i);
    }
    snapshot_.sellAveragePrice = 10.2;
    snapshot_.buyAveragePrice = 9.7;
    snapshot_.totalSellVolume = 523400;
    snapshot_.totalBuyVolume = 811000;
    snapshot_.sellPriceCount = 23;
    snapshot_.buyPriceCount = 31;
  }
};

struct Setup {
  Setup() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    host = std::make_unique<Orvex::COrvexWidget>(context, nullptr, nullptr);
    host->resize(400, 300);
    board = new Board(host.get());
    board->setPanelStyle(3, 7);
    board->setRect(0, 0, 400, 300);
    board->showBook();
  }
  QTemporaryDir home;
  Orvex::COrvexGlobal context;
  std::unique_ptr<Orvex::COrvexWidget> host;
  Board* board = nullptr;  // owned by the host
};

Setup* setup = nullptr;

void BM_DrawBig(benchmark::State& state) {
  if (!setup->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    setup->board->DrawBig(painter);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_DrawBig);

void BM_BareDrawText(benchmark::State& state) {
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(14);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setFont(font);
    for (int i = 0; i < kTexts; ++i)
      painter.drawText(QRectF((i % 3) * 130.0 + 5, (i / 3) * 11.0, 125, 20), Qt::AlignRight | Qt::AlignVCenter,
                       i % 3 ? QStringLiteral("10.05") : QStringLiteral("卖5"));
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_BareDrawText);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, setup, orvex::bench::DebugLines::Shown,
                                    {{"BM_DrawBig", "BM_BareDrawText"}});
}
