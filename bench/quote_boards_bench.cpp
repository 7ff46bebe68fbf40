// The main quote board: a batch of 5,000 pushed snapshots scanned by 20
// boards (each keeping its own stock's record) beside a strided loop that
// reads the same keys and a memcpy of the batch; and one paint of the
// default layout into a 400 x 300 image beside as many bare drawText calls
// as the layout draws texts.
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

#include "quote/boards/pk_panel.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace {

// Measures how a group of boards picks its own stocks out of one pushed batch, and what one paint
// of a board costs. A single setup object holds the application context, a host widget per board
// and the batch, and the benchmarks reach it through a file-wide pointer that main passes to
// runOffscreen. Board keys are spread evenly over the batch so that each board has exactly one
// matching record. The scan and its two references count the same number of items, which makes
// their rates comparable.
constexpr int kSnapshots = 5000;
constexpr int kBoards = 20;
constexpr int kTexts = 40;  // the default layout: 20 cells, a label and a value each

// Writes the panel's inherited records directly, so a board can be matched and painted without any
// request for its stock's data.
class Board : public Orvex::CPTPKPanel {
 public:
  using CPTPKPanel::CPTPKPanel;
  // Shows stock `i` of the batch with the records a paint needs.
  void showStock(qint64 key) {
    stock_.setcode = 1;
    std::snprintf(stock_.code, sizeof stock_.code, "%lld", 600000 + key);
    // This is the key BM_StridedKeyLoop searches for; the code text is derived from it, so key 1
    // shows "600001".
    stock_.nkey = key;
    hasStkInfo_ = true;
    hasBaseInfo_ = true;
    closed_ = false;
    stkInfo_.precise = 2;
    stkInfo_.unit = 100;
    snapshot_.nkey = key;
    snapshot_.preClosePrice = 10;
    snapshot_.nowPrice = 10.5;
    snapshot_.openPrice = snapshot_.lowPrice = 10.1;
    snapshot_.highPrice = 10.8;
    snapshot_.volume = 150000;
    snapshot_.amount = 1.5e8;
    snapshot_.inSide = snapshot_.outSide = 75000;
  }
  // Key of the snapshot the board holds now, for comparison with the stock it shows.
  qint64 seen() const { return snapshot_.nkey; }
};

struct Setup {
  Setup() {
    // The context over the built application folder, for its skin (dark).
    qputenv("ORVEX_HOME", home.path().toUtf8());
    // A folder already given in the environment wins over the built-in one.
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    // If the context or its skin is not available the setup still completes; the scans run, and
    // BM_BoardPaint checks for the skin itself.
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    for (int i = 0; i < kBoards; ++i) {
      hosts.push_back(std::make_unique<Orvex::COrvexWidget>(context, nullptr, nullptr));
      hosts.back()->resize(400, 300);
      boards.push_back(new Board(hosts.back().get()));
      // 5000 / 20 gives a spacing of 250: the boards take keys 1, 251, 501 and so on to 4751, all
      // within the batch's 1 to 5000.
      boards.back()->showStock(1 + i * (kSnapshots / kBoards));
      boards.back()->setRect(0, 0, 400, 300);
    }
    batch.resize(kSnapshots * int(sizeof(Orvex::CurrStockDataEx)));
    for (int i = 0; i < kSnapshots; ++i) {
      Orvex::CurrStockDataEx s{};
      s.nkey = i + 1;
      s.nowPrice = 10 + i % 7;
      // Records lie back to back in a byte array, so they are copied in as bytes and not written
      // through a typed pointer.
      std::memcpy(batch.data() + i * sizeof s, &s, sizeof s);
    }
  }
  QTemporaryDir home;
  // Declared before the hosts, which are built on it, so it is destroyed after them.
  Orvex::COrvexGlobal context;
  std::vector<std::unique_ptr<Orvex::COrvexWidget>> hosts;
  std::vector<Board*> boards;  // owned by their hosts
  QByteArray batch;
};

Setup* setup = nullptr;

void BM_BoardsScanBatch(benchmark::State& state) {
  for (auto _ : state)
    for (Board* b : setup->boards)
      b->quoteChanged(setup->batch);
  // Checked after the loop, so it adds nothing to the timing.
  for (Board* b : setup->boards)
    if (b->seen() != b->currentStock().nkey)
      state.SkipWithError("a board missed its snapshot");
  state.SetItemsProcessed(state.iterations() * kBoards * kSnapshots);
}
BENCHMARK(BM_BoardsScanBatch);

void BM_StridedKeyLoop(benchmark::State& state) {
  const char* data = setup->batch.constData();
  for (auto _ : state)
    for (Board* b : setup->boards) {
      const qint64 wanted = b->currentStock().nkey;
      int hits = 0;
      for (int i = 0; i < kSnapshots; ++i) {
        qint64 key;
        // Requires nkey to be the first member of the record. Copying it out avoids an unaligned
        // read.
        std::memcpy(&key, data + i * sizeof(Orvex::CurrStockDataEx), sizeof key);
        // Adds up matches instead of stopping at the first, so all 5000 keys are read for each
        // board.
        hits += key == wanted;
      }
      benchmark::DoNotOptimize(hits);
    }
  state.SetItemsProcessed(state.iterations() * kBoards * kSnapshots);
}
BENCHMARK(BM_StridedKeyLoop);

void BM_MemcpyBatch(benchmark::State& state) {
  QByteArray copy(setup->batch.size(), '\0');
  for (auto _ : state)
    for (int b = 0; b < kBoards; ++b) {
      // One copy per board, so 20 copies of the batch make an iteration.
      std::memcpy(copy.data(), setup->batch.constData(), size_t(copy.size()));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * kBoards * kSnapshots);
}
BENCHMARK(BM_MemcpyBatch);

void BM_BoardPaint(benchmark::State& state) {
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  Board* board = setup->boards.front();
  // Without a skin the benchmark is reported as skipped and returns before its loop begins.
  if (!setup->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  for (auto _ : state) {
    // Created per iteration here and in the text reference, so both pay for starting and ending a
    // painter.
    QPainter painter(&image);
    board->paintEvent(painter);
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_BoardPaint);

void BM_BareDrawText(benchmark::State& state) {
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(14);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setFont(font);
    // Odd numbers go to the right column and i / 4 picks the line: number 39 lands at x 205 and y
    // 180, inside the image.
    for (int i = 0; i < kTexts; ++i)
      painter.drawText(QRectF((i % 2) * 200.0 + 5, (i / 4) * 20.0, 190, 20), Qt::AlignRight | Qt::AlignVCenter,
                       i % 2 ? QStringLiteral("10.50") : QStringLiteral("最新"));
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_BareDrawText);

}  // namespace

int main(int argc, char** argv) {
  // The scan appears twice, since it is compared with both the key loop and the plain copy.
  return orvex::bench::runOffscreen(
      argc, argv, setup, orvex::bench::DebugLines::Shown,
      {{"BM_BoardsScanBatch", "BM_StridedKeyLoop"},
       {"BM_BoardsScanBatch", "BM_MemcpyBatch"},
       {"BM_BoardPaint", "BM_BareDrawText"}});
}
