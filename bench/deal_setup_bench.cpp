// 确定 of the trade settings window with every page filled (the checks, the
// copy of all controls into the record and the trader's write of
// wt/wt_config.ini) beside WRConfigFile::WriteInitFile of the same record.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bench/bench_support.h"
#include "common/dialogs/trade_config.h"
#include "common/dialogs/wr_config_file.h"
#include "testing/fake_trade.h"
#include "trade/settings/deal_setup_widget.h"

namespace {

// The temporary folder is created on the first call, shared by later ones and removed at program
// exit. Repeated calls are harmless, because mkpath also succeeds on an existing folder.
QString configDir() {
  static QTemporaryDir home;
  qputenv("ORVEX_HOME", home.path().toUtf8());
  QDir().mkpath(home.path() + "/wt");
  return home.path() + "/wt";
}

class WritingTrade : public orvex::testing::FakeTrade {
 public:
  // Writes the trader's own record, the one BM_ConfirmEveryPage fills through GetConfig, so a
  // confirm ends in a real file write.
  void SetConfig() override { WRConfigFile().WriteInitFile("wt_config.ini", configDir(), GetConfig()); }
};

// Gives both benchmarks the same values; the confirm run additionally sets wtMode to 2.
void fill(QelmTrade::MyConfig& c) {
  c.isDefaultView = "zjgp";
  c.isLockTime = 15;
  c.iAutoFc = 1;
  c.iBaseCounts = 300;
  c.iLimitHigh = 5000;
  c.iKcBuyPrecent1 = 2;
  c.shortcutStock.sBuy = "F1";
  c.shortcutStock.sSell = "F2";
  c.shortcutCredit.sBuy = "Ctrl+1";
}

void BM_WriteInitFile(benchmark::State& state) {
  QelmTrade::MyConfig record;
  fill(record);
  const QString dir = configDir();
  WRConfigFile writer;
  for (auto _ : state) benchmark::DoNotOptimize(writer.WriteInitFile("wt_config.ini", dir, &record));
  state.SetItemsProcessed(state.iterations());
}

void BM_ConfirmEveryPage(benchmark::State& state) {
  WritingTrade trade;
  // The record is filled before the widget is constructed, so the values are in place whenever the
  // widget reads them.
  fill(*trade.GetConfig());
  trade.GetConfig()->wtMode = 2;
  CDealSetupWidget widget(&trade);
  for (auto _ : state) widget.WriteAllParm();
  state.SetItemsProcessed(state.iterations());
}

// A fixed count becomes part of the benchmark's name as "/iterations:2000". The pair in main
// spells out that suffix and has to change with it.
BENCHMARK(BM_WriteInitFile)->Iterations(2000);
BENCHMARK(BM_ConfirmEveryPage)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  // QApplication reads the platform when constructed, so this comes first. A platform already set
  // in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return orvex::bench::runWithRatios(
      argc, argv, {{"BM_ConfirmEveryPage/iterations:2000", "BM_WriteInitFile/iterations:2000"}});
}
