// The batch block dialog's Init over 5,000 stocks beside filling a bare
// QTableWidget of two columns with the same codes and names.
#include "bench/bench_support.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "quote/comm/quote_comm.h"
#include "quote/picking/batch_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

using namespace Orvex;

namespace {

constexpr int kStocks = 5000;

struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    for (int i = 0; i < kStocks; ++i) {
      // Zeroed first, so fields not set below hold no stray values.
      tagCodeWithMultiNames s{};
      s.setcode = 1;
      std::snprintf(s.code, sizeof s.code, "%d", 600000 + i);
      // Keys run from 1000000 to 1004999, a different one for each stock.
      s.nkey = 1000000 + i;
      std::snprintf(s.name, sizeof s.name, "股票%d", i);
      stocks << s;
    }
    dialog = std::make_unique<CBatchDlg>(context, nullptr);
    // The stocks and the block are set once here, so the benchmark times Init alone.
    dialog->SetStocks(stocks);
    dialog->SetBlockId(10000);
  }

  QTemporaryDir home;
  COrvexGlobal context;
  // Kept in the rig so that BM_BareTableFill can build its texts from the same stocks.
  QVector<tagCodeWithMultiNames> stocks;
  std::unique_ptr<CBatchDlg> dialog;
};

Rig* rig = nullptr;

void BM_BatchInit(benchmark::State& state) {
  for (auto _ : state)
    rig->dialog->Init();
  // Init has run many times on one dialog by now, so exactly 5,000 rows shows that it refills the
  // table rather than appending to it.
  if (rig->dialog->form().tableWidget->rowCount() != kStocks)
    state.SkipWithError("the dialog does not list the stocks");
  state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_BatchInit)->Unit(benchmark::kMillisecond);

void BM_BareTableFill(benchmark::State& state) {
  // Converted to QString before the loop, so the reference times only the table work.
  QStringList codes, names;
  for (const tagCodeWithMultiNames& s : rig->stocks) {
    codes << QString::fromLatin1(s.code);
    names << QString::fromUtf8(s.name);
  }
  QTableWidget table;
  table.setColumnCount(2);
  for (auto _ : state) {
    table.clearContents();
    // Dropping to no rows deletes the previous pass's items, and that cost is part of the timing.
    // The rows must exist again before setItem, which needs a valid row.
    table.setRowCount(0);
    table.setRowCount(kStocks);
    for (int row = 0; row < kStocks; ++row) {
      auto* code = new QTableWidgetItem(codes[row]);
      // Setting a state gives the cell its check box. Done before the item joins the table, it
      // raises no change signal.
      code->setCheckState(Qt::Unchecked);
      // The table takes ownership of both items, so nothing here deletes them.
      table.setItem(row, 0, code);
      table.setItem(row, 1, new QTableWidgetItem(names[row]));
    }
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_BareTableFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Built after the QApplication, which widgets need, and as a later local destroyed before it.
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  // The names must match the registered functions exactly, or the pair is printed as not measured.
  const int result = orvex::bench::runWithRatios(argc, argv, {{"BM_BatchInit", "BM_BareTableFill"}});
  rig = nullptr;
  return result;
}
