// The API against the loopback service and its deterministic market: the
// records of every business type hold the market's values, the code-chain
// files follow the service's stamps, and joined queries survive a part
// that comes late.
#include "marketdata/client/code_chain.h"
#include "marketdata/client/tests/market_fixture.h"
#include "testing/wait.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace quorin_test {
namespace {

using namespace HQAPI;
using orvex::testing::MarketDataFeed;
using orvex::testing::MarketDataServer;
using orvex::testing::MarketStock;
using orvex::testing::QuoteMarket;

// Runs the whole path with real sockets: the feed supplies the market, the loopback server answers
// from it, the api turns the answers into records, and the recording spi keeps them for the tests
// to read as structs. Expected values are mostly computed from the same feed, so they follow the
// market and are not copied numbers. Later tests look at the code-chain files and, through the
// probe, at the stamps and held parts inside the api. The feed has to be attached before
// connecting, because the api starts asking by itself once it is connected.
class MarketEndToEndTest : public MarketApiTest {
 protected:
  void SetUp() override {
    MarketApiTest::SetUp();
    feed = std::make_shared<MarketDataFeed>();
    serveMarketData(server, feed);
  }
  // Also refreshes the fixture's market from the feed. The member is empty until then, so a test
  // must call this before it reads market directly.
  const MarketStock& stock(qint16 setcode, const char* code) {
    market = feed->market();
    const MarketStock* s = market.find(setcode, code);
    EXPECT_NE(s, nullptr);
    return *s;
  }
  // Prices × 10000 as the service sent them (thousandths here).
  static int32_t tenThousandths(qint64 thousandths) { return int32_t(std::llround(double(thousandths) * 10)); }
  QString chainFile(const char* market) const {
    return folders.homeFile(QStringLiteral("data/codechain_%1.dat").arg(QString::fromLatin1(market)));
  }
  // Shows only that the files exist. The tests that go on to use them also wait for the stamp of
  // SH, the market asked for last.
  bool waitForFiles() {
    return orvex::testing::waitUntil([&] { return QFile::exists(chainFile("sz")) && QFile::exists(chainFile("sh")); });
  }

  MarketDataServer server;
  std::shared_ptr<MarketDataFeed> feed;
  QuoteMarket market;
};

TEST_F(MarketEndToEndTest, SubscriptionsDeliverTheMarketsQuotes) {
  connectTo(server);
  const MarketStock& pingAn = stock(0, "000001");
  const qint64 now = market.nowPrice(pingAn);
  ASSERT_EQ(api->SubscribeMarketData(BUSI_DEEPMARKET, OP_ADD, "SZ000001,SH600000"), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_DEEPMARKET, 2));
  // The call is copied into a local because b refers to bytes inside it and would not outlive a
  // temporary.
  const SpiCall book = spi.data(BUSI_DEEPMARKET)[0];
  EXPECT_EQ(book.requestId, 0) << "a push";
  const auto& b = book.as<ST_HQStockDataField>();
  EXPECT_STREQ(b.market, "SZ");
  EXPECT_STREQ(b.code, "000001");
  // Unary plus makes a value of the field, so the check binds to a temporary and not to a member
  // inside the record. The same is done for the other numeric fields below.
  EXPECT_EQ(+b.decimal, 2);
  // Prices here are whole ten-thousandths: 12.34 is 12340 in the market and 123400 in the record.
  // One unit is allowed for rounding.
  EXPECT_NEAR(+b.lastPrice, tenThousandths(now), 1);
  EXPECT_NEAR(+b.preClose, tenThousandths(pingAn.lastClose), 1);
  EXPECT_NEAR(+b.bidPrice[0], tenThousandths(now - 10), 1);
  EXPECT_EQ(+b.bidVol[4], 50000);
  EXPECT_EQ(+b.askVol[0], 20000);
  // Index 5 is the sixth level, expected to stay zero where the market gives only five.
  EXPECT_EQ(+b.askPrice[5], 0);

