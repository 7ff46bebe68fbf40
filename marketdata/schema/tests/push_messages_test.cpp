// Pushed messages: snapshot, order book, last price, STAR-market data,
// K-line bar and extended snapshot, against protoc and the designed bytes.
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBkcbAns.pb.h"
#include "marketdata/schema/tests/protoc_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quorin::testing::hex;
using quorin::testing::unhex;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(SnapshotPush, EncodesLikeProtoc)
{
    using station::message::SubHq;
    quorin::testing::expectMatchesProtoc<SubHq>({
        {"empty", "", [](SubHq&) {}},
        {"identity and prices", R"(market: "SH" stkcode: "600000" preClose: 10.1 latest: 10.25 rise4m: 0.5)",
         [](SubHq& m) {
             m.set_market("SH");
             m.set_stkcode("600000");
             m.set_preclose(10.1);
             m.set_latest(10.25);
             m.set_rise4m(0.5);
         }},
        {"negative status", "status: -1 inOut: -2 tickId_Match: 9",
         [](SubHq& m) {
             m.set_status(-1);
             m.set_inout(-2);
             m.set_tickid_match(9);
         }},
        {"last fields", "fundNet: 1e9 indexUpCount: 3 indexLevelCount: 4 indexDownCount: 5",
         [](SubHq& m) {
             m.set_fundnet(1e9);
             m.set_indexupcount(3);
             m.set_indexlevelcount(4);
             m.set_indexdowncount(5);
         }},
        {"book and queues",
         "buyPrices: [10.1, 10.0] buyVol: [100, 0] sellPrices: [10.2] sellVol: [300]"
         " buyQueue: [1, 2, 3] sellQueue: [-1]",
         [](SubHq& m) {
             m.add_buyprices(10.1);
             m.add_buyprices(10.0);
             m.add_buyvol(100);
             m.add_buyvol(0);
             m.add_sellprices(10.2);
             m.add_sellvol(300);
             for (int v : {1, 2, 3})
                 m.add_buyqueue(v);
             m.add_sellqueue(-1);
         }},
        {"nan", "latest: nan", [](SubHq& m) { m.set_latest(kNaN); }},
    });
    station::message::SubHqList list;
    list.add_entrys()->set_ttlvol(5);
    list.add_entrys();
    quorin::testing::expectSameBytes("list", list, "entrys { ttlVol: 5 } entrys { }");
}

TEST(SnapshotPush, DesignedTags)
{
    station::message::SubHq m;
    m.set_rise4m(1.0);
    EXPECT_EQ(hex(m.SerializeAsString()).substr(0, 5), "81 01");
    m.Clear();
    m.set_indexdowncount(1);
    EXPECT_EQ(hex(m.SerializeAsString()), "98 03 01");
    m.Clear();
    m.set_fundnet(1.0);
    EXPECT_EQ(hex(m.SerializeAsString()).substr(0, 5), "81 03");
    m.Clear();
    m.add_buyprices(1.0);
    m.add_sellqueue(1);
    EXPECT_EQ(hex(m.SerializeAsString()), "CA 02 08 00 00 00 00 00 00 F0 3F F2 02 01 01");
}

TEST(OrderBookPush, EncodesLikeProtoc)
{
    using station::message::PBDeepMarketData;
    quorin::testing::expectMatchesProtoc<PBDeepMarketData>({
        {"empty", "", [](PBDeepMarketData&) {}},
        {"one level", "bidPriceEntry: 10.5 bidVolEntry: 100",
         [](PBDeepMarketData& m) {
             m.add_bidpriceentry(10.5);
             m.add_bidvolentry(100);
         }},
        {"zeros inside arrays are kept", "askPriceEntry: [0, 11] askVolEntry: [0, -5]",
         [](PBDeepMarketData& m) {
             m.add_askpriceentry(0);
             m.add_askpriceentry(11);
             m.add_askvolentry(0);
             m.add_askvolentry(-5);
         }},
        {"unequal arrays", "bidPriceEntry: [1, 2, 3, 4, 5] bidVolEntry: [7, 8, 9]",
         [](PBDeepMarketData& m) {
             for (int p = 1; p <= 5; ++p)
                 m.add_bidpriceentry(p);
             for (int v = 7; v <= 9; ++v)
                 m.add_bidvolentry(v);
         }},
        {"singles", R"(market: "SZ" stkcode: "000001" amt: 2.5 vol: 9 lastprice: 12.1 preClose: 12 open: 11.9)",
         [](PBDeepMarketData& m) {
             m.set_market("SZ");
             m.set_stkcode("000001");
             m.set_amt(2.5);
             m.set_vol(9);
             m.set_lastprice(12.1);
             m.set_preclose(12);
             m.set_open(11.9);
         }},
    });
}

