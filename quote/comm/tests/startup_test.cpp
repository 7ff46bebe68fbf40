// The start-up chain against the loopback server's market: markets, code
// lists page by page, base data and capital changes in batches, block
// definitions, NormalEnd; later refreshes fetch only what changed.
#include <gtest/gtest.h>

#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_support.h"
#include "quote/comm/tests/startup_support.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/services/pinyin.h"
#include "testing/log_capture.h"
#include "testing/quote_market.h"
#include "testing/recording_history_store.h"
#include "testing/wait.h"

#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

using namespace Orvex;
using commtest::stockOf;
using Reports = commtest::StartupReports;
using Context = commtest::ChainContext;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::QuoteMarket;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

namespace {

// Whether `wanted` occurs in `seen` in this order, other entries between.
bool inOrder(const QStringList& seen, const QStringList& wanted) {
  int i = 0;
  for (const QString& s : seen)
    if (i < wanted.size() && s == wanted[i]) ++i;
  return i == wanted.size();
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commSettings().startupRetryPause = std::chrono::milliseconds(20);
    quick.config().setMarkets({{0, "SZ"}, {1, "SH"}, {2, "BJ"}});
    comm.setHistoryStore(store);
    comm.setContext(&context);
  }
  void TearDown() override {
    comm.Disconnect();
    comm.setContext(nullptr);
    commtest::flushDeletes();
  }
  void serve(const QuoteMarket& m) {
    market = std::make_shared<QuoteMarket>(m);
    orvex::testing::serveMarket(server, market);
  }
  bool startUp(int completes = 1) {
    return comm.Connect({commtest::serverAt(server.port(), 1)}, 1) &&
           waitUntil([&] { return reports.ends().size() >= completes; });
  }
  QList<QuoteRequestFrame> seen(int16_t type) const { return commtest::requestsOf(server, type); }
  // (market, start) of every code-list page asked for.
  QList<QPair<int, int>> pages() const {
    QList<QPair<int, int>> out;
    for (const QuoteRequestFrame& r : seen(1111)) {
      int16_t v[2];
      std::memcpy(v, r.payload.constData(), sizeof v);
      out.append({v[0], v[1]});
    }
    return out;
  }
  QList<int> batchSizes(int16_t type) const {
    QList<int> out;
    for (const QuoteRequestFrame& r : seen(type)) {
      int16_t n;
      std::memcpy(&n, r.payload.constData(), sizeof n);
      out.append(n);
    }
    return out;
  }

  commtest::QuickSettings quick;
  LoopbackQuoteServer server;
  std::shared_ptr<QuoteMarket> market;
  std::shared_ptr<orvex::testing::RecordingHistoryStore> store =
      std::make_shared<orvex::testing::RecordingHistoryStore>();
  Context context;
  CQuoteComm comm;
  Reports reports{comm};
};

