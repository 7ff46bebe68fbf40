// Answers to the client's queries against protoc and the designed bytes:
// intraday chart, ticks, price-volume rows, call auction, code chain and
// market information.
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/tests/protoc_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quorin::testing::hex;

// The table compares messages built through the setters with protoc's encoding of the same message
// in text format. The spelled-out bytes at the end are a second check that does not depend on
// protoc, chosen for field numbers above 15, where the tag grows to two bytes.
TEST(IntradayChart, EncodesLikeProtoc)
{
    using station::message::TimeChart;
    // A case is a name, the message in text format and a lambda that fills an empty message. Text
    // and lambda must describe the same message, so a field added to one has to be added to the
    // other.
    quorin::testing::expectMatchesProtoc<TimeChart>({
        {"no rows", "", [](TimeChart&) {}},
        {"empty row", "timechatRow { }", [](TimeChart& m) { m.add_timechatrow(); }},
        {"rows in order",
         "timechatRow { date: 20240105 minute: 930 latest: 10.5 preClose: 10 avg: 10.4 vol: 1000 amt: 10400"
         " insideVol: 400 outsideVol: 600 } timechatRow { date: 20240105 minute: 931 preClose: 99 }",
         [](TimeChart& m) {
             // The list owns the row it returns, so the pointer is for filling in and must not be
             // deleted.
             auto* r = m.add_timechatrow();
             r->set_date(20240105);
             r->set_minute(930);
             r->set_latest(10.5);
             r->set_preclose(10);
             r->set_avg(10.4);
             r->set_vol(1000);
             r->set_amt(10400);
             r->set_insidevol(400);
             r->set_outsidevol(600);
             auto* s = m.add_timechatrow();
             // Fields left unset in this row, such as latest and vol, are zero and take no bytes
             // in proto3. The row must not pick up values from the one before it.
             s->set_date(20240105);
             s->set_minute(931);
             s->set_preclose(99);
         }},
        {"high fields",
         R"(timechatRow { market: "SH" stkcode: "600000" holdVol: 1 buyVol: 2 sellVol: 3)"
         " totalAmt: 4.5 totalVol: 1 ctrl: -1 lead: 0.25 minute: -1 }",
         [](TimeChart& m) {
             auto* r = m.add_timechatrow();
             r->set_market("SH");
             r->set_stkcode("600000");
             r->set_holdvol(1);
             r->set_buyvol(2);
             r->set_sellvol(3);
             r->set_totalamt(4.5);
             r->set_totalvol(1);
             r->set_ctrl(-1);
             r->set_lead(0.25);
             // Set last here although it is field 4: the bytes follow field numbers, not the order
             // of the setter calls. A negative int32 is sign-extended to 64 bits, so -1 takes ten
             // varint bytes.
             r->set_minute(-1);
         }},
    });
    TimeChart::TimeChatRow row;
    row.set_totalvol(1);
    // Field 16 as a varint has tag 16 * 8 + 0 = 128, which needs two bytes, 80 01. The last 01 is
    // the value.
    EXPECT_EQ(hex(row.SerializeAsString()), "80 01 01");
    // Without the clear, totalVol would still be set and its three bytes would come before lead.
    row.Clear();
    row.set_lead(1.0);
    // Field 18 as a 64-bit value has tag 18 * 8 + 1 = 145, written 91 01. The double 1.0 follows
    // in little-endian order, so F0 3F comes last.
    EXPECT_EQ(hex(row.SerializeAsString()), "91 01 00 00 00 00 00 00 F0 3F");
    TimeChart chart;
    chart.add_timechatrow();
    // An empty row still counts as an element: tag 0A and length 0. Dropping it would change the
    // number of rows the reader sees.
    EXPECT_EQ(hex(chart.SerializeAsString()), "0A 00");
}

