// Query answers and the answers no request asks for, against protoc and
// the designed bytes.
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBBaseFinanceAns.pb.h"
#include "marketdata/schema/PBCurrStockAndCalcData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBGbbqAns.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBMultiPKAns.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/PBZhSortAns.pb.h"
#include "marketdata/schema/tests/protoc_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quorin::testing::hex;
using quorin::testing::unhex;

// Compares whole charts with protoc, then pins the bytes of single fields, so that a changed field
// number or type fails even if the schema and the generated code changed together.
TEST(IntradayChart, EncodesLikeProtoc)
{
    using station::message::TimeChart;
    // Each case pairs a message in protobuf text format with a lambda that builds the same message
    // through the setters. The two must be kept in step: a field added to one side only makes the
    // encodings differ.
    quorin::testing::expectMatchesProtoc<TimeChart>({
        {"no rows", "", [](TimeChart&) {}},
        {"empty row", "timechatRow { }", [](TimeChart& m) { m.add_timechatrow(); }},
        {"rows in order",
         "timechatRow { date: 20240105 minute: 930 latest: 10.5 preClose: 10 avg: 10.4 vol: 1000 amt: 10400"
         " insideVol: 400 outsideVol: 600 } timechatRow { date: 20240105 minute: 931 preClose: 99 }",
         [](TimeChart& m) {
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
             s->set_date(20240105);
             s->set_minute(931);
             // This row leaves most fields unset. Zero-valued fields aren't written, so the second
             // row is much shorter than the first, while its place in the list is kept.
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
             // The minute is set last on purpose of neither side's order: serializing goes by
             // field number, whatever order the setters ran in.
             r->set_minute(-1);
         }},
    });
    TimeChart::TimeChatRow row;
    row.set_totalvol(1);
    // Field numbers from 16 up need a two-byte tag. 80 01 is 128, which is 16 * 8 + 0: field 16 as
    // a varint, followed by the value 1.
    EXPECT_EQ(hex(row.SerializeAsString()), "80 01 01");
    row.Clear();
    row.set_lead(1.0);
    // 91 01 is 145 = 18 * 8 + 1, so field 18 as a 64-bit value. The eight bytes after it are the
    // double 1.0, lowest byte first.
    EXPECT_EQ(hex(row.SerializeAsString()), "91 01 00 00 00 00 00 00 F0 3F");
    TimeChart chart;
    chart.add_timechatrow();
    // A row without any set field still takes a tag and a zero length, so the number of rows
    // survives the trip.
    EXPECT_EQ(hex(chart.SerializeAsString()), "0A 00");
}

TEST(TickAnswer, EncodesLikeProtoc)
{
    using repository::message::PBFbbAns;
    // Covers an empty page, a full tick, and a second tick that carries nothing but a price,
    // followed by the two fields that belong to the page itself.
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
             // A negative value, to show that the sign is encoded as protoc does it.
             t->set_volinstockdif(-2);
             t->set_inoutflag(1);
             m.add_entrys()->set_nowprice(10.51);
             m.set_totalticknum(5000);
             // The key is above 4294967295 and so doesn't fit 32 bits; a field or setter narrowed
             // to 32 bits would cut it and fail the comparison.
             m.set_lasttickkey(123456789012LL);
         }},
    });
}

TEST(PriceVolumeAnswer, EncodesLikeProtoc)
{
    using repository::message::PBFjbAns;
    // The second row leaves out the market and code and has a negative volume, so defaults that
    // must be omitted and a sign that must be kept are checked in one row.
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
             s->set_volume(-1);
         }},
    });
}

TEST(CallAuctionAnswer, EncodesLikeProtoc)
{
    using repository::message::AuctionData;
    // The row with no fields set and the row with a NaN price are the edge cases here: the first
    // must still be written as an entry, the second must not be taken for a default value.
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
             // NaN is not equal to zero, so the field counts as set and is written. The text
             // format spells the same value as nan.
             s->set_nowprice(std::numeric_limits<double>::quiet_NaN());
         }},
    });
    repository::message::AuctionRow row;
    row.set_unsuitbs(-2);
    // One tag byte and ten value bytes: a negative number in a plain varint field is extended to
    // 64 bits, which takes ten groups of seven bits. A zigzag field would need only two bytes in
    // total.
    EXPECT_EQ(row.ByteSizeLong(), 11u);
    row.Clear();
    row.set_nowprice(std::numeric_limits<double>::quiet_NaN());
    // One tag byte and eight bytes of double, so the size calculation counts a NaN as present, in
    // agreement with what is written.
    EXPECT_EQ(row.ByteSizeLong(), 9u);
}

