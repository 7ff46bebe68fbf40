// Fuzzes the two readers of outside text of the trade module's services.
// The first byte chooses: even, the trade-mark query decoder (a bus message
// of Global/"TradeQuery" for a screen whose account has a session, over a
// real history store and filed orders; the fake session sends nothing);
// odd, the events-file reader, whose queues must come back unchanged after
// a save and a second load.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/fake_trade.h"
#include "trade/module/event_sync.h"
#include "trade/module/mem_cache.h"
#include "trade/module/trade_mng.h"
#include "trade/module/window_shell.h"

namespace {

std::unique_ptr<QTemporaryDir> g_home;

// Every screen has a window showing account "C1". The window is never
// used, only asked for.
class OneWindowShell : public zocomm::WindowShell {
 public:
  QWidget* getMainWnd(const QString&, bool, int) override { return reinterpret_cast<QWidget*>(&marker_); }
  QString getWndCurCustid(const QString&) override { return QStringLiteral("C1"); }

 private:
  int marker_ = 0;
};

CMemCache& cache() {
  static CMemCache* made = [] {
    static OneWindowShell shell;
    zocomm::setWindowShell(&shell);
    auto* trader = new orvex::testing::FakeTrade();
    trader->login(QStringLiteral("C1"));
    CTradeMng::GetInstance()->SetTrader(trader);
    auto* c = new CMemCache(QStringLiteral("410510|410503"));
    c->InitSqLiteDb();
    c->setCache(zocomm::cacheKey("C1", "funcid=410510&"),
                R"({"data":[{"stkcode":"600036","ordersno":"1","orderstatus":"8"},)"
                R"({"stkcode":"600036","ordersno":"2","orderstatus":"2"}]})",
                2);
    c->setCache(zocomm::cacheKey("C1", "funcid=410503&"), R"({"data":[{"stkcode":"600036"}]})", 2);
    return c;
  }();
  return *made;
}

void query(const QByteArray& message) {
  cache().onModuleMessage(QByteArrayLiteral("TradeQuery"), message, QByteArrayLiteral("Global"));
  cache().onModuleMessage(QByteArrayLiteral("TradeNotify"), message, QByteArrayLiteral("Global"));
}

void eventsFile(const QByteArray& content) {
  {
    QFile file(CZoEventSync::filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(content);
  }
  CZoEventSync first;
  const auto read = first.pending();
  if (!first.saveToFile()) __builtin_trap();
  CZoEventSync second;
  if (second.pending() != read) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_home = std::make_unique<QTemporaryDir>();
  qputenv("ORVEX_HOME", g_home->path().toLocal8Bit());
  qputenv("ORVEX_APPDIR", g_home->path().toLocal8Bit());
  QDir().mkpath(g_home->filePath("config"));
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::writeSeeds(
      *argc, *argv,
      {QByteArray(1, '\0') + R"({"cmd":"HistoryTrade","screenId":"s","stkcode":"600036","start":"20230105","end":"20230320"})",
       QByteArray(1, '\0') + R"({"cmd":"TodayTrade","screenId":"s","stkcode":"600036"})",
       QByteArray(1, '\0') + R"({"cmd":"EntrustTodayTrade","screenId":"s","stkcode":"600036"})",
       QByteArray(1, '\0') + R"({"cmd":"HolderCostPrice","screenId":"s","stkcode":"600036"})",
       QByteArray(1, '\0') + R"({"cmd":"EntrustCancel","screenId":"s","ordersno":"1","objectId":"o"})",
       QByteArray("\x01*.*.*\nC1\n1:a:b:c\n*.*.*\nC2\n*.*.*\nC1\nx\n*.*.*\n"),
       QByteArray("\x01stray\n\n*.*.*\n*.*.*\n\nline\r\n")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
  if (data[0] % 2 == 0)
    query(rest);
  else
    eventsFile(rest);
  return 0;
}