  // A market name without a code takes in the whole market. One callback then carries a row for
  // each security, in the market's order.
  ASSERT_EQ(api->SubscribeMarketData(BUSI_LASTPRICE, OP_ADD, "SZ"), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_LASTPRICE, 1));
  const SpiCall prices = spi.data(BUSI_LASTPRICE)[0];
  const auto sz = market.stocksOf(0);
  ASSERT_EQ(prices.count, sz.size());
  for (int i = 0; i < sz.size(); ++i) {
    EXPECT_EQ(std::string(prices.as<ST_HQLastPriceField>(i).code), sz[i].code.toStdString());
    EXPECT_NEAR(+prices.as<ST_HQLastPriceField>(i).lastPrice, tenThousandths(market.nowPrice(sz[i])), 1);
  }

  // This overload names the security by its hash key instead of text, and the cast selects it.
  ASSERT_EQ(api->SubscribeMarketData(BUSI_SNAPSHOT, OP_ADD, static_cast<long long>(api->GetHashKey("SZ", "399001"))), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_SNAPSHOT, 1));
  const SpiCall qCall = spi.data(BUSI_SNAPSHOT)[0];
  const auto& q = qCall.as<ST_HQSnapshotField>();
  const MarketStock& index = stock(0, "399001");
  EXPECT_STREQ(q.code, "399001");
  // Snapshot prices are doubles in whole currency units, so thousandths are divided by 1000. Both
  // sides do the same division, which allows an exact comparison.
  EXPECT_EQ(+q.latest, double(market.nowPrice(index)) / 1000);
  EXPECT_EQ(+q.ttlVol, feed->volumeOf(index));
  EXPECT_EQ(+q.buyQueue[9], 1000);
  EXPECT_EQ(+q.buyQueue[10], 0);
  EXPECT_EQ(+q.indexUpCount, 1200);

  ASSERT_EQ(api->SubscribeMarketData(BUSI_STOCKDATAEX, OP_ADD, "SH600519"), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_STOCKDATAEX, 1));
  const SpiCall exCall = spi.data(BUSI_STOCKDATAEX)[0];
  const auto& ex = exCall.as<stockdataex_ans>();
  const MarketStock& moutai = stock(1, "600519");
  ASSERT_EQ(ex.count, 1);
  EXPECT_EQ(+ex.rows[0].key, uint64_t(QuoteMarket::stockKey(1, "600519")));
  EXPECT_EQ(+ex.rows[0].now, double(market.nowPrice(moutai)) / 1000);
  // The volume of this record is in hundreds, while the snapshot above has it undivided.
  EXPECT_EQ(+ex.rows[0].volume, double(feed->volumeOf(moutai)) / 100);
  EXPECT_EQ(+ex.rows[0].buyVol[1], 200.0);
  EXPECT_EQ(+ex.rows[0].buyQueueCount, 3);
  EXPECT_EQ(+ex.rows[0].sellQueue[0].vol, 7.0);

  // Unsubscribing is acknowledged without data.
  const std::size_t before = spi.calls().size();
  // The return value says only that the request was sent. That no callback follows can be seen
  // only by waiting a while and comparing the counts.
  ASSERT_EQ(api->SubscribeMarketData(BUSI_DEEPMARKET, OP_DEL, "SZ000001"), 0);
  orvex::testing::settle(150);
  EXPECT_EQ(spi.calls().size(), before);

  // The STAR-market subscription goes through Request.
  const kcb_req kcb{0, 1, "688001"};
  int id = 0;
  ASSERT_EQ(api->Request(BUSI_KCB, &kcb, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_KCB, 1));
  const SpiCall kCall = spi.data(BUSI_KCB)[0];
  const auto& k = kCall.as<kcb_ans>();
  EXPECT_EQ(+k.row.key, uint64_t(QuoteMarket::stockKey(1, "688001")));
  EXPECT_EQ(+k.row.price, double(market.nowPrice(stock(1, "688001"))) / 1000);
  EXPECT_EQ(+k.row.orderVol[2], 500.0);

  // A K-line push is logged only.
  server.push(20001, feed->kline(moutai));
  orvex::testing::settle(150);
  // Ends the api before the log is read, so the line for the push, which has no callback to wait
  // for, is in the text.
  release();
  EXPECT_TRUE(logText().contains("stkcode:600519\r\ndate:"));
}