TEST_F(StartupTest, TheFullStartUpFromTheLoopbackMarket) {
  serve(QuoteMarket::standard());
  comm.SetAuthorize("user");
  ASSERT_TRUE(startUp());
  EXPECT_EQ(reports.ends(), QList<bool>{true});
  EXPECT_TRUE(comm.IsInitialized());
  EXPECT_FALSE(comm.IsStartupRunning());
  EXPECT_TRUE(inOrder(reports.texts(),
                      {"正在连接行情服务器", "连接行情服务器成功", "发送认证请求...", "认证请求返回...", "认证成功...",
                       "正在请求市场数据", "正在初始化[SZ]市场", "正在初始化[SH]市场", "正在初始化[BJ]市场",
                       "正在请求财务数据", "正在请求除权数据", "正在更新板块信息", "正在初始化公式引擎"}))
      << reports.texts().join("|").toStdString();
  EXPECT_EQ(reports.counts("正在初始化[SZ]市场"), (QList<QPair<int, int>>{{16, 0}, {16, 10}}));
  EXPECT_EQ(pages(), (QList<QPair<int, int>>{{0, 0}, {0, 10}, {1, 0}, {1, 10}, {1, 20}, {2, 0}}));

  // The code list, cleaned names, English names and decimals.
  EXPECT_EQ(comm.GetStockNum(-1), market->stocks.size());
  EXPECT_EQ(comm.GetStockNum(1), 21);
  tagCodeWithMultiNames vanke;
  ASSERT_TRUE(comm.GetStock(GetNKey(0, "000002"), vanke));
  EXPECT_STREQ(vanke.name, "万科Ａ");
  EXPECT_STREQ(vanke.traditionalName, "萬科Ａ");
  EXPECT_STREQ(vanke.englishName, "Vanke");
  StkInfo record;
  ASSERT_TRUE(comm.GetStockCode(vanke, record));
  EXPECT_EQ(QByteArray(record.name), QByteArray("万科Ａ"));
  tagCodeWithMultiNames sinopec;
  ASSERT_TRUE(comm.GetStock(GetNKey(1, "600028"), sinopec));
  const QStringList spells = GetSpell(context.table, QString::fromUtf8("中国石化"));
  ASSERT_FALSE(spells.isEmpty());
  EXPECT_EQ(QString::fromUtf8(sinopec.englishName), spells.first());  // "null" gives way to the pinyin
  EXPECT_EQ(comm.GetPrecise(stockOf(1, "510050")), 3);
  QVector<tagCodeWithRelate> found;
  comm.MatchStockCode("gzmt", StockCodeType::all, found);
  ASSERT_EQ(found.size(), 1);
  EXPECT_STREQ(found[0].code, "600519");

  // Base data, capital changes, blocks, the stock text files.
  BaseInfo base{};
  ASSERT_TRUE(comm.GetBaseInfo(stockOf(1, "600519"), base));
  EXPECT_EQ(
      QByteArray(reinterpret_cast<const char*>(&base), sizeof base),
      market->baseData(QByteArray::fromHex("0100") + QByteArray(1, 1) + QByteArray("600519").leftJustified(32, '\0'))
          .mid(2));
  QVector<CWDATA> changes;
  comm.GetGpCwData(stockOf(0, "000001"), changes);
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(+changes[0].date, 20260612);
  EXPECT_EQ(+changes[1].date, 20251015);
  EXPECT_TRUE(quick.config().savedBlock().contains("880471"));
  EXPECT_EQ(quick.config().getBlockUpdateDate(), 20261216);
  EXPECT_EQ(store->count("stocktxt"), 1);

  // The end: the formula engine, and the first stock of the list shown.
  EXPECT_EQ(context.calcs.load(), 1);
  ASSERT_EQ(context.visited.size(), 1);
  EXPECT_STREQ(context.visited[0].code, "000001");
  EXPECT_EQ(context.visited[0].setcode, 0);

  // Disconnecting forgets the markets, not the stocks.
  comm.Disconnect();
  EXPECT_FALSE(comm.IsMarketOpend(1));
  EXPECT_EQ(comm.GetStockNum(-1), market->stocks.size());
}

// Its creator hears of it at once: an empty answer, no quote read.
TEST_F(StartupTest, AnAnswerClaimingMoreQuotesThanItHoldsReachesItsRequestEmpty) {
  serve(QuoteMarket::standard());
  ASSERT_TRUE(startUp());
  const QByteArray one = market->snapshotRecord(*market->find(1, "600000"));
  server.onRequest(1728, [one](const QuoteRequestFrame& r) {
    const int16_t claimed = r.payload.size() > 40 ? 2 : 1;  // two codes asked: claim two, send one
    return QList<orvex::testing::QuoteAnswerFrame>{
        orvex::testing::answerTo(r, QByteArray(reinterpret_cast<const char*>(&claimed), 2) + one)};
  });
  orvex::testing::LogCapture log;
  const tagCode two[2] = {{1, "600000"}, {1, "600036"}};
  QPointer<CQuoteRequest> broken = comm.GetMultiQuote(2, two);
  std::atomic<int> responses{0};  // answered on the receive thread
  std::atomic<int> brokenBytes{-1};
  QObject::connect(broken, &CQuoteRequest::response, [&] {
    brokenBytes = broken->answerSize(0);
    ++responses;
  });
  ASSERT_TRUE(comm.SendRequest(broken));
  ASSERT_TRUE(waitUntil(
      [&] { return log.contains(QtWarningMsg, "quote answer dropped, its records run past its body: type=1728"); }));
  QPointer<CQuoteRequest> good = comm.GetMultiQuote(1, two);
  QObject::connect(good, &CQuoteRequest::response, [&] { responses += 10; });
  ASSERT_TRUE(comm.SendRequest(good));
  ASSERT_TRUE(waitUntil([&] { return responses == 11; }));
  EXPECT_EQ(brokenBytes, kAnswerHeaderSize);
  EXPECT_EQ(comm.pendingCount(), 0);
}

