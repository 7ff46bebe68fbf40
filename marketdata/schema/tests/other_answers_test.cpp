// Answers that no request asks for, built so that the schema stays whole:
// snapshot with statistics, multi-level book, ranking, finance data and
// share-capital changes.
#include "marketdata/schema/PBBaseFinanceAns.pb.h"
#include "marketdata/schema/PBCurrStockAndCalcData.pb.h"
#include "marketdata/schema/PBGbbqAns.pb.h"
#include "marketdata/schema/PBMultiPKAns.pb.h"
#include "marketdata/schema/PBZhSortAns.pb.h"
#include "marketdata/schema/tests/protoc_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quorin::testing::hex;
using quorin::testing::unhex;

TEST(SnapshotWithStatistics, EncodesLikeProtoc)
{
    using repository::message::PBCurrStockAndCalcDataList;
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
             e->mutable_hq()->mutable_buyqueue();
             e->mutable_calc()->set_zaf_5min(0.1);
             e->mutable_calc()->set_zaf_365days(-12.5);
             e->mutable_calc()->set_high_his(99);
             for (double s : {1.0, 0.0, -1.0})
                 e->mutable_calc()->add_zb_state(s);
         }},
    });

    repository::message::PBCalcZafData calc;
    EXPECT_EQ(calc.SerializeAsString(), "");
    const auto* d = calc.GetDescriptor();
    for (int i = 0; i < 13; ++i)
        calc.GetReflection()->SetDouble(&calc, d->FindFieldByNumber(i + 1), i + 1.5);
    EXPECT_EQ(calc.ByteSizeLong(), 117u);
    calc.Clear();
    calc.add_zb_state(1.0);
    EXPECT_EQ(hex(calc.SerializeAsString()), "72 08 00 00 00 00 00 00 F0 3F");

    PBCurrStockAndCalcDataList list;
    list.add_entrys()->mutable_hq();
    EXPECT_EQ(hex(list.SerializeAsString()), "0A 02 0A 00");
    PBCurrStockAndCalcDataList back;
    ASSERT_TRUE(back.ParseFromString(list.SerializeAsString()));
    EXPECT_TRUE(back.entrys(0).has_hq());
    EXPECT_FALSE(back.entrys(0).has_calc());
}

TEST(SnapshotWithStatistics, SubMessagePresence)
{
    repository::message::PBCurrStockDataExAndCalc e;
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
    const std::string wire = unhex("12") + std::string(1, char(first.ByteSizeLong()))
                             + first.SerializeAsString() + unhex("12")
                             + std::string(1, char(second.ByteSizeLong())) + second.SerializeAsString();
    ASSERT_TRUE(e.ParseFromString(wire));
    EXPECT_EQ(e.calc().zaf_5min(), 1.0);
    EXPECT_EQ(e.calc().zaf_3days(), 2.0);

    // A bad snapshot string fails the whole list.
    const std::string badHq = unhex("0A 04 0A 02 C3 28");
    repository::message::PBCurrStockAndCalcDataList list;
    EXPECT_FALSE(list.ParseFromString(unhex("0A 06") + badHq));
}

TEST(MultiLevelBookAnswer, EncodesLikeProtoc)
{
    using repository::message::PBMultiPKAns;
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
    EXPECT_EQ(hex(m.SerializeAsString()), "1A 05 0D 00 00 00 40 1A 00 22 05 0D 00 00 80 3F 22 00");
}

TEST(RankingAnswer, EncodesLikeProtoc)
{
    using repository::message::PBZhSortAns;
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
    EXPECT_EQ(hex(row.SerializeAsString()), "7D 00 00 80 3F");
    row.Clear();
    row.set_ldzc(1.0f);
    EXPECT_EQ(hex(row.SerializeAsString()), "85 01 00 00 80 3F");
    row.Clear();
    row.set_halfyearflag(1.0f);
    EXPECT_EQ(hex(row.SerializeAsString()), "AD 02 00 00 80 3F");
}

TEST(ShareCapitalAnswer, EncodesLikeProtoc)
{
    using station::message::PBGbbqAns;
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
             m.add_entrys()->add_entrys();
         }},
    });
    station::message::CWData change;
    change.set_date(1);
    change.set_type(2);
    EXPECT_EQ(hex(change.SerializeAsString()), "08 01 10 02");
    station::message::GbbqInfo info;
    info.add_entrys()->set_date(1);
    EXPECT_EQ(hex(info.SerializeAsString()), "1A 02 08 01");
}
