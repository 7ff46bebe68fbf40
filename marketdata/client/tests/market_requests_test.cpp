// What the service sees for each subscription and query, the bookkeeping of
// joined and paged queries, and the timed market-information query.
#include "marketdata/client/tests/market_fixture.h"
#include "marketdata/schema/PBFbbAns.pb.h"

#include <cstring>

namespace quorin_test {
namespace {

using namespace HQAPI;
using orvex::testing::MarketDataServer;
using Params = std::map<std::string, std::string>;

class MarketRequestsTest : public MarketApiTest {
 protected:
  // Connected, after the connection's own market-information query.
  void connect() {
    connectTo(server);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(server, 60003).size() >= 1; }));
    base = server.requests().size();
  }
  // Requests since `connect`.
  int sent() const { return server.requests().size() - base; }
  bool waitSent(int n) { return orvex::testing::waitUntil([&] { return sent() >= n; }); }
  MarketDataServer::Request lastSent() const { return server.requests().last(); }
  QList<MarketDataServer::Request> allSent() const { return server.requests().mid(base); }

  MarketDataServer server;
  int base = 0;
};

TEST_F(MarketRequestsTest, SubscriptionsByTextAndByKey) {
  connect();
  struct Case {
    BUSITYPE type;
    int op;
    const char* codes;
    int32_t funcid;
    const char* word;
    const char* key;
  } cases[] = {
      {BUSI_SNAPSHOT, OP_ADD, "SZ", 10001, "add", "market"},
      {BUSI_SNAPSHOT, OP_ADD, "SZ000001", 10001, "add", "stkcode"},
      {BUSI_DEEPMARKET, OP_DEL, "SZ000001,SH600000", 10002, "del", "stkcode"},
      {BUSI_LASTPRICE, OP_RESET, "SH", 10003, "reset", "market"},
      {BUSI_STOCKDATAEX, OP_DELALL, "SZ,SH", 10005, "delall", "stkcode"},
      {BUSI_SNAPSHOT, 9, "SH600000", 10001, "add", "stkcode"},
      {BUSI_AUCTION, OP_ADD, "SZ000001", 0, "add", "stkcode"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    EXPECT_EQ(api->SubscribeMarketData(c.type, OPTYPE(c.op), c.codes), 0);
    ASSERT_TRUE(waitSent(++n));
    const MarketDataServer::Request r = lastSent();
    std::string type;
    EXPECT_EQ(r.funcid, c.funcid);
    EXPECT_EQ(paramsOf(r, &type), (Params{{c.key, c.codes}}));
    EXPECT_EQ(type, c.word);
  }

  EXPECT_EQ(api->SubscribeMarketData(BUSI_SNAPSHOT, OP_ADD, ""), -1);
  EXPECT_EQ(api->SubscribeMarketData(BUSI_SNAPSHOT, OP_ADD, static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(api->SubscribeMarketData(BUSI_SNAPSHOT, OP_ADD, 0x1234LL), -1) << "a key nobody knows";
  const uint64_t key = api->GetHashKey("SZ", "000002");
  EXPECT_EQ(api->SubscribeMarketData(BUSI_DEEPMARKET, OP_ADD, static_cast<long long>(key)), 0);
  ASSERT_TRUE(waitSent(++n));
  EXPECT_EQ(paramsOf(lastSent()), (Params{{"stkcode", "SZ000002"}}));
  orvex::testing::settle(100);
  EXPECT_EQ(sent(), n) << "refused calls send nothing";
  release();
  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("] nkey=4660 error."));
  EXPECT_TRUE(log.contains(" unsubscribe SZ000001,SH600000 end...ok!"));
  EXPECT_TRUE(log.contains(" resubscribe SH end...ok!"));
  EXPECT_TRUE(log.contains(" unsubscribe All SZ,SH end...ok!"));
}

TEST_F(MarketRequestsTest, QueriesAndTheirParameters) {
  MarketDataServer::Answer noMarkets;  // an empty list, as the answer to a query
  noMarkets.funcid = 61003;
  server.setAnswer(60003, noMarkets);
  connect();
  const uint64_t key = api->GetHashKey("SZ", "000001");
  int id = 0;
  int n = 0;
  auto request = [&](BUSITYPE type, const void* argument) {
    id = 0;
    EXPECT_EQ(api->Request(type, argument, id), 0);
    EXPECT_GT(id, 0);
  };

  timechart_req chart{0, key, 5};
  request(BUSI_TIMECHART, &chart);
  ASSERT_TRUE(waitSent(n += 2));
  auto all = allSent();
  EXPECT_EQ(all[0].funcid, 40007);
  EXPECT_EQ(paramsOf(all[0]), (Params{{"stkcode", "SZ000001"}}));
  EXPECT_EQ(all[1].funcid, 40001);
  EXPECT_EQ(paramsOf(all[1]), (Params{{"stkcode", "SZ000001"}, {"days", "5"}}));
  EXPECT_EQ(all[1].reqid, QByteArray::number(id)) << "the main request's id comes back";
  EXPECT_EQ(CMarketApiImpProbe::associated(*api).at(id), std::make_pair(all[0].reqid.toInt(), 40001));

  fjb_req fjb{0, 1, "600000"};
  request(BUSI_FJB, &fjb);
  ASSERT_TRUE(waitSent(n += 2));
  all = allSent();
  const auto fjbMain = all.last();
  const auto fjbSnapshot = all[all.size() - 2];
  EXPECT_EQ(fjbSnapshot.funcid, 40007);
  EXPECT_EQ(fjbMain.funcid, 40009);
  EXPECT_EQ(fjbSnapshot.param, fjbMain.param) << "the same parameters go with both";
  EXPECT_EQ(paramsOf(fjbMain), (Params{{"stkcode", "SH600000"}}));

  struct Case {
    BUSITYPE type;
    std::vector<char> argument;
    int32_t funcid;
    Params params;
    std::string word;
  };
  auto bytes = [](const auto& record) {
    return std::vector<char>(reinterpret_cast<const char*>(&record), reinterpret_cast<const char*>(&record) + sizeof record);
  };
  std::vector<char> two(sizeof(singledepth_req) + 2 * sizeof(singledepth_item));
  {
    auto* r = reinterpret_cast<singledepth_req*>(two.data());
    r->count = 2;
    r->items[0].setcode = 0;
    std::strcpy(r->items[0].code, "000001");
    r->items[1].setcode = 1;
    std::strcpy(r->items[1].code, "600000");
  }
  std::vector<char> none(sizeof(singledepth_req));
  const Case cases[] = {
      {BUSI_CODECHAIN, bytes(codechain_req{0, 1, 20}), 60002, {{"market", "SH"}, {"startxh", "20"}}, ""},
      {BUSI_MARKETINFO, bytes(marketinfo_req{0, -1}), 60003, {{"market", "SZ,SH"}}, ""},
      {BUSI_SINGLEDEPTHMD, two, 40007, {{"stkcode", "SZ000001,SH600000,"}}, ""},
      {BUSI_SINGLEDEPTHMD, none, 40007, {{"market", ""}}, ""},
      {BUSI_AUCTION, bytes(auction_req{0, 0, "000002"}), 40008, {{"stkcode", "SZ000002"}}, ""},
      {BUSI_HISTIMECHART, bytes(histimechart_req{0, 20240102, 1, "600036"}), 40002,
       {{"stkcode", "SH600036"}, {"date", "20240102"}}, ""},
      {BUSI_KCB, bytes(kcb_req{-1, 1, "688001"}), 10004, {{"stkcode", "SH688001"}}, "add"},
      {BUSI_KCB, bytes(kcb_req{3, 1, "688001"}), 10004, {{"stkcode", "SH688001"}}, "delall"},
      {BUSI_AUCTION, bytes(auction_req{0, 7, "000002"}), 40008, {{"stkcode", "000002"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcid);
    request(c.type, c.argument.data());
    ASSERT_TRUE(waitSent(++n));
    std::string word;
    const auto r = lastSent();
    EXPECT_EQ(r.funcid, c.funcid);
    EXPECT_EQ(paramsOf(r, &word), c.params);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(r.reqid, QByteArray::number(id));
  }
  // A 60003 sent through Request is a query: its answer reaches the caller,
  // even an empty one.
  ASSERT_TRUE(spi.waitForData(BUSI_MARKETINFO, 1));
  EXPECT_EQ(spi.data(BUSI_MARKETINFO)[0].count, 0);
  release();
  const QByteArray log = logText();
  EXPECT_TRUE(log.contains(" type=CodeChain fundid=60002 param:setcode=SH startxh=20 end...ok"));
  EXPECT_TRUE(log.contains(" type=KCB fundid=10004 param: stkcode=SH,code=688001,op=3,cancel all subscribe end...ok"));
  EXPECT_TRUE(log.contains("associatedReuestid="));
}

TEST_F(MarketRequestsTest, RefusedQueriesSendNothing) {
  connect();
  int id = 77;
  const marketinfo_req info{0, 0};
  EXPECT_EQ(api->Request(BUSI_MARKETINFO, nullptr, id), -1);
  EXPECT_EQ(api->Request(BUSI_DEEPMARKET, &info, id), -1);
  EXPECT_EQ(api->Request(BUSI_STOCKDATAEX, &info, id), -1);
  EXPECT_EQ(api->Request(BUSITYPE(-3), &info, id), -1);
  const timechart_req unknown{0, 0x42, 5};
  EXPECT_EQ(api->Request(BUSI_TIMECHART, &unknown, id), -1);
  EXPECT_EQ(id, 77) << "not written";
  orvex::testing::settle(100);
  EXPECT_EQ(sent(), 0);
  release();
  const QByteArray log = logText();
  EXPECT_EQ(log.count("] wrong busitype, error!!!"), 3);
  EXPECT_TRUE(log.contains("] TimeChart funcid=40001 param error! nkey=66 error."));
}

TEST_F(MarketRequestsTest, TickPagesContinueFromTheLastKey) {
  repository::message::PBFbbAns page;
  auto* tick = page.add_entrys();
  tick->set_market("SZ");
  tick->set_stkcode("000001");
  page.set_lasttickkey(777);
  MarketDataServer::Answer answer{0, QByteArray::fromStdString(page.SerializeAsString())};
  answer.funcid = 41010;
  server.setAnswer(40010, answer);
  connect();

  fbb_req first{0, 0, "000001", 0, 50};
  int id = 0;
  ASSERT_EQ(api->Request(BUSI_FBB, &first, id), 0);
  ASSERT_TRUE(spi.waitForData(BUSI_FBB, 1));
  EXPECT_EQ(paramsOf(lastSent()), (Params{{"stkcode", "SZ000001"}, {"startxh", "0"}, {"num", "50"}, {"lasttickkey", "0"}}));
  fbb_req next{0, 0, "000001", 50, 50};
  ASSERT_EQ(api->Request(BUSI_FBB, &next, id), 0);
  ASSERT_TRUE(waitSent(2));
  EXPECT_EQ(paramsOf(lastSent()).at("lasttickkey"), "777");
  // A new first page starts over.
  ASSERT_EQ(api->Request(BUSI_FBB, &first, id), 0);
  ASSERT_TRUE(waitSent(3));
  EXPECT_EQ(paramsOf(lastSent()).at("lasttickkey"), "0");
}

// ---- The timed market-information query ----------------------------------------

TEST(TimedInterval, ClockWindowAndTheRandomDraw) {
  fmdc::resetMarketDataSettings();
  ST_TimedTask task;
  task.interval = 120;
  struct Case {
    int16_t serverTime;
    uint32_t hhmm;
    uint32_t interval;
    uint32_t draw;
    uint32_t expected;
  } cases[] = {
      {0, 1405, 120, 5, 120},      {830, 830, 120, 5, 120},   {800, 800, 120, 5, 120},
      {905, 905, 120, 5, 120},     {906, 906, 120, 0, 1800},  {1405, 1405, 120, 1799, 3599},
      {1405, 1405, 120, 1800, 1800}, {830, 830, 300, 5, 300},  {830, 830, 60, 5, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hhmm);
    task.hhmm = c.hhmm;
    task.interval = c.interval;
    uint32_t seed = 0;
    fmdc::marketDataSettings().timedQueryDraw = [&](uint32_t s) {
      seed = s;
      return c.draw;
    };
    EXPECT_EQ(CMarketApiImp::nextTimedInterval(c.serverTime, task, TIMED_CODECHAIN), c.expected);
  }
  fmdc::resetMarketDataSettings();
  task.hhmm = 1405;
  for (int i = 0; i < 20; ++i) {
    const uint32_t v = CMarketApiImp::nextTimedInterval(1405, task, TIMED_CODECHAIN);
    EXPECT_GE(v, 1800u);
    EXPECT_LE(v, 3599u);
  }
}

class TimedQueryTest : public MarketRequestsTest {
 protected:
  void SetUp() override {
    MarketRequestsTest::SetUp();
    feed = std::make_shared<orvex::testing::MarketDataFeed>();
    serveMarketData(server, feed);
  }
  void setClock(int hour, int minute) {
    auto m = feed->market();
    m.serverClock = QTime(hour, minute);
    feed->setMarket(m);
  }
  std::shared_ptr<orvex::testing::MarketDataFeed> feed;
};

TEST_F(TimedQueryTest, EachConnectionAsksForMarketInformation) {
  connectTo(server);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(server, 60003).size() >= 1; }));
  EXPECT_EQ(paramsOf(requestsOf(server, 60003)[0]), (Params{{"market", "SZ,SH"}}));
  server.closeSessions(false);
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 2));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(server, 60003).size() >= 2; }));
  EXPECT_EQ(spi.data(BUSI_MARKETINFO).size(), 0u) << "the timed answers stay inside";
}