TEST_F(StartupTest, QuotesAndBarsOfTheMarketArriveDecoded) {
  serve(QuoteMarket::standard());
  ASSERT_TRUE(startUp());
  const tagCode maotai{1, "600519"};
  const orvex::testing::MarketStock& stock = *market->find(1, "600519");

  QPointer<CQuoteRequest> quotes = comm.GetMultiQuote(1, &maotai);
  ASSERT_TRUE(comm.SendRequest(quotes));
  ASSERT_TRUE(waitUntil([&] {
    CurrStockDataEx q{};
    return comm.GetCurrStockDataEx(stockOf(1, "600519"), q) && q.nowPrice != 0;
  }));
  CurrStockDataEx q{};
  comm.GetCurrStockDataEx(stockOf(1, "600519"), q);
  EXPECT_DOUBLE_EQ(+q.nowPrice, double(market->nowPrice(stock)) / 1000);

  CQuoteRequest* bars = comm.GetAnalyData(maotai, short(0), short(5), short(PERIOD_DAY), short(1));
  QByteArray answer;
  QObject::connect(bars, &CQuoteRequest::response, &comm,
                   [&] { answer = QByteArray(bars->answer(0), bars->answerSize(0)); });
  ASSERT_TRUE(comm.SendRequest(bars));
  ASSERT_TRUE(waitUntil([&] { return !answer.isEmpty(); }));
  const char* body = answer.constData() + kAnswerHeaderSize;
  int16_t n;
  std::memcpy(&n, body, 2);
  ASSERT_EQ(n, 5);
  ASSERT_EQ(answer.size(), kAnswerHeaderSize + 2 + 3 * 5 * 80);  // three series (no local ex-rights)
  const auto expected = market->dayBars(stock).mid(market->dayBarCount - 5);
  for (int i = 0; i < 5; ++i) {
    AnalyData bar;
    std::memcpy(static_cast<void*>(&bar), body + 2 + 80 * i, 80);
    EXPECT_EQ(bar.time, expected[i].time) << i;
    EXPECT_NEAR(bar.close, expected[i].close / 1000.0, 1e-9) << i;
    EXPECT_NEAR(bar.high, expected[i].high / 1000.0, 1e-9) << i;
    EXPECT_EQ(bar.volume, double(expected[i].volume)) << i;
  }
}

TEST_F(StartupTest, BaseDataTravelsInBatchesOfFiveHundred) {
  QuoteMarket m = QuoteMarket::withExtraStocks(1213);  // 21 companies in the standard market
  m.codePageSize = 500;
  serve(m);
  ASSERT_TRUE(startUp());
  EXPECT_EQ(batchSizes(23), (QList<int>{500, 500, 234}));
  EXPECT_EQ(reports.counts("正在请求财务数据"), (QList<QPair<int, int>>{{1234, 500}, {1234, 1000}, {1234, 1234}}));
  EXPECT_EQ(batchSizes(22), (QList<int>{200, 200, 200, 200, 200, 200, 34}));
  BaseInfo base{};
  EXPECT_TRUE(comm.GetBaseInfo(stockOf(1, "604212"), base));
  EXPECT_EQ(base.code, QByteArray("604212"));
}