TEST(CodeChainAnswer, EncodesLikeProtoc)
{
    using repository::message::PBCodeAns;
    // Covers text outside ASCII in the name and the repeated fz field with several values, with
    // one, and with none.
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
             // The same characters appear in the text form, so both sides carry the same UTF-8
             // bytes only if this source file is stored and compiled as UTF-8.
             r->set_name("浦发银行");
             r->set_engname("SPDB");
             r->set_engabbr("SPDB");
             r->set_unit(100);
             r->set_volbase(1);
             r->set_precise(2);
             r->set_close(10.01);
             r->set_tick(0.01);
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
    // The repeated numbers are packed: 5A is 11 * 8 + 2, field 11 with a length, then two bytes of
    // content. BA 04 is 58 + 4 * 128 = 570. An unpacked list would repeat the tag for each value.
    EXPECT_EQ(hex(row.SerializeAsString()), "5A 02 BA 04");
}

TEST(MarketInfoAnswer, EncodesLikeProtoc)
{
    using repository::message::HostmoreList;
    // Some parts of the date and time are strings and others numbers, and the two differ in what
    // counts as unset: a string is left out only when empty, a number when it is zero.
    quorin::testing::expectMatchesProtoc<HostmoreList>({
        {"empty", "", [](HostmoreList&) {}},
        {"two markets",
         R"(entrys { errflag: "0" market: "SZ" da_year: 2024 da_day: "07" da_mon: "1" ti_min: "30")"
         R"( ti_hour: "9" ti_hund: "50" ti_sec: "15" common: [1, 65535] qt: 3 byesterday: "1")"
         R"( infdate: 20240107 infhms: 93015 } entrys { market: "SH" infhms: -2 common: [-1] })",
         [](HostmoreList& m) {
             auto* a = m.add_entrys();
             // The text "0" isn't empty, so it is written, unlike a numeric zero.
             a->set_errflag("0");
             a->set_market("SZ");
             a->set_da_year(2024);
             // The leading zero belongs to the string and must come through unchanged.
             a->set_da_day("07");
             a->set_da_mon("1");
             a->set_ti_min("30");
             a->set_ti_hour("9");
             a->set_ti_hund("50");
             a->set_ti_sec("15");
             a->add_common(1);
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
    // 52 is 10 * 8 + 2, a packed field 10, and 0A is a length of ten bytes, all taken by the
    // single value -1.
    EXPECT_EQ(hex(entry.SerializeAsString()), "52 0A FF FF FF FF FF FF FF FF FF 01");
    entry.Clear();
    // An empty packed list writes nothing, not even a tag with a zero length.
    EXPECT_EQ(entry.SerializeAsString(), "");
}

TEST(SnapshotWithStatistics, EncodesLikeProtoc)
{
    using repository::message::PBCurrStockAndCalcDataList;
    // The cases step through the levels of presence: no entry, an entry without parts, an entry
    // whose snapshot is there but empty, and one with both parts filled.
    quorin::testing::expectMatchesProtoc<PBCurrStockAndCalcDataList>({
        {"empty", "", [](PBCurrStockAndCalcDataList&) {}},
        {"bare entry", "entrys { }", [](PBCurrStockAndCalcDataList& m) { m.add_entrys(); }},
        {"present empty snapshot", "entrys { hq { } }",
         [](PBCurrStockAndCalcDataList& m) { m.add_entrys()->mutable_hq(); }},
        {"pair",
         R"(entrys { hq { market: "SH" stkcode: "600000" nowPrice: 10 buyQueue { } })"
         " calc { zaf_5min: 0.1 zaf_365days: -12.5 high_his: 99 zb_state: [1, 0, -1] } }",
         [](PBCurrStockAndCalcDataList& m) {
             auto* e = m.add_entrys();
             e->mutable_hq()->set_market("SH");
             e->mutable_hq()->set_stkcode("600000");
             e->mutable_hq()->set_nowprice(10);
             // Calling the mutable accessor is enough to make the queue present, which matches the
             // empty braces in the text form.
             e->mutable_hq()->mutable_buyqueue();
             e->mutable_calc()->set_zaf_5min(0.1);
             e->mutable_calc()->set_zaf_365days(-12.5);
             e->mutable_calc()->set_high_his(99);
             // The zero in the middle must be kept: default values are dropped for single fields,
             // not for elements of a repeated one.
             for (double s : {1.0, 0.0, -1.0})
                 e->mutable_calc()->add_zb_state(s);
         }},
    });

    repository::message::PBCalcZafData calc;
    EXPECT_EQ(calc.SerializeAsString(), "");
    const auto* d = calc.GetDescriptor();
    // Reflection fills fields 1 to 13 by number, which requires each of them to exist and be a
    // double. The values run from 1.5 to 13.5, so none is zero and none is left out.
    for (int i = 0; i < 13; ++i)
        calc.GetReflection()->SetDouble(&calc, d->FindFieldByNumber(i + 1), i + 1.5);
    // Thirteen fields at one tag byte and eight value bytes each: 13 * 9 = 117.
    EXPECT_EQ(calc.ByteSizeLong(), 117u);
    calc.Clear();
    calc.add_zb_state(1.0);
    // 72 is 14 * 8 + 2, a packed field 14, with a length of eight bytes for one double.
    EXPECT_EQ(hex(calc.SerializeAsString()), "72 08 00 00 00 00 00 00 F0 3F");

    PBCurrStockAndCalcDataList list;
    list.add_entrys()->mutable_hq();
    // The outer 0A 02 is an entry of two bytes; the inner 0A 00 is its snapshot with no content.
    EXPECT_EQ(hex(list.SerializeAsString()), "0A 02 0A 00");
    PBCurrStockAndCalcDataList back;
    ASSERT_TRUE(back.ParseFromString(list.SerializeAsString()));
    // After parsing, an empty snapshot is still told apart from a missing one, which callers can
    // rely on through the has accessors.
    EXPECT_TRUE(back.entrys(0).has_hq());
    EXPECT_FALSE(back.entrys(0).has_calc());
}

TEST(SnapshotWithStatistics, SubMessagePresence)
{
    repository::message::PBCurrStockDataExAndCalc e;
    // Reading an absent sub-message gives default values and doesn't create it, as the next line
    // confirms. Only the mutable accessor creates it.
    EXPECT_EQ(e.hq().nowprice(), 0.0);
    EXPECT_FALSE(e.has_hq());
    e.mutable_hq();
    EXPECT_TRUE(e.has_hq());
    e.clear_hq();
    EXPECT_FALSE(e.has_hq());

    // Two calc occurrences merge into one.
    repository::message::PBCalcZafData first, second;
    first.set_zaf_5min(1);
    second.set_zaf_3days(2);
    // 12 is the tag of field 2, calc, with a length. The length is written as one raw byte, which
    // is a valid varint only below 128; the two parts hold one double each, so they stay far under
    // that.
    const std::string wire = unhex("12") + std::string(1, char(first.ByteSizeLong()))
                             + first.SerializeAsString() + unhex("12")
                             + std::string(1, char(second.ByteSizeLong())) + second.SerializeAsString();
    // A field that isn't repeated but occurs twice is merged when it is a message, so values from
    // both occurrences are found afterwards.
    ASSERT_TRUE(e.ParseFromString(wire));
    EXPECT_EQ(e.calc().zaf_5min(), 1.0);
    EXPECT_EQ(e.calc().zaf_3days(), 2.0);

    // A bad snapshot string fails the whole list.
    const std::string badHq = unhex("0A 04 0A 02 C3 28");
    repository::message::PBCurrStockAndCalcDataList list;
    // The prefix wraps those six bytes as one list entry, so the bad string lies two levels down
    // and still makes the outer parse return false.
    EXPECT_FALSE(list.ParseFromString(unhex("0A 06") + badHq));
}

TEST(MultiLevelBookAnswer, EncodesLikeProtoc)
{
    using repository::message::PBMultiPKAns;
    // Buy and sell levels share the same fields but sit in separate lists, so the cases fill both,
    // including a level with no values and one with a NaN price.
    quorin::testing::expectMatchesProtoc<PBMultiPKAns>({
        {"empty", "", [](PBMultiPKAns&) {}},
        {"levels",
         R"(market: "SZ" stkcode: "000001" buyEntrys { now: 10.5 vol: 300 num: 4 } buyEntrys { })"
         " sellEntrys { now: nan num: -1 }",
         [](PBMultiPKAns& m) {
             m.set_market("SZ");
             m.set_stkcode("000001");
             auto* b = m.add_buyentrys();
             b->set_now(10.5f);
             b->set_vol(300);
             b->set_num(4);
             m.add_buyentrys();
             auto* s = m.add_sellentrys();
             s->set_now(std::numeric_limits<float>::quiet_NaN());
             s->set_num(-1);
         }},
    });
    // Interleaved levels split by field number, buy levels written first.
    const std::string wire = unhex("22 05 0D 00 00 80 3F 1A 05 0D 00 00 00 40 22 00 1A 00");
    PBMultiPKAns m;
    ASSERT_TRUE(m.ParseFromString(wire));
    ASSERT_EQ(m.buyentrys_size(), 2);
    ASSERT_EQ(m.sellentrys_size(), 2);
    EXPECT_EQ(m.buyentrys(0).now(), 2.0f);
    EXPECT_EQ(m.sellentrys(0).now(), 1.0f);
    // The order within each list is kept, but the interleaving between the lists is lost, so
    // parsing and serializing again need not give the input bytes back.
    EXPECT_EQ(hex(m.SerializeAsString()), "1A 05 0D 00 00 00 40 1A 00 22 05 0D 00 00 80 3F 22 00");
}

TEST(RankingAnswer, EncodesLikeProtoc)
{
    using repository::message::PBZhSortAns;
    // An empty row in the middle must keep its place, so that the row after it doesn't move up.
    quorin::testing::expectMatchesProtoc<PBZhSortAns>({
        {"empty", "", [](PBZhSortAns&) {}},
        {"rows",
         R"(entrys { market: "SH" stkcode: "600519" now: 1700.5 other: -3.25 } entrys { } entrys { other: nan })",
         [](PBZhSortAns& m) {
             auto* r = m.add_entrys();
             r->set_market("SH");
             r->set_stkcode("600519");
             r->set_now(1700.5f);
             r->set_other(-3.25f);
             m.add_entrys();
             // The field is a float, so the NaN is taken from the float type as well.
             m.add_entrys()->set_other(std::numeric_limits<float>::quiet_NaN());
         }},
    });
}

TEST(FinanceAnswer, EncodesLikeProtoc)
{
    using repository::message::PBBaseFinanceAns;
    quorin::testing::expectMatchesProtoc<PBBaseFinanceAns>({
        {"empty", "", [](PBBaseFinanceAns&) {}},
        {"row",
         R"(entrys { market: "SZ" stkcode: "000001" ActiveCapital: 1940591.8 addr: 19 hy: -4)"
         " updateDate: 20231231 startDate: 19910403 zgb: 1940591.8 zzc: 5.5e9 ldzc: 1.25 jly: 4.6e7"
         " tzmgjz: 22.1 HalfYearFlag: 12 }",
         [](PBBaseFinanceAns& m) {
             auto* r = m.add_entrys();
             r->set_market("SZ");
             r->set_stkcode("000001");
             // 1940591.8 has no exact float form. The f suffix rounds it to the nearest float, and
             // the bytes agree only if protoc rounds the same decimal text the same way.
             r->set_activecapital(1940591.8f);
             r->set_addr(19);
             r->set_hy(-4);
             r->set_updatedate(20231231);
             r->set_startdate(19910403);
             r->set_zgb(1940591.8f);
             r->set_zzc(5.5e9f);
             r->set_ldzc(1.25f);
             r->set_jly(4.6e7f);
             r->set_tzmgjz(22.1f);
             r->set_halfyearflag(12);
         }},
    });
    repository::message::FinanceInfo row;
    row.set_zzc(1.0f);
    // 7D is 15 * 8 + 5: field 15 as a 32-bit value, the last number whose tag fits in one byte.
    EXPECT_EQ(hex(row.SerializeAsString()), "7D 00 00 80 3F");
    row.Clear();
    row.set_ldzc(1.0f);
    // 85 01 is 133 = 16 * 8 + 5, the next field and the first with a two-byte tag.
    EXPECT_EQ(hex(row.SerializeAsString()), "85 01 00 00 80 3F");
    row.Clear();
    row.set_halfyearflag(1.0f);
    // AD 02 is 45 + 2 * 128 = 301 = 37 * 8 + 5. The flag is stored as a float in field 37, so it
    // takes four value bytes even for whole numbers.
    EXPECT_EQ(hex(row.SerializeAsString()), "AD 02 00 00 80 3F");
}

TEST(ShareCapitalAnswer, EncodesLikeProtoc)
{
    using station::message::PBGbbqAns;
    // The answer nests two lists that are both called entrys: the outer holds one element per
    // security, the inner the changes of that security. The last case has an inner element that is
    // empty at both levels.
    quorin::testing::expectMatchesProtoc<PBGbbqAns>({
        {"empty", "", [](PBGbbqAns&) {}},
        {"changes",
         R"(entrys { market: "SH" stkcode: "600000" entrys { date: 20230714 type: 1 B01: 0.32 B04: 1.3 })"
         " entrys { type: -1 B02: nan } } entrys { entrys { } }",
         [](PBGbbqAns& m) {
             auto* g = m.add_entrys();
             g->set_market("SH");
             g->set_stkcode("600000");
             auto* c = g->add_entrys();
             c->set_date(20230714);
             c->set_type(1);
             c->set_b01(0.32f);
             c->set_b04(1.3f);
             auto* d = g->add_entrys();
             d->set_type(-1);
             d->set_b02(std::numeric_limits<float>::quiet_NaN());
             // The first call adds a security, the second a change inside it. Both are empty, and
             // both must still appear in the output.
             m.add_entrys()->add_entrys();
         }},
    });
    station::message::CWData change;
    change.set_date(1);
    change.set_type(2);
    EXPECT_EQ(hex(change.SerializeAsString()), "08 01 10 02");
    station::message::GbbqInfo info;
    info.add_entrys()->set_date(1);
    // 1A is 3 * 8 + 2, field 3 with a length, and the two bytes after the length are the change
    // with its date alone.
    EXPECT_EQ(hex(info.SerializeAsString()), "1A 02 08 01");
}
