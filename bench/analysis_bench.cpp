// The analysis dialogs' hot paths: the stock chooser's FillStockList over
// 5,000 stocks beside 5,000 bare QListWidget::addItem calls of their
// names, and the intraday information box's paint beside one fillRect of
// its rectangle.
#include "bench/bench_support.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include "quote/analysis/select_gp_dlg.h"
#include "quote/analysis/zst_info_dlg.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

using namespace Orvex;

namespace {

constexpr int kStocks = 5000;

// Counts up from 600000, so i = 0 gives "600000" and i = 4999 gives "604999": six digits and no
// duplicates for the whole range the rig uses.
QByteArray codeOf(int i) { return QByteArray::number(600000 + i); }

// A context over the built application folder (its dark skin) whose code
// list holds 5,000 Shanghai stocks; the chooser shows all codes.
struct Rig {
  Rig() {
    // Both folders go into the environment before Initialize runs. A value already set in
    // ORVEX_APPDIR wins over the built-in folder.
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    CQuoteComm& comm = context.communication();
    for (int i = 0; i < kStocks; ++i) {
      CQuoteCaches::CodeEntry e = commtest::codeEntry(1, codeOf(i).constData());
      std::snprintf(e.stock.name, sizeof e.stock.name, "股票%d", i);
      comm.storeCodeEntry(e);
    }
    // One rebuild after all entries are stored, not one per entry. It comes before the chooser is
    // made and told to show all codes.
    comm.rebuildLists();
    chooser = std::make_unique<CSelectGPDlg>(context, 0, false, nullptr);
    chooser->OnClickedAllCode();
    box = std::make_unique<CZstInfoDlg>(context, nullptr);
    box->resize(180, 178);
    box->setReferencePrice(10);
    box->setShowAverage(true);
    box->setMode(9);
    MinuteData m{};
    m.price = 10.25;
    m.average = 10.1;
    m.volume = 12345;
    m.amount = 1.2e7;
    // This QByteArray constructor copies the bytes, so the box does not depend on the local m. The
    // braces zeroed the fields not set above.
    box->setPackedMinute(QByteArray(reinterpret_cast<const char*>(&m), int(sizeof m)));
  }

  // Members are destroyed in reverse order: the box and the chooser go before the context they
  // were built on, and the temporary folder goes last.
  QTemporaryDir home;
  COrvexGlobal context;
  std::unique_ptr<CSelectGPDlg> chooser;
  std::unique_ptr<CZstInfoDlg> box;
};

// Null until main has built the Rig. The BENCHMARK lines only register functions, so nothing
// dereferences it earlier.
Rig* rig = nullptr;

void BM_FillStockList(benchmark::State& state) {
  for (auto _ : state)
    rig->chooser->FillStockList();
  // Checked once, outside the timed loop, so that a rate is not reported for a list that came out
  // short, empty or doubled.
  if (rig->chooser->stockList().size() != kStocks)
    state.SkipWithError("the chooser does not list the stocks");
  state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_FillStockList)->Unit(benchmark::kMillisecond);

void BM_QListWidgetAddItem(benchmark::State& state) {
  // The names are made before the loop, which leaves clearing and adding as the timed work.
  QStringList names;
  for (int i = 0; i < kStocks; ++i)
    names << QStringLiteral("股票%1").arg(i);
  QListWidget list;
  for (auto _ : state) {
    list.clear();
    for (const QString& name : names)
      list.addItem(name);
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_QListWidgetAddItem)->Unit(benchmark::kMillisecond);

void BM_InfoBoxPaint(benchmark::State& state) {
  // The same 180 by 178 as the box. Making the painter is timed here and in BM_FillBoxRect alike,
  // so the ratio compares equal set-ups.
  QImage image(180, 178, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    rig->box->paint(p);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InfoBoxPaint)->Unit(benchmark::kMicrosecond);

void BM_FillBoxRect(benchmark::State& state) {
  QImage image(180, 178, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(QRectF(0, 0, 180, 178), QColor(30, 32, 38));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillBoxRect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the QApplication is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result = orvex::bench::runWithRatios(
      argc, argv, {{"BM_FillStockList", "BM_QListWidgetAddItem"}, {"BM_InfoBoxPaint", "BM_FillBoxRect"}});
  rig = nullptr;
  return result;
}