TEST_F(MarketEndToEndTest, QueriesDeliverTheMarketsAnswers) {
  connectTo(server);
  const MarketStock& pingAn = stock(0, "000001");
  const MarketStock& spdb = stock(1, "600000");
  int id = 0;

  const codechain_req chain{0, 0, 0};
  ASSERT_EQ(api->Request(BUSI_CODECHAIN, &chain, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_CODECHAIN, 1));
  const SpiCall codes = spi.data(BUSI_CODECHAIN)[0];
  // An answer carries the id that Request handed out, unlike a push, which carries 0.
  EXPECT_EQ(codes.requestId, id);
  const auto& c = codes.as<codechain_ans>();
  ASSERT_EQ(c.count, market.stocksOf(0).size());
  EXPECT_EQ(std::string(c.rows[0].code), market.stocksOf(0)[0].code.toStdString());
  // The callback gives names in GBK. The code-chain files hold the same names in UTF-8.
  EXPECT_EQ(std::string(c.rows[0].name), UTF8toGBK(market.stocksOf(0)[0].name.toStdString()));
  EXPECT_EQ(+c.rows[0].fz[3], 900);
  EXPECT_EQ(+c.rows[0].fz[7], 900);

  // With -1 the answer covers both markets, and row 1 is the one numbered 1.
  const marketinfo_req info{0, -1};
  ASSERT_EQ(api->Request(BUSI_MARKETINFO, &info, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_MARKETINFO, 1));
  const SpiCall markets = spi.data(BUSI_MARKETINFO)[0];
  ASSERT_EQ(markets.count, 2);
  const auto& sh = markets.as<ST_HQMarketInfoField>(1);
  EXPECT_EQ(+sh.market, 1);
  EXPECT_EQ(+sh.year, market.tradingDate.year());
  EXPECT_EQ(+sh.month, market.tradingDate.month());
  EXPECT_EQ(+sh.hour, market.serverClock.hour());
  EXPECT_EQ(+sh.minute, market.serverClock.minute());
  EXPECT_EQ(+sh.infHms, market.markets[1].stamp);
  EXPECT_EQ(+sh.common[0], 570);

  // The request has a variable length, a header followed by its items, so it is built in a byte
  // buffer with room for two. The vector starts out zeroed, which leaves the rest of each code
  // field filled with zeros.
  std::vector<char> two(sizeof(singledepth_req) + 2 * sizeof(singledepth_item));
  auto* depth = reinterpret_cast<singledepth_req*>(two.data());
  depth->count = 2;
  depth->items[0].setcode = 0;
  std::strcpy(depth->items[0].code, "000001");
  depth->items[1].setcode = 1;
  std::strcpy(depth->items[1].code, "600000");
  ASSERT_EQ(api->Request(BUSI_SINGLEDEPTHMD, two.data(), id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_SINGLEDEPTHMD, 1));
  const SpiCall listCall = spi.data(BUSI_SINGLEDEPTHMD)[0];
  const auto& list = listCall.as<stockdataex_ans>();
  ASSERT_EQ(list.count, 2);
  // Rows come in the order of the request, so the second is 600000.
  EXPECT_EQ(+list.rows[1].now, double(market.nowPrice(spdb)) / 1000);

  const auction_req auction{0, 0, "000001"};
  ASSERT_EQ(api->Request(BUSI_AUCTION, &auction, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_AUCTION, 1));
  const SpiCall aCall = spi.data(BUSI_AUCTION)[0];
  const auto& a = aCall.as<auction_ans>();
  ASSERT_EQ(a.count, 10);
  EXPECT_EQ(+a.rows[9].nowVol, 1000.0);
  EXPECT_EQ(+a.rows[0].nowPrice, double(pingAn.lastClose) / 1000);

  // Asks for two days by hash key. One Request becomes two service queries, the chart and a
  // snapshot, and the caller gets a single callback with both.
  const timechart_req chart{0, api->GetHashKey("SZ", "000001"), 2};
  ASSERT_EQ(api->Request(BUSI_TIMECHART, &chart, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_TIMECHART, 1));
  const SpiCall chartCall = spi.data(BUSI_TIMECHART)[0];
  EXPECT_EQ(chartCall.requestId, id);
  const auto& days = chartCall.as<combzst_nday_ans>();
  // The days follow each other in one array, so the count is twice that of one day.
  EXPECT_EQ(+days.count, 2 * MarketDataFeed::kMinutesPerDay);
  EXPECT_EQ(+days.preClose, double(pingAn.lastClose) / 1000);
  EXPECT_EQ(+days.snapshot.key, uint64_t(QuoteMarket::stockKey(0, "000001")));
  EXPECT_EQ(+days.snapshot.now, double(market.nowPrice(pingAn)) / 1000);
  EXPECT_EQ(+days.rows[0].minute, 930);
  // Minutes are written as hour times 100 plus minute. Index 240 closes the first day at 15:00.
  EXPECT_EQ(+days.rows[240].minute, 1500);
  // The volume is in hundreds here too: 1000 + 100 * 240 is 25000, which gives 250.
  EXPECT_EQ(+days.rows[240].vol, (1000 + 100 * 240) / 100);

  const histimechart_req past{0, 20261201, 1, "600000"};
  ASSERT_EQ(api->Request(BUSI_HISTIMECHART, &past, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_HISTIMECHART, 1));
  const SpiCall hisCall = spi.data(BUSI_HISTIMECHART)[0];
  const auto& his = hisCall.as<histimechart_ans>();
  EXPECT_EQ(+his.count, MarketDataFeed::kMinutesPerDay);
  EXPECT_EQ(+his.rows[0].date, 20261201);

  const fjb_req fjb{0, 1, "600000"};
  ASSERT_EQ(api->Request(BUSI_FJB, &fjb, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_FJB, 1));
  const SpiCall pvCall = spi.data(BUSI_FJB)[0];
  const auto& pv = pvCall.as<fjb_ans>();
  EXPECT_EQ(+pv.count, 7);
  EXPECT_EQ(+pv.snapshot.key, uint64_t(QuoteMarket::stockKey(1, "600000")));
  // Unlike the other prices in this test, this one stays in thousandths and is not divided by
  // 1000. The tolerance covers floating-point noise only.
  EXPECT_NEAR(+pv.rows[3].price, double(market.nowPrice(spdb)), 1e-6);
  EXPECT_EQ(+pv.rows[3].vol, 130);

  fbb_req ticks{0, 0, "000001", 0, 50};
  ASSERT_EQ(api->Request(BUSI_FBB, &ticks, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_FBB, 1));
  EXPECT_EQ(spi.data(BUSI_FBB)[0].as<fbb_ans>().count, 50);
  // Starts the second query at tick 100, so what comes back is the rest of the day after it.
  ticks.startxh = 100;
  ASSERT_EQ(api->Request(BUSI_FBB, &ticks, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_FBB, 2));
  EXPECT_EQ(spi.data(BUSI_FBB)[1].as<fbb_ans>().count, MarketDataFeed::kTicksPerDay - 100);
  // The caller never supplied this key. The api keeps a position from the first answer of 50 ticks
  // and sends it along with the next query for the security.
  EXPECT_EQ(paramsOf(requestsOf(server, 40010).last()).at("lasttickkey"), std::to_string(MarketDataFeed::tickKey(50)));

  // An unknown security: the service's error reaches OnError.
  const auction_req unknown{0, 0, "999999"};
  // Request still returns 0, because the query was sent. The failure comes later through OnError,
  // with the same id and the service's text.
  ASSERT_EQ(api->Request(BUSI_AUCTION, &unknown, id), 0);
  ASSERT_TRUE(spi.waitFor(SpiCall::Error, 1));
  EXPECT_EQ(spi.errors()[0].type, BUSI_AUCTION);
  EXPECT_EQ(spi.errors()[0].requestId, id);
  EXPECT_EQ(spi.errors()[0].bytes, "no such security");
}