TEST(OrderBookPush, DesignedBytesAndDeepBooks)
{
    station::message::PBDeepMarketData m;
    m.add_bidpriceentry(10.5);
    m.add_bidvolentry(100);
    EXPECT_EQ(hex(m.SerializeAsString()), "1A 08 00 00 00 00 00 00 25 40 22 01 64");

    station::message::PBDeepMarketData deep;
    for (int level = 0; level < 25; ++level) {
        deep.add_askpriceentry(20 + level * 0.01);
        deep.add_askvolentry(100 * (level + 1));
    }
    station::message::PBDeepMarketData back;
    ASSERT_TRUE(back.ParseFromString(deep.SerializeAsString()));
    ASSERT_EQ(back.askpriceentry_size(), 25);
    ASSERT_EQ(back.askvolentry_size(), 25);
    EXPECT_EQ(back.askvolentry(24), 2500);
    EXPECT_DOUBLE_EQ(back.askpriceentry(24), 20.24);
}

TEST(LastPricePush, EncodesLikeProtoc)
{
    using station::message::PBLastPrice;
    quorin::testing::expectMatchesProtoc<PBLastPrice>({
        {"empty", "", [](PBLastPrice&) {}},
        {"price only", "entrys { lastprice: 3.25 }",
         [](PBLastPrice& m) { m.add_entrys()->set_lastprice(3.25); }},
        {"same security twice",
         R"(entrys { market: "SH" stkcode: "600000" lastprice: 10 })"
         R"( entrys { market: "SH" stkcode: "600000" lastprice: 10.01 })",
         [](PBLastPrice& m) {
             for (double p : {10.0, 10.01}) {
                 auto* e = m.add_entrys();
                 e->set_market("SH");
                 e->set_stkcode("600000");
                 e->set_lastprice(p);
             }
         }},
        {"no price known", R"(entrys { market: "SZ" stkcode: "000002" })",
         [](PBLastPrice& m) {
             auto* e = m.add_entrys();
             e->set_market("SZ");
             e->set_stkcode("000002");
         }},
    });
    PBLastPrice m;
    m.add_entrys()->set_lastprice(1.0);
    EXPECT_EQ(hex(m.SerializeAsString()), "0A 09 19 00 00 00 00 00 00 F0 3F");
}

TEST(StarMarketPush, EncodesLikeProtoc)
{
    using repository::message::PBKcbDataEx;
    quorin::testing::expectMatchesProtoc<PBKcbDataEx>({
        {"empty", "", [](PBKcbDataEx&) {}},
        {"order count", "orderNo: 1", [](PBKcbDataEx& m) { m.set_orderno(1); }},
        {"order volumes", "orderVolArray: [100, 200]",
         [](PBKcbDataEx& m) {
             m.add_ordervolarray(100);
             m.add_ordervolarray(200);
         }},
        {"no side", "bsDirect: -1", [](PBKcbDataEx& m) { m.set_bsdirect(-1); }},
        {"full push",
         R"(market: "SH" stkcode: "688001" time: 20240105153001000 status: 2 tickcount: 77 price: 35.5)"
         " amt: 1e6 vol: 30000 nowAmt: 3550 nowVol: 100 buyvol: 500 sellvol: 700 bsDirect: 1"
         " volume: 70000 orderNum: 3 orderNo: 3 orderVolArray: [30000, 20000, -20000]",
         [](PBKcbDataEx& m) {
             m.set_market("SH");
             m.set_stkcode("688001");
             m.set_time(20240105153001000LL);
             m.set_status(2);
             m.set_tickcount(77);
             m.set_price(35.5);
             m.set_amt(1e6);
             m.set_vol(30000);
             m.set_nowamt(3550);
             m.set_nowvol(100);
             m.set_buyvol(500);
             m.set_sellvol(700);
             m.set_bsdirect(1);
             m.set_volume(70000);
             m.set_ordernum(3);
             m.set_orderno(3);
             for (long long v : {30000LL, 20000LL, -20000LL})
                 m.add_ordervolarray(v);
         }},
    });
    PBKcbDataEx m;
    m.set_orderno(1);
    EXPECT_EQ(hex(m.SerializeAsString()), "80 01 01");
    m.Clear();
    m.add_ordervolarray(100);
    m.add_ordervolarray(200);
    EXPECT_EQ(hex(m.SerializeAsString()), "8A 01 03 64 C8 01");
    m.Clear();
    m.set_bsdirect(-1);
    EXPECT_EQ(m.ByteSizeLong(), 11u);
}

TEST(KLineBar, EncodesLikeProtoc)
{
    using station::message::KLine;
    quorin::testing::expectMatchesProtoc<KLine>({
        {"empty", "", [](KLine&) {}},
        {"volume only", "vol: 100", [](KLine& m) { m.set_vol(100); }},
        {"negative date", "date: -1", [](KLine& m) { m.set_date(-1); }},
        {"full bar",
         R"(market: "SZ" stkcode: "000001" date: 20240105 min: 935 open: 10 high: 10.5 low: 9.9)"
         " close: 10.2 preclose: 10.05 amt: 123456.5 vol: 12000 holdvol: 3",
         [](KLine& m) {
             m.set_market("SZ");
             m.set_stkcode("000001");
             m.set_date(20240105);
             m.set_min(935);
             m.set_open(10);
             m.set_high(10.5);
             m.set_low(9.9);
             m.set_close(10.2);
             m.set_preclose(10.05);
             m.set_amt(123456.5);
             m.set_vol(12000);
             m.set_holdvol(3);
         }},
        {"nan open", "open: nan", [](KLine& m) { m.set_open(kNaN); }},
    });
    KLine m;
    m.set_vol(100);
    EXPECT_EQ(hex(m.SerializeAsString()), "58 64");
    m.Clear();
    m.set_date(-1);
    EXPECT_EQ(m.ByteSizeLong(), 11u);
}