TEST_F(TimedQueryTest, AfternoonClockDrawsHalfAnHourToAnHour) {
  fmdc::marketDataSettings().timedQuerySecond = std::chrono::milliseconds(1);
  setClock(14, 5);
  connectTo(server);
  // The interval is drawn once the answer's server time is in.
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    return CMarketApiImpProbe::serverTime(*api) != 0 && CMarketApiImpProbe::lastInterval(*api) != 120;
  }));
  EXPECT_EQ(CMarketApiImpProbe::serverTime(*api), 1405);
  EXPECT_GE(CMarketApiImpProbe::lastInterval(*api), 1800u);
  EXPECT_LE(CMarketApiImpProbe::lastInterval(*api), 3599u);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(server, 60003).size() >= 2; })) << "the timer's own run";
}

TEST_F(TimedQueryTest, MorningClockKeepsTwoMinutes) {
  fmdc::marketDataSettings().timedQuerySecond = std::chrono::milliseconds(1);
  setClock(8, 30);
  connectTo(server);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(server, 60003).size() >= 4; }));
  EXPECT_EQ(CMarketApiImpProbe::serverTime(*api), 830);
  EXPECT_EQ(CMarketApiImpProbe::lastInterval(*api), 120u);
}

}  // namespace
}  // namespace quorin_test
