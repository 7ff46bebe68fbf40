// Hot paths of the common dialogs and controls: the dialog frame's mouse
// filter (every mouse event of the process), the switch bar's hit test
// (every mouse move over a bar) and the text scrambler.
#include <QApplication>
#include <QMouseEvent>

#include "bench/bench_support.h"
#include "common/controls/common_dlg.h"
#include "common/controls/switch_ex.h"
#include "common/dialogs/simple_crypt.h"

namespace {

// The local position stays at (0,0) and only the global one varies, so the code under test has to
// work from global coordinates. With no button held, the event is a plain hover, not a drag.
QMouseEvent hoverAt(QPoint global) {
  return QMouseEvent(QEvent::MouseMove, QPointF(), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
}

void BM_CommonDlgHover(benchmark::State& state) {
  CCommonDlg dlg;
  dlg.setGeometry(100, 100, 400, 300);
  int i = 0;
  for (auto _ : state) {
    // The dialog covers x 100 to 499 and y 100 to 399, so the sweep crosses its full width, both
    // side edges included, at a height 150 pixels below its top.
    QMouseEvent e = hoverAt(QPoint(100 + (i++ % 400), 250));
    benchmark::DoNotOptimize(dlg.handleMouseEvent(&e));
  }
  state.SetItemsProcessed(state.iterations());
}

// What delivering one mouse move to a widget costs anyway.
void BM_SendMouseMove(benchmark::State& state) {
  QWidget w;
  w.setMouseTracking(true);
  int i = 0;
  for (auto _ : state) {
    QMouseEvent e = hoverAt(QPoint(i++ % 400, 20));
    // sendEvent delivers at once, without the event queue, so an event on the stack is enough.
    QCoreApplication::sendEvent(&w, &e);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SwitchHitTest(benchmark::State& state) {
  CSwitchEx bar(nullptr);
  // Width grows with the item count, 40 pixels for each: 8 separators give 320 pixels, 64 give
  // 2560.
  bar.resize(int(state.range(0)) * 40, 30);
  for (int i = 0; i < state.range(0); ++i) bar.AddSeparator(40);
  int i = 0;
  // The modulo keeps x within 0 to width - 1, so successive tests walk over the whole bar instead
  // of repeating one hit.
  for (auto _ : state) benchmark::DoNotOptimize(bar.HitTest(QPointF(i++ % bar.width(), 15), false));
  state.SetItemsProcessed(state.iterations());
}

// Eight copies of a 37-byte phrase, 296 bytes in all. Encryption and plain compression both take
// this text, which keeps their ratio comparable.
QByteArray sampleText() { return QByteArray("product version 3.2.1 build 20261216 ").repeated(8); }

void BM_SimpleCryptEncrypt(benchmark::State& state) {
  SimpleCrypt crypt(0x0c2ad4a4acb9f023ULL);
  const QByteArray text = sampleText();
  for (auto _ : state) benchmark::DoNotOptimize(crypt.encryptToByteArray(text));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * text.size());
}

// The compression pass inside every encryption, alone.
void BM_QCompress(benchmark::State& state) {
  const QByteArray text = sampleText();
  for (auto _ : state) benchmark::DoNotOptimize(qCompress(text, 9));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_SimpleCryptDecrypt(benchmark::State& state) {
  SimpleCrypt crypt(0x0c2ad4a4acb9f023ULL);
  // Scrambled once ahead of the loop, with the same object and therefore the same key, so only
  // decryption is timed.
  const QByteArray scrambled = crypt.encryptToByteArray(sampleText());
  for (auto _ : state) benchmark::DoNotOptimize(crypt.decryptToByteArray(scrambled));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CommonDlgHover);
BENCHMARK(BM_SendMouseMove);
BENCHMARK(BM_SwitchHitTest)->Arg(8)->Arg(64);
BENCHMARK(BM_SimpleCryptEncrypt);
BENCHMARK(BM_QCompress);
BENCHMARK(BM_SimpleCryptDecrypt);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which picks its platform plugin while being constructed. A
  // platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_CommonDlgHover", "BM_SendMouseMove"}, {"BM_SimpleCryptEncrypt", "BM_QCompress"}});
}