// The page mixes a full tick, a tick with a price alone and two counters beside the list, so both
// the repeated entries and the top-level scalars are covered.
TEST(TickAnswer, EncodesLikeProtoc)
{
    using repository::message::PBFbbAns;
    quorin::testing::expectMatchesProtoc<PBFbbAns>({
        {"empty", "", [](PBFbbAns&) {}},
        {"page",
         R"(entrys { market: "SH" stkcode: "600000" date: 20240105 minute: 931 milSec: 250 nowPrice: 10.5)"
         " nowVol: 300 volInStockDif: -2 inOutFlag: 1 } entrys { nowPrice: 10.51 }"
         " totalTickNum: 5000 lastTickKey: 123456789012",
         [](PBFbbAns& m) {
             auto* t = m.add_entrys();
             t->set_market("SH");
             t->set_stkcode("600000");
             t->set_date(20240105);
             t->set_minute(931);
             t->set_milsec(250);
             t->set_nowprice(10.5);
             t->set_nowvol(300);
             t->set_volinstockdif(-2);
             t->set_inoutflag(1);
             // 10.51 has no exact binary form. The bytes agree because the text parser and the C++
             // compiler both round it to the nearest double.
             m.add_entrys()->set_nowprice(10.51);
             m.set_totalticknum(5000);
             // The value is above 2^32, about 4.29 billion, so a key cut to 32 bits anywhere on
             // the way would change the bytes.
             m.set_lasttickkey(123456789012LL);
         }},
    });
}

TEST(PriceVolumeAnswer, EncodesLikeProtoc)
{
    using repository::message::PBFjbAns;
    quorin::testing::expectMatchesProtoc<PBFjbAns>({
        {"empty", "", [](PBFjbAns&) {}},
        {"rows",
         R"(entrys { market: "SZ" stkcode: "000001" price: 12.5 volume: 1000 inVol: 400 outVol: 600 })"
         " entrys { price: 12.49 volume: -1 }",
         [](PBFjbAns& m) {
             auto* r = m.add_entrys();
             r->set_market("SZ");
             r->set_stkcode("000001");
             r->set_price(12.5);
             r->set_volume(1000);
             r->set_invol(400);
             r->set_outvol(600);
             auto* s = m.add_entrys();
             s->set_price(12.49);
             // A negative int64 is written as a ten-byte varint. This row also leaves out market
             // and code, which then take no space.
             s->set_volume(-1);
         }},
    });
}

// Besides the protoc comparison, the sizes of two single-field rows are checked by hand: a
// negative int32 and a NaN price.
TEST(CallAuctionAnswer, EncodesLikeProtoc)
{
    using repository::message::AuctionData;
    quorin::testing::expectMatchesProtoc<AuctionData>({
        {"empty", "", [](AuctionData&) {}},
        {"zero row", "entrys { }", [](AuctionData& m) { m.add_entrys(); }},
        {"samples",
         R"(entrys { market: "SH" stkcode: "600000" time: 91500 nowPrice: 10.2 nowVol: 5000)"
         " unsuitVol: 1200 unsuitBS: -1 } entrys { time: 91503 nowPrice: nan }",
         [](AuctionData& m) {
             auto* r = m.add_entrys();
             r->set_market("SH");
             r->set_stkcode("600000");
             r->set_time(91500);
             r->set_nowprice(10.2);
             r->set_nowvol(5000);
             r->set_unsuitvol(1200);
             r->set_unsuitbs(-1);
             auto* s = m.add_entrys();
             s->set_time(91503);
             // NaN is not zero, so the field must be written. The bytes match only if "nan" in the
             // text gives the same bit pattern as quiet_NaN().
             s->set_nowprice(std::numeric_limits<double>::quiet_NaN());
         }},
    });
    repository::message::AuctionRow row;
    row.set_unsuitbs(-2);
    // One byte for the tag of field 7 plus ten for the sign-extended -2. A 32-bit encoding would
    // take five value bytes and give 6.
    EXPECT_EQ(row.ByteSizeLong(), 11u);
    row.Clear();
    row.set_nowprice(std::numeric_limits<double>::quiet_NaN());
    // One tag byte plus the eight bytes of the double. A result of 0 would mean NaN had been taken
    // for an unset field.
    EXPECT_EQ(row.ByteSizeLong(), 9u);
}