TEST_F(MarketEndToEndTest, JoinedQueriesWithALateOrMissingPart) {
  fmdc::marketDataSettings().requestTimeout = 50;  // 50 × 20 ms
  connectTo(server);
  int id = 0;
  const timechart_req chart{0, api->GetHashKey("SZ", "000001"), 1};
  // The delay of 300 ms stays below the time-out of one second, so the chart has to be held until
  // its snapshot arrives and must not be given up.
  server.setFunctionDelay(40007, 300);  // the snapshot comes after the chart
  ASSERT_EQ(api->Request(BUSI_TIMECHART, &chart, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_TIMECHART, 1));
  EXPECT_EQ(+spi.data(BUSI_TIMECHART)[0].as<combzst_nday_ans>().snapshot.key, uint64_t(QuoteMarket::stockKey(0, "000001")));
  // The snapshot half belongs to the joined answer and must not also be delivered as a query of
  // its own.
  EXPECT_TRUE(spi.data(BUSI_SINGLEDEPTHMD).empty());

  // The snapshot first, answered at once: it still finds its pair, every
  // time (its answer may come before Request has returned).
  server.setFunctionDelay(40007, 0);
  // Now the other half is the slow one, so the snapshot is the part that has to be held.
  server.setFunctionDelay(40009, 100);
  const fjb_req fjb{0, 0, "000001"};
  std::set<int> ids;
  // Whether the answer overtakes the return of Request depends on timing, so one round could pass
  // by luck. The ids are collected to check that each callback belongs to one of these requests.
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(api->Request(BUSI_FJB, &fjb, id), 0);
    ids.insert(id);
  }
  ASSERT_TRUE(spi.waitForData(BUSI_FJB, 10));
  for (const SpiCall& c : spi.data(BUSI_FJB)) EXPECT_EQ(ids.count(c.requestId), 1u);
  EXPECT_TRUE(spi.data(BUSI_SINGLEDEPTHMD).empty());

  // A part that never comes: the transport gives it up, the other part is
  // dropped without a call once older than the request time-out (1 s here).
  server.setFunctionDelay(40009, -1);
  ASSERT_EQ(api->Request(BUSI_FJB, &fjb, id), 0);
  orvex::testing::settle(200);  // the snapshot is in and held
  // While one half is missing, the id stays registered as a joined request.
  EXPECT_EQ(CMarketApiImpProbe::associated(*api).count(id), 1u);
  // Moves the clock 400 seconds ahead, far beyond the limit of one second, so the held part is old
  // at the next check without a real wait.
  clockOffsetSeconds() += 400;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return CMarketApiImpProbe::associated(*api).empty(); }));
  EXPECT_EQ(CMarketApiImpProbe::fjbHeld(*api), 0u);
  // Still the ten from the loop above: the incomplete pair was dropped without a callback.
  EXPECT_EQ(spi.data(BUSI_FJB).size(), 10u);
  EXPECT_TRUE(spi.data(BUSI_SINGLEDEPTHMD).empty());
}

