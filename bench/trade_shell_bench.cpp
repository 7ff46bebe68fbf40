// The trade window shell's application-wide input filter: every mouse move
// of the process passes it (and restarts the idle-lock timer). 100,000
// moves with the filter beside the same moves before the shell exists.
// An account tab built from a 300-item trade-pad file (pages of the "stock"
// stand-in, one in ten made with the tree) beside parsing the same file,
// and 10,000 key presses on a tree without keys beside a plain map lookup.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMap>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include "bench/bench_support.h"
#include "common/dialogs/trade_config.h"
#include "testing/fake_trade.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tree_widget_mng.h"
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

const char* const kTypes[] = {"ptmr", "ptmc", "cd", "zjgp", "plmr", "plmc"};

QByteArray tradepad300() {
  QJsonArray items;
  for (int i = 0; i < 300; ++i) {
    QJsonObject client{{"object", "widget"}, {"module", "stock"}, {"type", kTypes[i % 6]},
                       {"policy", "Expanding"}, {"load", i % 10 == 0}, {"n", i}};
    items.append(QJsonObject{{"title", QStringLiteral("项目%1").arg(i)}, {"client", client}});
  }
  QJsonObject root{{"tabs", QJsonArray{QJsonObject{{"title", "普通"}, {"funcid", "0"}}}}, {"普通", items}};
  return QJsonDocument(root).toJson();
}

struct TradepadHome {
  TradepadHome() {
    QDir(home.path()).mkpath("wt");
    QFile file(home.filePath("wt/mv_tradepad.json"));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    qputenv("ORVEX_HOME", home.path().toLocal8Bit());
  }
  QTemporaryDir home;
  QByteArray text = tradepad300();
};

void BM_TradepadParse(benchmark::State& state) {
  static TradepadHome data;
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(data.text));
  state.SetItemsProcessed(state.iterations());
}

void BM_TradeTabFrom300Items(benchmark::State& state) {
  static TradepadHome data;
  static orvex::testing::FakeTrade trade;
  trade.login("C1")->GetUserInfo()->fundid = "310001";
  CVantro::Instance()->setTrader(&trade);
  for (auto _ : state) {
    CTradeTab tab(nullptr, "S1", "C1");
    benchmark::DoNotOptimize(tab.getCurrentWidget());
  }
  state.SetItemsProcessed(state.iterations());
  CVantro::Instance()->setTrader(nullptr);
}

BENCHMARK(BM_TradepadParse);
BENCHMARK(BM_TradeTabFrom300Items);

// Every press on a tree without keys reads the configuration again.
void BM_KeyPressTreeWithoutKeys(benchmark::State& state) {
  static orvex::testing::FakeTrade trade;
  trade.GetConfig()->stock = "0";
  CVantro::Instance()->setTrader(&trade);
  QTreeWidget tree;
  QMap<QString, QTreeWidgetItem*> items;
  for (const char* type : kTypes) items.insert(QStringLiteral("stock:") + type, new QTreeWidgetItem(&tree));
  QMap<QString, QTreeWidget*> tabs{{"0", &tree}};
  CTreeWidgetMng mng;
  mng.addTree2ClientId2Item(&tree, items);
  mng.setFunc2Tab(tabs);
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(mng.getItemByKeySeq(&tree, QKeySequence(Qt::Key_F1 + i % 12)));
  state.SetItemsProcessed(state.iterations() * 10000);
  CVantro::Instance()->setTrader(nullptr);
}

void BM_KeyPressPlainMap(benchmark::State& state) {
  QMap<QKeySequence, QString> keys;
  for (int i = 0; i < 6; ++i) keys.insert(QKeySequence(Qt::Key_F1 + 2 * i), QStringLiteral("stock:") + kTypes[i]);
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(keys.value(QKeySequence(Qt::Key_F1 + i % 12)));
  state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_KeyPressPlainMap);
BENCHMARK(BM_KeyPressTreeWithoutKeys);

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The stand-in page plug-in of the bench's own application folder.
  if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR")) qputenv("ORVEX_APPDIR", ORVEX_BIN_DIR);
  QApplication app(argc, argv);
  qInstallMessageHandler(quiet);  // the builder's debug lines
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_MouseMovesWithShellFilter/iterations:100000",
                                       "BM_MouseMovesPlain/iterations:100000"},
                                      {"BM_TradeTabFrom300Items", "BM_TradepadParse"},
                                      {"BM_KeyPressTreeWithoutKeys", "BM_KeyPressPlainMap"}});
}
