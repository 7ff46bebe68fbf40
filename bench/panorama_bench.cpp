// The market panorama's grid: reLayout of 4,000 records over 50 sizes
// (nodes made, placed and deleted) beside the same geometry written into a
// plain vector of rectangles; and painting the 4,000 cells into an image
// beside 4,000 bare fillRect calls.
#include "bench/loopback_app.h"
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/panorama/panorama_gps.h"
#include "quote/panels/panorama/panorama_node.h"
#include "quote/panels/tests/quote_answer.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"

namespace {

constexpr int kRecords = 4000;
constexpr int kSizes = 50;

QSize sizeOf(int i) { return QSize(1000 + 4 * i, 700 + 2 * i); }

// A panorama holding 4,000 records, drawing with the dark skin: connected
// to the loopback quote server, whose indicator answer (1733) carries the
// records, and loaded through its own request, as a panel only takes the
// answer of the load it sent.
struct Grid {
  Grid() {
    QByteArray body(2, '\0');
    body += panelstest::bytesOf<qint16>(qint16(kRecords));
    for (int i = 0; i < kRecords; ++i) {
      Orvex::strategy_zb_data r{};
      r.stock.setcode = 1;
      std::snprintf(r.stock.code, sizeof r.stock.code, "%d", 600000 + i);
      r.value = i % 101;
      r.price = 10;
      r.change = (i % 21) - 10;
      body += QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
    }
    orvex::testing::serveMarket(server, market);
    server.onRequest(1733, [body](const orvex::testing::QuoteRequestFrame& r) {
      return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
    });
    orvex::bench::makeLoopbackAppFolder(QStringLiteral(ORVEX_BENCH_APPDIR), app.path(), server.port());
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", app.path().toUtf8());
    context = std::make_unique<Orvex::COrvexGlobal>();
    const bool connected = context->Initialize(nullptr) && context->Connect(QString(), 1) &&
                           orvex::bench::waitFor([this] { return context->IsInitialized(); }, 120);
    if (!connected) {
      std::fprintf(stderr, "the loopback market did not start\n");
      return;
    }
    if (context->skin())
      context->skin()->ChangeSkin(QStringLiteral("dark"));
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    panel = new Orvex::CPanoramaGPS(host.get());
    resize(QSize(1200, 800));
    panel->ReqData(panel->column());
    if (!orvex::bench::waitFor([this] { return panel->records().size() == kRecords; }, 120))
      std::fprintf(stderr, "the panorama did not receive its records\n");
  }
  ~Grid() {
    delete panel;  // before its host
    host.reset();
    if (context)
      context->UnInitialize();
  }
  void resize(QSize size) {
    QResizeEvent event(size, QSize());
    panel->resizeEvent(&event);
  }
  bool ready() const { return panel && panel->records().size() == kRecords; }

  std::shared_ptr<orvex::testing::QuoteMarket> market =
      std::make_shared<orvex::testing::QuoteMarket>(orvex::testing::QuoteMarket::standard());
  orvex::testing::LoopbackQuoteServer server;
  QTemporaryDir app;
  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  std::unique_ptr<Orvex::COrvexWidget> host;
  Orvex::CPanoramaGPS* panel = nullptr;
};

Grid* grid = nullptr;

void BM_PanoramaReLayout(benchmark::State& state) {
  if (!grid->ready()) {
    state.SkipWithError("the panorama did not receive its records");
    return;
  }
  for (auto _ : state)
    for (int i = 0; i < kSizes; ++i)
      grid->resize(sizeOf(i));
  if (grid->panel->nodes().size() != kRecords)
    state.SkipWithError("the grid does not hold the records");
  state.SetItemsProcessed(state.iterations() * kSizes);
}
BENCHMARK(BM_PanoramaReLayout);

void BM_PlainGridGeometry(benchmark::State& state) {
  struct Cell {
    double x, y, w, h;
    int record;
  };
  std::vector<Cell> cells;
  for (auto _ : state)
    for (int i = 0; i < kSizes; ++i) {
      const QSize size = sizeOf(i);
      const int columns = 80, rows = kRecords / columns;
      const double w = double(size.width()) / columns, h = (size.height() - 57.0) / rows;
      cells.clear();
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          cells.push_back({c * w, r * h + 37, w, h, r * columns + c});
      benchmark::DoNotOptimize(cells.data());
    }
  state.SetItemsProcessed(state.iterations() * kSizes);
}
BENCHMARK(BM_PlainGridGeometry);

void BM_PaintCells(benchmark::State& state) {
  if (!grid->ready()) {
    state.SkipWithError("the panorama did not receive its records");
    return;
  }
  grid->resize(QSize(1200, 800));
  QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    for (Orvex::CPanoramaNode* node : grid->panel->nodes())
      node->paint(painter);
  }
  state.SetItemsProcessed(state.iterations() * grid->panel->nodes().size());
}
BENCHMARK(BM_PaintCells);

void BM_BareFillRect(benchmark::State& state) {
  QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
  const QColor colour(200, 60, 60);
  for (auto _ : state) {
    QPainter painter(&image);
    for (int i = 0; i < kRecords; ++i)
      painter.fillRect(QRectF((i % 80) * 15.0, (i / 80) * 14.86 + 37, 15.0, 14.86), colour);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BareFillRect);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, grid, orvex::bench::DebugLines::Shown,
      {{"BM_PanoramaReLayout", "BM_PlainGridGeometry"},
       {"BM_PaintCells", "BM_BareFillRect"}});
}