// ---- Code-chain files --------------------------------------------------------------

TEST_F(MarketEndToEndTest, TimedDownloadWritesSortedFiles) {
  QuoteMarket m = feed->market();
  // A fixed date makes the stamp in the file predictable.
  m.tradingDate = QDate(2024, 1, 2);
  MarketStock twelve;
  twelve.setcode = 0;
  // Twelve characters are as many as the code field holds, which leaves no room for a terminating
  // zero.
  twelve.code = "123456789012";
  twelve.name = QString::fromUtf8("十二位代码");
  m.stocks.append(twelve);
  feed->setMarket(m);
  // Makes both lists long enough to count as complete. The test with the cut file shows that 999
  // records are too few.
  feed->setCodeChainExtraRows(1000);
  connectTo(server);
  ASSERT_TRUE(waitForFiles());
  // SH is asked for after SZ, so once its stamp is set both downloads are finished.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return CMarketApiImpProbe::chainStamp(*api, 1) != 0; }));

  for (const char* id : {"SZ", "SH"}) {
    SCOPED_TRACE(id);
    const QByteArray bytes = orvex::testing::readFile(chainFile(id[1] == 'Z' ? "sz" : "sh"));
    const QVector<MarketStock> expected = feed->chainOf(id);
    ASSERT_GE(expected.size(), 1000);
    // The file is an 8-byte stamp followed by records of 120 bytes: market at 0, code at 4, name
    // at 16 and key at 112. The second record therefore begins at byte 128.
    ASSERT_EQ(bytes.size(), 8 + 120 * expected.size());
    uint64_t stamp;
    std::memcpy(&stamp, bytes.constData(), 8);
    // The date times 1000000000 plus the market's own stamp: 20240102 followed by 93000 padded to
    // nine digits.
    EXPECT_EQ(stamp, 20240102000093000ULL);
    std::vector<std::string> texts;
    for (int i = 0; i < expected.size(); ++i) {
      const char* r = bytes.constData() + 8 + 120 * i;
      EXPECT_EQ(std::string(r), id);
      // The length is capped at 12 because a full code has no terminator, and reading on would run
      // into the name.
      const std::string code(r + 4, strnlen(r + 4, 12));
      texts.push_back(id + code);
      uint64_t key;
      std::memcpy(&key, r + 112, 8);
      EXPECT_EQ(key, uint64_t(QuoteMarket::stockKey(id[1] == 'Z' ? 0 : 1, QByteArray::fromStdString(code))));
      // Looked up by code, since the file is sorted and the feed's list need not be in that order.
      const auto s = std::find_if(expected.begin(), expected.end(),
                                  [&](const MarketStock& e) { return e.code.toStdString() == code; });
      ASSERT_NE(s, expected.end()) << code;
      EXPECT_EQ(std::string(r + 16, strnlen(r + 16, 32)), s->name.toStdString()) << "UTF-8 name at 16";
    }
    // The order is that of market and code joined as text, not that of the numeric keys.
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  }
  const QByteArray sz = orvex::testing::readFile(chainFile("sz"));
  const int at = sz.indexOf("123456789012");
  ASSERT_GT(at, 0);
  EXPECT_EQ((at - 8) % 120, 4);
  EXPECT_NE(sz[at + 12], '\0') << "twelve characters fill the field: the name follows at once";
  // The api made these queries for itself, so their answers fill the files and must not reach the
  // caller.
  EXPECT_TRUE(spi.data(BUSI_CODECHAIN).empty());
  EXPECT_TRUE(spi.data(BUSI_MARKETINFO).empty());

  // Only the market whose stamp changed is downloaded again.
  const int before = requestsOf(server, 60002).size();
  // Only the first market's stamp moves, by one. The feed works on its own copy, so the change
  // counts once setMarket has been called.
  m.markets[0].stamp = 93001;
  feed->setMarket(m);
  // Dropping the session makes the api connect again, and after connecting it compares the
  // service's stamps with its own.
  server.closeSessions(false);
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 2));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return CMarketApiImpProbe::chainStamp(*api, 0) == 20240102000093001ULL; }));
  const auto after = requestsOf(server, 60002).mid(before);
  ASSERT_EQ(after.size(), 1);
  // Compares the whole map, so any further parameter would fail the test as well.
  EXPECT_EQ(paramsOf(after[0]), (std::map<std::string, std::string>{{"market", "SZ,"}, {"startxh", "0"}}));
}