TEST(ExtendedSnapshot, EncodesLikeProtoc)
{
    using repository::message::CurrStockDataEx;
    quorin::testing::expectMatchesProtoc<CurrStockDataEx>({
        {"empty", "", [](CurrStockDataEx&) {}},
        {"present empty buy queue", "buyQueue { }", [](CurrStockDataEx& m) { m.mutable_buyqueue(); }},
        {"queues", "buyQueue { entrys { vol: 100 state: 1 } entrys { } } sellQueue { entrys { state: -3 } }",
         [](CurrStockDataEx& m) {
             auto* first = m.mutable_buyqueue()->add_entrys();
             first->set_vol(100);
             first->set_state(1);
             m.mutable_buyqueue()->add_entrys();
             m.mutable_sellqueue()->add_entrys()->set_state(-3);
         }},
        {"ten-level book",
         "buyPriceArray: [9, 8.99, 8.98, 8.97, 8.96, 8.95, 8.94, 8.93, 8.92, 8.91]"
         " buyVolumeArray: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10] sellPriceArray: [9.01] sellVolumeArray: [500]",
         [](CurrStockDataEx& m) {
             for (int i = 0; i < 10; ++i) {
                 m.add_buypricearray(9 - i * 0.01);
                 m.add_buyvolumearray(i + 1);
             }
             m.add_sellpricearray(9.01);
             m.add_sellvolumearray(500);
         }},
        {"identity and codes",
         R"(market: "SZ" stkcode: "300750" source: -1 status: -7 quoteTime: 93000000 inOutFlag: 2 tickCount: 4)",
         [](CurrStockDataEx& m) {
             m.set_market("SZ");
             m.set_stkcode("300750");
             m.set_source(-1);
             m.set_status(-7);
             m.set_quotetime(93000000);
             m.set_inoutflag(2);
             m.set_tickcount(4);
         }},
        {"prices and totals",
         "nowPrice: 11.5 limitUpPrice: 12.65 limitDownPrice: 10.35 volume: 1e6 amount: 1.15e7"
         " buyPriceCount: 30 sellTickCount: 400 preYield: 0.1 lead: -0.5 indexDownCount: 12",
         [](CurrStockDataEx& m) {
             m.set_nowprice(11.5);
             m.set_limitupprice(12.65);
             m.set_limitdownprice(10.35);
             m.set_volume(1e6);
             m.set_amount(1.15e7);
             m.set_buypricecount(30);
             m.set_selltickcount(400);
             m.set_preyield(0.1);
             m.set_lead(-0.5);
             m.set_indexdowncount(12);
         }},
    });
    repository::message::CurrStockDataExList list;
    list.add_entrys()->set_market("SH");
    list.add_entrys();
    quorin::testing::expectSameBytes("list", list, R"(entrys { market: "SH" } entrys { })");
}

TEST(ExtendedSnapshot, QueuePresenceAndDesignedTags)
{
    repository::message::CurrStockDataEx m;
    m.mutable_buyqueue();
    EXPECT_EQ(hex(m.SerializeAsString()), "9A 02 00");
    repository::message::CurrStockDataEx back;
    ASSERT_TRUE(back.ParseFromString(m.SerializeAsString()));
    EXPECT_TRUE(back.has_buyqueue());
    EXPECT_FALSE(back.has_sellqueue());
    EXPECT_EQ(back.sellqueue().entrys_size(), 0);
    EXPECT_FALSE(back.has_sellqueue());  // reading an absent queue does not create it

    m.Clear();
    EXPECT_FALSE(m.has_buyqueue());
    m.set_limitdownprice(1.0);
    EXPECT_EQ(hex(m.SerializeAsString()).substr(0, 5), "81 01");
    m.Clear();
    m.set_indexdowncount(1);
    EXPECT_EQ(hex(m.SerializeAsString()), "D0 02 01");
    m.Clear();
    m.add_buyvolumearray(300);
    EXPECT_EQ(hex(m.SerializeAsString()), "82 02 02 AC 02");

    // Twelve levels and sixty queued orders parse whole.
    repository::message::CurrStockDataEx big;
    for (int i = 0; i < 12; ++i)
        big.add_buypricearray(10 + i);
    for (int i = 0; i < 60; ++i)
        big.mutable_sellqueue()->add_entrys()->set_vol(i + 1);
    ASSERT_TRUE(back.ParseFromString(big.SerializeAsString()));
    EXPECT_EQ(back.buypricearray_size(), 12);
    ASSERT_EQ(back.sellqueue().entrys_size(), 60);
    EXPECT_EQ(back.sellqueue().entrys(59).vol(), 60);
}