TEST(CodeChainAnswer, EncodesLikeProtoc)
{
    using repository::message::PBCodeAns;
    quorin::testing::expectMatchesProtoc<PBCodeAns>({
        {"empty", "", [](PBCodeAns&) {}},
        {"securities",
         R"(entrys { market: "SH" stkcode: "600000" name: "浦发银行" engName: "SPDB" engAbbr: "SPDB")"
         " unit: 100 volBase: 1 precise: 2 close: 10.01 tick: 0.01 fz: [570, 690, 780, 900] }"
         R"( entrys { market: "SZ" stkcode: "000001" fz: [-1] })",
         [](PBCodeAns& m) {
             auto* r = m.add_entrys();
             r->set_market("SH");
             r->set_stkcode("600000");
             // The setter takes UTF-8 bytes, three for each of these four characters, so the
             // literal relies on this source being read and compiled as UTF-8.
             r->set_name("浦发银行");
             r->set_engname("SPDB");
             r->set_engabbr("SPDB");
             r->set_unit(100);
             r->set_volbase(1);
             r->set_precise(2);
             r->set_close(10.01);
             r->set_tick(0.01);
             // The four values share one packed run. Each lies between 128 and 16383 and takes two
             // bytes, so the run is 5A 08 followed by eight bytes.
             for (int minute : {570, 690, 780, 900})
                 r->add_fz(minute);
             auto* s = m.add_entrys();
             s->set_market("SZ");
             s->set_stkcode("000001");
             s->add_fz(-1);
         }},
    });
    repository::message::StkInfo row;
    row.add_fz(570);
    // Tag 11 * 8 + 2 = 90 is 5A, and the run is 02 bytes long. 570 is 4 * 128 + 58, so the low
    // seven bits come first as 3A with the continuation bit set, BA, and then 04.
    EXPECT_EQ(hex(row.SerializeAsString()), "5A 02 BA 04");
}

TEST(MarketInfoAnswer, EncodesLikeProtoc)
{
    using repository::message::HostmoreList;
    quorin::testing::expectMatchesProtoc<HostmoreList>({
        {"empty", "", [](HostmoreList&) {}},
        {"two markets",
         R"(entrys { errflag: "0" market: "SZ" da_year: 2024 da_day: "07" da_mon: "1" ti_min: "30")"
         R"( ti_hour: "9" ti_hund: "50" ti_sec: "15" common: [1, 65535] qt: 3 byesterday: "1")"
         R"( infdate: 20240107 infhms: 93015 } entrys { market: "SH" infhms: -2 common: [-1] })",
         [](HostmoreList& m) {
             auto* a = m.add_entrys();
             a->set_errflag("0");
             a->set_market("SZ");
             a->set_da_year(2024);
             // The day and the other da_ and ti_ parts except the year are strings, so a leading
             // zero is part of the value: "07" and "7" encode differently.
             a->set_da_day("07");
             a->set_da_mon("1");
             a->set_ti_min("30");
             a->set_ti_hour("9");
             a->set_ti_hund("50");
             a->set_ti_sec("15");
             a->add_common(1);
             // 65535 needs three varint bytes, FF FF 03. With the 1 before it the packed run is
             // four bytes long: 52 04 01 FF FF 03.
             a->add_common(65535);
             a->set_qt(3);
             a->set_byesterday("1");
             a->set_infdate(20240107);
             a->set_infhms(93015);
             auto* b = m.add_entrys();
             b->set_market("SH");
             b->set_infhms(-2);
             b->add_common(-1);
         }},
    });
    repository::message::HostmoreAns entry;
    entry.add_common(-1);
    // Tag 10 * 8 + 2 = 82 is 52, and length 0A covers the ten bytes of -1. Packing drops the
    // repeated tag but does not shorten negative values.
    EXPECT_EQ(hex(entry.SerializeAsString()), "52 0A FF FF FF FF FF FF FF FF FF 01");
    entry.Clear();
    // An empty packed list writes neither tag nor length, so a cleared entry leaves no bytes at
    // all.
    EXPECT_EQ(entry.SerializeAsString(), "");
}