TEST_F(MarketEndToEndTest, BothMarketsChangedAreAskedInOrder) {
  connectTo(server);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(server, 60002).size() >= 2; }));
  const auto asked = requestsOf(server, 60002);
  // The wait for the SH stamp in the other tests relies on this order.
  EXPECT_EQ(paramsOf(asked[0]).at("market"), "SZ,");
  EXPECT_EQ(paramsOf(asked[1]).at("market"), "SH,");
  EXPECT_TRUE(paramsOf(asked[0]).count("startxh"));
}

TEST_F(MarketEndToEndTest, AShortFileIsLoadedAndItsMarketReloaded) {
  feed->setCodeChainExtraRows(1000);
  // Files as the first download writes them, SZ then cut to 999 records.
  connectTo(server);
  ASSERT_TRUE(waitForFiles());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return CMarketApiImpProbe::chainStamp(*api, 1) != 0; }));
  // The api has to be gone before the file is cut, so that it cannot write the file again behind
  // the test's back.
  release();
  QFile sz(chainFile("sz"));
  // Cuts exactly at the end of a record. The file stays well formed and is merely short.
  ASSERT_TRUE(sz.resize(8 + 120 * 999));

  spi.clear();
  const int before = requestsOf(server, 60002).size();
  create();
  api->Init(&spi);
  // The keys are available right after Init, before any server is registered, and those of the
  // short file are loaded too.
  EXPECT_GE(CMarketApiImpProbe::keyCount(*api), 999u + 1000u);
  // A stamp of zero matches nothing the service reports, so this market is downloaded at the next
  // connection, while the SH stamp from its file is kept.
  EXPECT_EQ(CMarketApiImpProbe::chainStamp(*api, 0), 0u);
  EXPECT_NE(CMarketApiImpProbe::chainStamp(*api, 1), 0u);
  api->RegisterServer(server.entry().toStdString().c_str());
  ASSERT_TRUE(api->Start());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return CMarketApiImpProbe::chainStamp(*api, 0) != 0; }));
  const auto after = requestsOf(server, 60002).mid(before);
  ASSERT_EQ(after.size(), 1) << "the SH file was complete";
  EXPECT_EQ(paramsOf(after[0]).at("market"), "SZ,");
  // The download replaced the short file with a full one: the stamp and 120 bytes for each
  // security in the feed's list.
  EXPECT_EQ(QFileInfo(chainFile("sz")).size(), 8 + 120 * feed->chainOf("SZ").size());
}

}  // namespace
}  // namespace quorin_test