TEST_F(StartupTest, EmptyPagesShortOfTheStockCountFailTheStartUpWithoutDroppingStocks) {
  serve(QuoteMarket::standard());
  // Shanghai lists 15 stocks, but the server stops after its first page.
  server.onRequest(1111, [this](const QuoteRequestFrame& r) {
    int16_t v[2];
    std::memcpy(v, r.payload.constData(), sizeof v);
    const QByteArray body = v[0] == 1 && v[1] >= 10 ? QByteArray(2, '\0') : market->codeListPage(r.payload);
    return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
  });
  orvex::testing::LogCapture log;
  ASSERT_TRUE(startUp());
  EXPECT_EQ(reports.ends(), QList<bool>{false});
  EXPECT_FALSE(comm.IsStartupRunning());
  EXPECT_FALSE(comm.IsInitialized());
  // The page is asked for again three times; Beijing is never reached.
  EXPECT_EQ(pages(), (QList<QPair<int, int>>{{0, 0}, {0, 10}, {1, 0}, {1, 10}, {1, 10}, {1, 10}, {1, 10}}));
  EXPECT_TRUE(log.contains(QtWarningMsg, "quote start-up failed: req=1111 unanswered after 4 attempts"));
  EXPECT_TRUE(reports.texts().contains("初始化行情数据失败"));
  // What Shanghai sent is kept, and the market stays stale.
  tagCodeWithMultiNames pufa;
  EXPECT_TRUE(comm.GetStock(GetNKey(1, "600000"), pufa));
  short stale = -1;
  int count = 0;
  ASSERT_TRUE(comm.staleMarket(stale, count));
  EXPECT_EQ(stale, 1);

  // The next refresh goes on with Shanghai.
  serve(*market);
  ASSERT_TRUE(comm.UpdateMarket());
  ASSERT_TRUE(waitUntil([&] { return reports.ends().size() == 2; }));
  EXPECT_EQ(reports.ends().last(), true);
  EXPECT_EQ(pages().mid(7), (QList<QPair<int, int>>{{1, 0}, {1, 10}, {1, 20}, {2, 0}}));
  EXPECT_EQ(comm.GetStockNum(-1), market->stocks.size());
}

TEST_F(StartupTest, LaterRefreshesFetchOnlyWhatChanged) {
  serve(QuoteMarket::standard());
  ASSERT_TRUE(startUp());
  const int baseRequests = seen(23).size();
  CurrStockDataEx quote{};
  quote.nkey = GetNKey(0, "000001");
  quote.nowPrice = 11.3;
  comm.SetCurrStockDataEx(stockOf(0, "000001"), quote);

  // The same markets: the refresh ends at the market answer.
  ASSERT_TRUE(comm.UpdateMarket());
  ASSERT_TRUE(waitUntil([&] { return !comm.IsStartupRunning(); }));
  EXPECT_EQ(pages().size(), 6);
  comm.GetCurrStockDataEx(stockOf(0, "000001"), quote);
  EXPECT_EQ(+quote.nowPrice, 11.3);

  // Shanghai's list changes and loses a stock: only Shanghai is asked for
  // again, every snapshot is cleared, nothing else is fetched again.
  QuoteMarket next = *market;
  next.markets[1].stamp = 93100;
  next.stocks.erase(
      std::remove_if(next.stocks.begin(), next.stocks.end(),
                     [](const orvex::testing::MarketStock& s) { return s.setcode == 1 && s.code == "600104"; }),
      next.stocks.end());
  serve(next);
  ASSERT_TRUE(comm.UpdateMarket());
  ASSERT_TRUE(waitUntil([&] { return reports.ends().size() == 2; }));
  EXPECT_EQ(pages().mid(6), (QList<QPair<int, int>>{{1, 0}, {1, 10}}));
  tagCodeWithMultiNames gone;
  EXPECT_FALSE(comm.GetStock(GetNKey(1, "600104"), gone));
  EXPECT_EQ(comm.GetStockNum(-1), next.stocks.size());
  comm.GetCurrStockDataEx(stockOf(0, "000001"), quote);
  EXPECT_EQ(+quote.nowPrice, 0);
  EXPECT_EQ(seen(23).size(), baseRequests);  // every version still fresh
  EXPECT_EQ(seen(1360).size(), 1);           // the blocks are up to date
  EXPECT_EQ(store->count("stocktxt"), 2);
  EXPECT_EQ(context.visited.size(), 1);  // only the first start-up shows a stock
}

}  // namespace
