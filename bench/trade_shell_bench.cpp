// The trade window shell's application-wide input filter: every mouse move
// of the process passes it (and restarts the idle-lock timer). 100,000
// moves with the filter beside the same moves before the shell exists.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "bench/bench_support.h"
#include "common/dialogs/trade_config.h"
#include "testing/fake_trade.h"
#include "trade/shell/vantro.h"

namespace {

void sendMoves(benchmark::State& state) {
  QWidget widget;
  widget.setMouseTracking(true);
  int i = 0;
  for (auto _ : state) {
    QMouseEvent move(QEvent::MouseMove, QPointF(i++ % 400, 20), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
  }
  state.SetItemsProcessed(state.iterations());
}

// Runs first: the shell's filter is not installed yet.
void BM_MouseMovesPlain(benchmark::State& state) { sendMoves(state); }

void BM_MouseMovesWithShellFilter(benchmark::State& state) {
  static orvex::testing::FakeTrade trade;
  trade.GetConfig()->isLockTime = 5;
  CVantro::Instance()->setTrader(&trade);
  sendMoves(state);
  CVantro::Instance()->setTrader(nullptr);
}

BENCHMARK(BM_MouseMovesPlain)->Iterations(100000);
BENCHMARK(BM_MouseMovesWithShellFilter)->Iterations(100000);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_MouseMovesWithShellFilter/iterations:100000",
                                       "BM_MouseMovesPlain/iterations:100000"}});
}
