// Answers and pushes handed to cb_message as the transport does: the
// conversion of each record, the joined answers in every order and with
// errors, the failure table's log texts, and what never reaches the caller.
#include "marketdata/client/market_convert.h"
#include "marketdata/client/tests/market_fixture.h"
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/PBkcbAns.pb.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace quorin_test {
namespace {

using namespace HQAPI;

// The payload may contain zero bytes, so it travels as a std::string with its length and never as
// a C string.
template <class Message>
std::string wire(const Message& m) {
  return m.SerializeAsString();
}

// Creates the facade and gives it the spi but never starts it. The tests call cb_message on their
// own thread, so the spi calls are already recorded when message() returns and no waiting is
// needed.
class MarketMessagesTest : public MarketApiTest {
 protected:
  void SetUp() override {
    MarketApiTest::SetUp();
    create();
    api->Init(&spi);
  }
  void message(int requestId, int funcId, int errCode, const std::string& data) {
    api->cb_message(requestId, funcId, errCode, data.data(), unsigned(data.size()));
  }
  // Checks that exactly one call was recorded since the last clear(), so a test that sends several
  // messages has to clear the spi between them.
  std::vector<SpiCall> only() {
    auto calls = spi.calls();
    EXPECT_EQ(calls.size(), 1u);
    return calls;
  }
};

// The smallest usable entry: market and code determine the key that the converted record carries,
// and the price tells entries apart.
repository::message::CurrStockDataEx stockEx(const char* market, const char* code, double now) {
  repository::message::CurrStockDataEx x;
  x.set_market(market);
  x.set_stkcode(code);
  x.set_nowprice(now);
  return x;
}

std::string snapshotList(std::initializer_list<repository::message::CurrStockDataEx> entries) {
  repository::message::CurrStockDataExList list;
  for (const auto& e : entries) *list.add_entrys() = e;
  return wire(list);
}

// The previous close rises by 1 per row so that a test can tell which row it was taken from: 3
// rows from 11.2 give 11.2, 12.2 and 13.2 at minutes 931 to 933. The volume 12345 shows the
// division by 100, which leaves 123.
std::string chart(int rows, double preClose) {
  station::message::TimeChart c;
  for (int i = 0; i < rows; ++i) {
    auto* r = c.add_timechatrow();
    r->set_minute(931 + i);
    r->set_preclose(preClose + i);
    r->set_vol(12345);
  }
  return wire(c);
}

// Row i costs 10.25 + i, so the second row converts to 11250 in thousandths. The volume 199
// becomes 1, which tells cutting off from rounding.
std::string priceVolumes(int rows) {
  repository::message::PBFjbAns f;
  for (int i = 0; i < rows; ++i) {
    auto* r = f.add_entrys();
    r->set_price(10.25 + i);
    r->set_volume(199);
  }
  return wire(f);
}

TEST_F(MarketMessagesTest, OrderBookPushes) {
  // The expected values are ten-thousandths. 9.87659 gives 98765.9 and so 98766, and -0.00005
  // gives -0.5 and so -1. 1e12 would give 1e16, which no int32_t can hold, and becomes 0 just as
  // NaN does.
  struct Case {
    double last;
    int32_t expected;
  } cases[] = {// The nearest count, halves away from zero; no clamped price.
               {10.29, 102900}, {9.87659, 98766}, {-0.00005, -1}, {10.25, 102500}, {-9.87659, -98766},
               {1e12, 0},       {std::nan(""), 0}};
  for (const Case& c : cases) {
    station::message::PBDeepMarketData d;
    d.set_market("SZ");
    d.set_stkcode("15991512345678");  // 14 characters: 11 are kept
    d.set_lastprice(c.last);
    d.set_preclose(9.5);
    d.set_open(9.6);
    // Twelve levels are sent but ten are kept. The tenth has the price 9.0 - 9 × 0.25 = 6.75,
    // hence 67500, and the volume 1000, which is not divided by 100 in this record.
    for (int i = 0; i < 12; ++i) {
      d.add_bidpriceentry(9.0 - i * 0.25);
      d.add_bidvolentry(100 * (i + 1));
    }
    // A single ask level, so that the second one shows that absent levels stay 0.
    d.add_askpriceentry(9.9);
    spi.clear();
    message(0, 10002, 7, wire(d));  // a push's error code is not looked at
    // Kept in a variable because as() returns a reference into the bytes of the call, which would
    // dangle if it came from the temporary vector.
    const SpiCall call = only()[0];
    EXPECT_EQ(call.type, BUSI_DEEPMARKET);
    EXPECT_EQ(call.requestId, 0);
    EXPECT_EQ(call.count, 1);
    const auto& r = call.as<ST_HQStockDataField>();
    EXPECT_EQ(+r.lastPrice, c.expected) << c.last;
    EXPECT_STREQ(r.market, "SZ");
    EXPECT_EQ(std::string(r.code), "15991512345");
    EXPECT_EQ(+r.decimal, 3);
    EXPECT_EQ(+r.preClose, 95000);
    EXPECT_EQ(+r.open, 96000);
    EXPECT_EQ(+r.bidPrice[9], 67500);
    EXPECT_EQ(+r.bidVol[9], 1000);
    EXPECT_EQ(+r.askPrice[0], 99000);
    EXPECT_EQ(+r.askPrice[1], 0);
    // Compared with an explicit length, since a C string comparison would stop at the first zero
    // byte and prove nothing about the rest.
    EXPECT_EQ(std::string(r.reserved5, sizeof r.reserved5), std::string(sizeof r.reserved5, '\0'));
  }
}

// Every price the conversion scales: the last price and the order book
// × 10000, price levels and ticks × 1000, each to its nearest count.
TEST(PriceConversions, EveryScaledPriceIsTheNearestCount) {
  // The two scales can round the same price differently: 1.0005 is exactly 10005 ten-thousandths
  // but 1000.5 thousandths, which goes up to 1001, and 0.00005 gives 0.5, hence 1, on the first
  // scale and 0.05, hence 0, on the second.
  struct Case {
    double price;
    int32_t times10000;
    double times1000;
  } cases[] = {{10.29, 102900, 10290},  {2.653, 26530, 2653}, {35.64, 356400, 35640}, {0.001, 10, 1},
               {-1.23, -12300, -1230},  {1.001, 10010, 1001}, {1.0005, 10005, 1001}, {0.00005, 1, 0}};
  for (const Case& c : cases) {
    station::message::MDEntryLastPrice last;
    last.set_lastprice(c.price);
    ST_HQLastPriceField pushed{};
    quorin::toLastPrice(last, pushed);
    EXPECT_EQ(+pushed.lastPrice, c.times10000) << c.price;
    station::message::PBDeepMarketData book;
    book.set_open(c.price);
    book.add_askpriceentry(c.price);
    ST_HQStockDataField depth{};
    quorin::toDeepMarket(book, 2, depth);
    EXPECT_EQ(+depth.open, c.times10000) << c.price;
    EXPECT_EQ(+depth.askPrice[0], c.times10000) << c.price;
    repository::message::PBPriceVolTable level;
    level.set_price(c.price);
    ST_HQPriceVolField volumes{};
    quorin::toPriceVol(level, volumes);
    EXPECT_EQ(+volumes.price, c.times1000) << c.price;
    repository::message::PBTickData tick;
    tick.set_nowprice(c.price);
    ST_HQTickField ticked{};
    quorin::toTick(tick, ticked);
    EXPECT_EQ(+ticked.price, c.times1000) << c.price;
  }
  // No count: the records' "no price" for × 10000; × 1000 keeps the product.
  EXPECT_EQ(quorin::priceTimes10000(std::nan("")), 0);
  // The product 1e16 lies outside int32_t, on either side of zero, and gives 0 instead of the
  // nearest limit.
  EXPECT_EQ(quorin::priceTimes10000(1e12), 0);
  EXPECT_EQ(quorin::priceTimes10000(-1e12), 0);
  // NaN equals nothing, not even itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(quorin::priceTimes1000(std::nan(""))));
  // This scale yields a double, which has room for 1e303, so a huge price is not replaced by 0.
  EXPECT_EQ(quorin::priceTimes1000(1e300), 1e303);
}

TEST_F(MarketMessagesTest, LastPricesAndSnapshots) {
  station::message::PBLastPrice none;
  message(0, 10003, 0, wire(none));
  EXPECT_TRUE(spi.calls().empty()) << "no entries, no call";

  station::message::PBLastPrice three;
  // Three entries in one push make one call with count 3, not three calls; the last record is the
  // one that proves the spacing of the array.
  for (const char* code : {"600000", "600036", "600519"}) {
    auto* e = three.add_entrys();
    e->set_market("SH");
    e->set_stkcode(code);
    e->set_lastprice(10.5);
  }
  message(0, 10003, 0, wire(three));
  const SpiCall prices = only()[0];
  EXPECT_EQ(prices.count, 3);
  EXPECT_EQ(std::string(prices.as<ST_HQLastPriceField>(2).code), "600519");
  EXPECT_EQ(+prices.as<ST_HQLastPriceField>(2).lastPrice, 105000);

  station::message::SubHq q;
  q.set_market("SH");
  q.set_stkcode("600000");
  // Set so that the check of the reserved bytes below can show that the time is left out.
  q.set_time(123456);
  q.set_latest(10.3);
  q.set_buypricecount(0x100000005LL);  // low 32 bits: 5
  // Entry i holds 100 + i. Slot 9 must hold 109 and slot 10 must stay 0, although the push has an
  // entry for it.
  for (int i = 0; i < 20; ++i) q.add_buyqueue(100 + i);
  for (int i = 0; i < 12; ++i) q.add_sellvol(i);
  spi.clear();
  message(0, 10001, 0, wire(q));
  const SpiCall sCall = only()[0];
  const auto& s = sCall.as<ST_HQSnapshotField>();
  EXPECT_EQ(+s.latest, 10.3);
  EXPECT_EQ(+s.buyPriceCount, 5);
  EXPECT_EQ(+s.buyQueue[9], 109);
  EXPECT_EQ(+s.buyQueue[10], 0) << "the queues too take ten entries";
  EXPECT_EQ(+s.sellVol[9], 9);
  EXPECT_EQ(std::string(s.reserved1, 8), std::string(8, '\0')) << "the time is not copied";
}

TEST_F(MarketMessagesTest, ExtendedSnapshotConversion) {
  repository::message::CurrStockDataEx x = stockEx("SZ", "000001", 11.2);
  x.set_amount(1000);
  // With volume 0 there is nothing to divide the amount by, and the average price has to be 0, not
  // infinity.
  x.set_volume(0);
  for (int i = 0; i < 12; ++i) {
    x.add_buypricearray(11.1 - i * 0.01);
    // The level volumes are divided as integers, 199 / 100 = 1, whereas the queue volumes below
    // keep their fraction and become 1.99.
    x.add_buyvolumearray(199);
  }
  // Sixty entries against a limit of fifty. The state holds the index, so slot 49 shows that the
  // first fifty are kept in order.
  for (int i = 0; i < 60; ++i) {
    auto* e = x.mutable_buyqueue()->add_entrys();
    e->set_vol(199);
    e->set_state(i);
  }
  // Only the low 32 bits reach the record, which leaves 7.
  x.set_tickcount(0x100000007LL);
  message(0, 10005, 0, wire(x));
  const SpiCall call = only()[0];
  // A pushed snapshot is wrapped like the answer to a query, with a header that counts one row.
  const auto& answer = call.as<stockdataex_ans>();
  ASSERT_EQ(answer.count, 1);
  const ST_HQStockDataExField& r = answer.rows[0];
  EXPECT_EQ(+r.key, 0x5B58C4F13FCEAE31ULL);
  EXPECT_EQ(+r.avgPrice, 0) << "volume 0";
  EXPECT_EQ(+r.buyVol[0], 1.0) << "integer division";
  EXPECT_EQ(+r.buyVol[9], 1.0);
  // An exact comparison of doubles holds because the price passes through unscaled and the
  // expected value comes from the same expression.
  EXPECT_EQ(+r.buyPrice[9], 11.1 - 9 * 0.01);
  EXPECT_EQ(+r.buyQueueCount, 50);
  EXPECT_EQ(+r.buyQueue[0].vol, 1.99);
  EXPECT_EQ(+r.buyQueue[49].state, 49);
  EXPECT_EQ(+r.sellQueueCount, 0) << "an absent queue is empty";
  EXPECT_EQ(+r.tickCount, 7);

  // Volumes this close to zero, of either sign, count as zero; dividing the amount of 1000 by them
  // would give an average around 2e10.
  for (double volume : {0.00000005, -0.00000005}) {
    x.set_volume(volume);
    spi.clear();
    message(0, 10005, 0, wire(x));
    EXPECT_EQ(+only()[0].as<stockdataex_ans>().rows[0].avgPrice, 0);
  }
  x.set_volume(500);
  spi.clear();
  message(0, 10005, 0, wire(x));
  // 1000 / 500 = 2.0: the average uses the volume as received, while the record shows that volume
  // divided by 100.
  EXPECT_EQ(+only()[0].as<stockdataex_ans>().rows[0].avgPrice, 2.0);
  EXPECT_EQ(+only()[0].as<stockdataex_ans>().rows[0].volume, 5.0);
}

TEST_F(MarketMessagesTest, StarMarketDataNarrowsOrderVolumes) {
  repository::message::PBKcbDataEx k;
  k.set_market("SH");
  k.set_stkcode("688001");
  k.set_price(24.3);
  // The order volumes pass through 16 signed bits: 40000 - 65536 = -25536 and 65536 becomes 0,
  // while the two limits, -32768 and 32767, come through unchanged. Five values are sent, so slot
  // 5 must remain 0.
  for (int64_t v : {int64_t(40000), int64_t(65536), int64_t(-32768), int64_t(32767), int64_t(123)}) k.add_ordervolarray(v);
  // The low 32 bits of this count are 2.
  k.set_ordernum(0x100000002LL);
  message(0, 10004, 0, wire(k));
  const SpiCall answerCall = only()[0];
  const auto& answer = answerCall.as<kcb_ans>();
  EXPECT_EQ(+answer.count, 1);
  // The expected key comes from the test server's own function, with 1 as the number of the market
  // SH.
  EXPECT_EQ(+answer.row.key, uint64_t(orvex::testing::QuoteMarket::stockKey(1, "688001")));
  EXPECT_EQ(+answer.row.orderVol[0], -25536.0);
  EXPECT_EQ(+answer.row.orderVol[1], 0.0);
  EXPECT_EQ(+answer.row.orderVol[2], -32768.0);
  EXPECT_EQ(+answer.row.orderVol[3], 32767.0);
  EXPECT_EQ(+answer.row.orderVol[5], 0.0);
  EXPECT_EQ(+answer.row.orderNum, 2);
  EXPECT_EQ(+answer.row.price, 24.3);
}

TEST_F(MarketMessagesTest, PlainAnswers) {
  station::message::TimeChart day;
  auto* row = day.add_timechatrow();
  row->set_date(20240102);
  row->set_minute(0x10000 + 931);  // low 16 bits
  // Minute row volumes are cut to whole hundreds, so 199 gives 1; the negative -250 shows that the
  // cut goes toward zero, to -2 and not -3.
  row->set_vol(199);
  row->set_insidevol(-250);
  row->set_ctrl(3);
  message(31, 41002, 0, wire(day));
  const SpiCall hisCall = only()[0];
  const auto& his = hisCall.as<histimechart_ans>();
  EXPECT_EQ(+his.count, 1);
  EXPECT_EQ(+his.rows[0].date, 20240102);
  EXPECT_EQ(+his.rows[0].minute, 931);
  EXPECT_EQ(+his.rows[0].vol, 1);
  EXPECT_EQ(+his.rows[0].insideVol, -2) << "toward zero";
  EXPECT_EQ(+his.rows[0].ctrl, 3);

  repository::message::AuctionData auction;
  auto* step = auction.add_entrys();
  step->set_time(20240102091500000LL);
  // In auction rows the same 199 keeps its fraction and becomes 1.99.
  step->set_nowvol(199);
  step->set_unsuitbs(2);
  spi.clear();
  message(32, 41008, 0, wire(auction));
  const SpiCall aCall = only()[0];
  const auto& a = aCall.as<auction_ans>();
  EXPECT_EQ(+a.count, 1);
  EXPECT_EQ(+a.rows[0].nowVol, 1.99);
  EXPECT_EQ(+a.rows[0].unsuitBS, 2);

  repository::message::PBFbbAns ticks;
  auto* t = ticks.add_entrys();
  t->set_market("SH");
  t->set_stkcode("600000");
  t->set_nowprice(10.25);
  t->set_nowvol(150);
  // The facade remembers this value per security, under the market and code of the rows joined
  // together, here SH600000.
  ticks.set_lasttickkey(777);
  spi.clear();
  message(33, 41010, 0, wire(ticks));
  const SpiCall fCall = only()[0];
  const auto& f = fCall.as<fbb_ans>();
  EXPECT_EQ(+f.count, 1);
  EXPECT_EQ(+f.rows[0].price, 10250.0);
  EXPECT_EQ(+f.rows[0].vol, 1.5);
  EXPECT_EQ(CMarketApiImpProbe::lastTickKey(*api, "SH600000"), 777);

  // An answer without rows is still delivered, with count 0, and its tick key is still stored; the
  // probe returns -1 when nothing is stored.
  repository::message::PBFbbAns empty;
  empty.set_lasttickkey(5);
  spi.clear();
  message(34, 41010, 0, wire(empty));
  EXPECT_EQ(+only()[0].as<fbb_ans>().count, 0);
  EXPECT_EQ(CMarketApiImpProbe::lastTickKey(*api, ""), 5) << "the empty tick key";
}

TEST_F(MarketMessagesTest, ErrorAnswersReachTheCallerUnconverted) {
  // Text outside ASCII makes the two paths differ: the caller must get the UTF-8 bytes as
  // received, while the log lines carry the text converted to GBK.
  const std::string text = "查询失败：代码不存在";
  // The expected log texts start at the bracket that closes the line's prefix and end right before
  // the message, spacing and punctuation included. No association was set up for 41007, so its
  // origin id is -1.
  struct Case {
    int funcId;
    BUSITYPE type;
    const char* logged;
  } cases[] = {
      {41002, BUSI_HISTIMECHART, "] requestid=40 HisTimeChart error! errorcode=7 msg="},
      {41008, BUSI_AUCTION, "] requestid=40 Auction error! errorcode=7 msg=["},
      {41010, BUSI_FBB, "] requestid=40 Fbb error! errorcode=7 msg="},
      {11004, BUSI_KCB, "] requestid=40 KCB error! errorcode=7 msg="},
      {41001, BUSI_TIMECHART, "] requestid=40 TimeChart error! errorcode=7 msg="},
      {41009, BUSI_FJB, "] requestid=40 Fjb error!errorcode=7 msg="},
      {61002, BUSI_CODECHAIN, "] requestid=40 CodeChain error! errorcode=7 msg="},
      {61003, BUSI_MARKETINFO, "] requestid=40 MarketInfo error! errorcode=7 msg="},
      {41007, BUSI_SINGLEDEPTHMD, "] requestid=40 OriginRequestID=-1 SingleDepthMD error! errorcode:7 errmsg:"},
  };
  for (const Case& c : cases) {
    spi.clear();
    message(40, c.funcId, 7, text);
    const SpiCall call = only()[0];
    EXPECT_EQ(call.kind, SpiCall::Error);
    EXPECT_EQ(call.type, c.type);
    EXPECT_EQ(call.requestId, 40);
    EXPECT_EQ(call.errorCode, 7);
    EXPECT_EQ(call.bytes, text);
  }
  // Without an error, 11004 says nothing; 11001-11003 never say anything.
  spi.clear();
  message(41, 11004, 0, "");
  for (int funcId : {11001, 11002, 11003}) message(42, funcId, 7, text);
  message(43, -1, -1, "timeout");
  message(44, 99999, 0, "x");
  EXPECT_TRUE(spi.calls().empty());
  // Released before the log is read. This also sets api to null, so nothing below may send another
  // message, and the release in TearDown does nothing.
  release();
  const QByteArray log = logText();
  const QByteArray gbk = QByteArray::fromStdString(UTF8toGBK(text));
  // The converted text must follow its prefix directly, which also checks that nothing is logged
  // between them.
  for (const Case& c : cases) EXPECT_TRUE(log.contains(QByteArray(c.logged) + gbk)) << c.logged;
  // The time chart's error line carries the text as received too.
  EXPECT_TRUE(log.contains(" msg2=" + QByteArray::fromStdString(text) + " len="));
}

TEST_F(MarketMessagesTest, CorruptPayloadsAreLoggedWithoutCallbacks) {
  // Every byte has its continuation bit set, so the first field tag never ends and parsing fails
  // whatever the message type. The length is given explicitly so that exactly three bytes are
  // sent.
  const std::string junk("\xff\xff\xff", 3);
  struct Case {
    int funcId;
    const char* logged;
  } cases[] = {
      {10001, "] requestid=0 Snapshot convert to pb failed!  msg="},
      {10002, "] requestid=0 DeepMarket convert to pb failed!  msg="},
      {10003, "] requestid=0 Last price convert to pb failed!  msg="},
      {10004, "] requestid=0 KCBData convert to pb failed!  msg="},
      {10005, "] requestid=0 CurrStockDataEx convert to pb failed!  len=3"},
      {20001, "] requestid=0 KLine convert to pb failed!  msg="},
      {41001, "] requestid=0 TimeChart convert to pb failed!  msg="},
      {41002, "] requestid=0 HisTimeChart convert to pb failed!  msg="},
      {41007, "] requestid=0 CurrStockDataExList convert to pb failed!  msg="},
      {41008, "] requestid=0 Auction convert to pb failed!  msg="},
      {41009, "] requestid=0 Fjb convert to pb failed!  msg="},
      {41010, "] requestid=0 Fbb convert to pb failed! msg="},
      {61002, "] requestid=0 CodeChain convert to pb failed!  msg="},
      {61003, "] requestid=0 MarketInfo convert to pb failed!  msg="},
  };
  // Request id 0 is used throughout, for pushes and for functions that normally answer a query, so
  // one loop covers the parse failures of both.
  for (const Case& c : cases) message(0, c.funcId, 0, junk);
  EXPECT_TRUE(spi.calls().empty());
  // A part that cannot be parsed must not be held, or it would wait for a partner that cannot
  // complete it.
  EXPECT_EQ(CMarketApiImpProbe::timeChartsHeld(*api) + CMarketApiImpProbe::fjbHeld(*api), 0u);

  // A query answer with function id 0 is only logged, with its text.
  message(5, 0, 0, "abc");
  EXPECT_TRUE(spi.calls().empty());
  release();
  const QByteArray log = logText();
  for (const Case& c : cases) EXPECT_TRUE(log.contains(c.logged)) << c.logged;
  // The raw bytes and their length are both logged, so the payload can be recognised even where it
  // is unprintable.
  EXPECT_TRUE(log.contains("] requestid=0 DeepMarket convert to pb failed!  msg=\xff\xff\xff len=3"));
  EXPECT_TRUE(log.contains("] requestid=5,func_id=0,err_code=0 begin..."));
  EXPECT_TRUE(log.contains("] msg=abc"));
  EXPECT_FALSE(log.contains("requestid=0,func_id")) << "pushes log no begin line";
}

TEST_F(MarketMessagesTest, KLinePushIsLoggedOnly) {
  station::message::KLine k;
  k.set_stkcode("600000");
  k.set_date(20240102);
  k.set_open(10.25);
  // The log shows six significant digits, so 1234567.5 appears as 1.23457e+06. Fields that were
  // not set are printed as 0.
  k.set_close(1234567.5);
  k.set_vol(9000);
  message(0, 20001, 0, wire(k));
  EXPECT_TRUE(spi.calls().empty());
  release();
  EXPECT_TRUE(logText().contains("stkcode:600000\r\ndate:20240102\r\nopen:10.25\r\nhigh:0\r\nlow:0\r\n"
                                 "close:1.23457e+06\r\npreclose:0\r\namt:0\r\nvol:9000\r\nholdvol:0\r\n"));
}

// ---- Joined answers -----------------------------------------------------------------

class JoinedAnswersTest : public MarketMessagesTest {
 protected:
  // A joined answer is made from the answers to two requests. The caller gets the joined record
  // under the main id; the snapshot id reaches it when the snapshot itself fails.
  static constexpr int kMain = 11;
  static constexpr int kSnapshot = 12;
  // Enters the pair directly in the facade's table, so no query has to be sent. The main function
  // is named by its request number, 40001 or 40009, while the answers arrive as 41001 and 41009.
  void associate(int mainFunc) { CMarketApiImpProbe::associate(*api, kMain, kSnapshot, mainFunc); }
  bool associated() { return CMarketApiImpProbe::associated(*api).count(kMain) > 0; }
  // Reads the assembly tables without a lock, which is allowed here because cb_message runs on
  // this same thread.
  std::size_t held() { return CMarketApiImpProbe::timeChartsHeld(*api) + CMarketApiImpProbe::fjbHeld(*api); }
};

TEST_F(JoinedAnswersTest, TimeChartInEitherOrder) {
  // Both rounds use the same ids, so the second one also relies on the first having left no
  // association and no part behind.
  for (bool chartFirst : {true, false}) {
    SCOPED_TRACE(chartFirst);
    spi.clear();
    associate(40001);
    if (chartFirst) {
      message(kMain, 41001, 0, chart(3, 11.2));
      // The first part alone must stay silent; it is the arrival of the second that makes the
      // call.
      EXPECT_TRUE(spi.calls().empty());
      message(kSnapshot, 41007, 0, snapshotList({stockEx("SZ", "000001", 11.5), stockEx("SZ", "000002", 7.9)}));
    } else {
      message(kSnapshot, 41007, 0, snapshotList({stockEx("SZ", "000001", 11.5), stockEx("SZ", "000002", 7.9)}));
      EXPECT_TRUE(spi.calls().empty());
      message(kMain, 41001, 0, chart(3, 11.2));
    }
    const SpiCall call = only()[0];
    EXPECT_EQ(call.type, BUSI_TIMECHART);
    EXPECT_EQ(call.requestId, kMain);
    // The count passed to the spi is one joined record, while its three rows are counted in the
    // record's own header.
    EXPECT_EQ(call.count, 1);
    const auto& answer = call.as<combzst_nday_ans>();
    EXPECT_EQ(+answer.count, 3);
    EXPECT_EQ(+answer.preClose, 11.2) << "the first row's";
    EXPECT_EQ(+answer.snapshot.now, 11.5) << "the first entry";
    EXPECT_EQ(+answer.snapshot.key, 0x5B58C4F13FCEAE31ULL);
    EXPECT_EQ(+answer.rows[2].minute, 933);
    EXPECT_EQ(+answer.rows[2].vol, 123);
    EXPECT_FALSE(associated());
    EXPECT_EQ(held(), 0u);
  }
}

TEST_F(JoinedAnswersTest, PriceVolumesWaitForTheirSnapshot) {
  associate(40009);
  message(kMain, 41009, 0, priceVolumes(2));
  EXPECT_EQ(CMarketApiImpProbe::fjbHeld(*api), 1u);
  // A list without entries still counts as the awaited part and completes the answer, so the price
  // volumes are not held back.
  message(kSnapshot, 41007, 0, snapshotList({}));
  const SpiCall call = only()[0];
  EXPECT_EQ(call.type, BUSI_FJB);
  EXPECT_EQ(call.requestId, kMain);
  const auto& answer = call.as<fjb_ans>();
  EXPECT_EQ(+answer.count, 2);
  EXPECT_EQ(+answer.rows[1].price, 11250.0);
  EXPECT_EQ(+answer.rows[1].vol, 1);
  const std::string zero(sizeof(ST_HQStockDataExField), '\0');
  // The snapshot is compared byte by byte, so a field left unset by the conversion would show up
  // as well.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&answer.snapshot), sizeof answer.snapshot), zero)
      << "an empty snapshot list gives a zero snapshot";
  release();
  EXPECT_TRUE(logText().contains("] requestid=11 receive Fjb data,wait associated data;"));
}

TEST_F(JoinedAnswersTest, SnapshotErrorWhileTheMainPartWaits) {
  associate(40009);
  message(kMain, 41009, 0, priceVolumes(1));
  // The failed snapshot ends the whole assembly: the waiting price volumes are dropped and the
  // caller gets a single error, under the snapshot's type and id and not under the main request's.
  message(kSnapshot, 41007, 9, "no such security");
  const SpiCall call = only()[0];
  EXPECT_EQ(call.kind, SpiCall::Error);
  EXPECT_EQ(call.type, BUSI_SINGLEDEPTHMD);
  EXPECT_EQ(call.requestId, kSnapshot);
  EXPECT_EQ(held(), 0u);
  EXPECT_FALSE(associated());
  release();
  // The log line names both ids, which lets the failure be traced back to main request 11.
  EXPECT_TRUE(logText().contains("] requestid=12 OriginRequestID=11 SingleDepthMD error! errorcode:9 errmsg:"));
}

TEST_F(JoinedAnswersTest, MainErrorAfterAndBeforeTheSnapshot) {
  associate(40001);
  message(kSnapshot, 41007, 0, snapshotList({stockEx("SZ", "000001", 11.5)}));
  // The snapshot is already held when the main part fails, so the error finds it and clears both
  // it and the association.
  message(kMain, 41001, 5, "busy");
  EXPECT_EQ(only()[0].type, BUSI_TIMECHART);
  EXPECT_EQ(held(), 0u);
  EXPECT_FALSE(associated());

  // Before: the association stays and the late snapshot is held, silently.
  spi.clear();
  associate(40001);
  message(kMain, 41001, 5, "busy");
  // The association still exists, so this snapshot is taken for the first part of a pair and held,
  // although the main answer has already failed.
  message(kSnapshot, 41007, 0, snapshotList({stockEx("SZ", "000001", 11.5)}));
  EXPECT_EQ(only()[0].kind, SpiCall::Error);
  EXPECT_EQ(held(), 1u);
  EXPECT_TRUE(associated());

  // Once older than the request time-out it is dropped, without a call.
  clockOffsetSeconds() += fmdc::marketDataSettings().requestTimeout;  // requestSecond is 20 ms here
  // Old parts are dropped while cb_message runs, so some message has to come in; this one makes no
  // call of its own.
  message(0, 11001, 0, "");
  EXPECT_EQ(held(), 0u);
  EXPECT_FALSE(associated());
  // The one call is still the error from above; dropping the snapshot adds none.
  EXPECT_EQ(spi.calls().size(), 1u);
}

TEST_F(JoinedAnswersTest, AssemblyWhoseOtherPartWasGivenUpIsDropped) {
  associate(40009);
  message(kMain, 41009, 0, priceVolumes(1));
  message(kSnapshot, -1, -1, "timeout");  // the transport gave the snapshot request up
  EXPECT_EQ(held(), 1u) << "young entries stay";
  clockOffsetSeconds() += 7;  // 300 × 20 ms = 6 s
  // The same message as before, so it is the age of 7 s against the limit of 6 s that makes the
  // difference, not the message.
  message(kSnapshot, -1, -1, "timeout");
  EXPECT_EQ(held(), 0u);
  EXPECT_FALSE(associated());
  EXPECT_TRUE(spi.calls().empty());
}

TEST_F(JoinedAnswersTest, SnapshotWithoutAssociationIsAPlainQuery) {
  message(kSnapshot, 41007, 0, snapshotList({stockEx("SZ", "000001", 11.5), stockEx("SH", "600000", 10.3)}));
  const SpiCall call = only()[0];
  EXPECT_EQ(call.type, BUSI_SINGLEDEPTHMD);
  EXPECT_EQ(call.requestId, kSnapshot);
  // Without an association the list goes out whole, both entries as rows, whereas a joined answer
  // takes just the first.
  EXPECT_EQ(+call.as<stockdataex_ans>().count, 2);
  EXPECT_EQ(+call.as<stockdataex_ans>().rows[1].key, 0xF525257B7EF1FD2BULL);
}

// ---- Market information and code chain answers to queries ----------------------------

TEST_F(MarketMessagesTest, MarketInformationQuery) {
  // Unlike a last-price push without entries, which makes no call, an empty answer to this query
  // must reach the caller.
  repository::message::HostmoreList empty;
  message(50, 61003, 0, wire(empty));
  EXPECT_EQ(only()[0].count, 0) << "an empty list is delivered too";

  // The eight slots skip a leading 0 and are then padded with the last value: {0, 5, 7} gives 5
  // followed by seven times 7. Of the ten values 0 to 9, the 0 is skipped and the 9 no longer
  // fits, which leaves 1 to 8.
  struct Case {
    std::vector<int> common;
    std::vector<int16_t> expected;
  } cases[] = {
      {{0, 5, 7}, {5, 7, 7, 7, 7, 7, 7, 7}},
      {{3}, {3, 3, 3, 3, 3, 3, 3, 3}},
      {{0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  repository::message::HostmoreList list;
  for (const Case& c : cases) {
    auto* e = list.add_entrys();
    e->set_market("SH");
    for (int v : c.common) e->add_common(v);
  }
  // The first entry also carries the fields with odd forms. They are added after the loop so that
  // the other entries keep their defaults.
  auto* e = list.mutable_entrys(0);
  // One character is kept, so the record shows N.
  e->set_errflag("N!");
  e->set_da_year(2024);
  // Parsed leniently: the blank in front and the letter behind are ignored, which gives 2. The
  // month below shows that a sign is accepted.
  e->set_da_day(" 2x");
  e->set_da_mon("-1");
  e->set_ti_hour("14");
  e->set_ti_min("05");
  e->set_ti_sec("300");  // low 8 bits: 44
  e->set_infdate(20240102);
  e->set_infhms(93000);
  list.mutable_entrys(1)->set_market("BJ");
  spi.clear();
  message(51, 61003, 0, wire(list));
  const SpiCall call = only()[0];
  // Fatal on purpose, because the loop below reads five records from the bytes of this call.
  ASSERT_EQ(call.count, 5);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(FIELD_VALUES(call.as<ST_HQMarketInfoField>(i).common), cases[i].expected);
  const auto& first = call.as<ST_HQMarketInfoField>(0);
  EXPECT_EQ(+first.errFlag, 'N');
  EXPECT_EQ(+first.market, 1);
  EXPECT_EQ(+call.as<ST_HQMarketInfoField>(1).market, -1) << "BJ is no market here";
  EXPECT_EQ(+first.year, 2024);
  EXPECT_EQ(+first.day, 2);
  EXPECT_EQ(+first.month, -1);
  EXPECT_EQ(+first.hour, 14);
  EXPECT_EQ(+first.minute, 5);
  EXPECT_EQ(+first.second, 44);
  EXPECT_EQ(+first.infDate, 20240102);
  EXPECT_EQ(+first.infHms, 93000);
}

TEST_F(MarketMessagesTest, CodeChainQueryAnswer) {
  repository::message::PBCodeAns empty;
  // Delivered with count 0, and also noted in the log under request id 60, which the last check
  // looks for.
  message(60, 61002, 0, wire(empty));
  EXPECT_EQ(+only()[0].as<codechain_ans>().count, 0);

  repository::message::PBCodeAns codes;
  auto* s = codes.add_entrys();
  s->set_market("SZ");
  s->set_stkcode("000001");
  s->set_name("平安银行");
  s->set_engname("Ping An Bank");
  // Higher bits are lost in the narrower field, so 0x10002 arrives as 2.
  s->set_precise(0x10002);
  // Three trading sections for eight slots: in the answer to a query the last one, 1300, fills the
  // remaining five.
  for (int f : {930, 1130, 1300}) s->add_fz(f);
  spi.clear();
  message(61, 61002, 0, wire(codes));
  message(0, 61002, 0, wire(codes));  // without a request id nothing is delivered
  const SpiCall rowCall = only()[0];
  const auto& row = rowCall.as<codechain_ans>().rows[0];
  EXPECT_STREQ(row.code, "000001");
  // The caller gets the name in GBK, while the English name passes through as it is.
  EXPECT_EQ(std::string(row.name), UTF8toGBK("平安银行"));
  EXPECT_EQ(FIELD_VALUES(row.fz), (std::vector<int16_t>{930, 1130, 1300, 1300, 1300, 1300, 1300, 1300}));
  EXPECT_EQ(+row.precise, 2);
  EXPECT_EQ(+row.baseVersion, 1);
  EXPECT_EQ(+row.capitalVersion, 1);
  EXPECT_EQ(+row.key, 0x5B58C4F13FCEAE31ULL);
  EXPECT_STREQ(row.engName, "Ping An Bank");
  EXPECT_EQ(CMarketApiImpProbe::codeTableSize(*api), 0u) << "a query leaves the code table alone";
  release();
  EXPECT_TRUE(logText().contains("] requestid=60 CodeChain there is nothing!! len=0"));
}

// Counterpart of the query answer above: with the third argument false, toStkInfo leaves unused
// sections at 0 and the name in UTF-8, where the query form pads and converts.
TEST(StockInfoForms, TheCodeTableKeepsTheSectionsUnpadded) {
  repository::message::StkInfo s;
  s.set_stkcode("000001");
  s.set_name("平安银行");
  for (int f : {930, 1130, 1300}) s.add_fz(f);
  StkInfoWithMultiNames table{};
  quorin::toStkInfo(s, 1, false, table);
  EXPECT_EQ(FIELD_VALUES(table.fz), (std::vector<int16_t>{930, 1130, 1300, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::string(table.name), "平安银行") << "UTF-8 as received";
  // Forty characters for fields of 32 bytes: 31 are kept, so there is always room for the final
  // zero.
  const std::string longName(40, 'n');
  s.set_name(longName);
  s.set_stkcode(std::string(40, '7'));
  StkInfoWithMultiNames cut{};
  quorin::toStkInfo(s, 1, false, cut);
  // strnlen bounds the read to the field, so a missing final zero would show as a length of 32
  // instead of a read past the end.
  EXPECT_EQ(std::string(cut.name, strnlen(cut.name, 32)), std::string(31, 'n')) << "the last byte stays 0";
  EXPECT_EQ(std::string(cut.code, strnlen(cut.code, 32)), std::string(31, '7'));
}

}  // namespace
}  // namespace quorin_test
