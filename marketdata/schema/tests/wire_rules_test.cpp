// Wire rules shared by every message: packed and unpacked repeated fields,
// unknown and mistyped fields, repeated occurrences, zeros and NaN, merging.
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBBaseFinanceAns.pb.h"
#include "marketdata/schema/PBCurrStockAndCalcData.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBGbbqAns.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBMultiPKAns.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/PBZhSortAns.pb.h"
#include "marketdata/schema/PBkcbAns.pb.h"
#include "marketdata/schema/ResponseData.pb.h"
#include "marketdata/schema/tests/pb_log_capture.h"
#include "marketdata/schema/tests/protoc_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace repository::message;
using namespace station::message;
using google::protobuf::Message;
using google::protobuf::MessageLite;
using quorin::testing::dbl;
using quorin::testing::hex;
using quorin::testing::lengthDelimited;
using quorin::testing::protocEncode;
using quorin::testing::unhex;

namespace {

// Bytes that parse into `prototype`'s type and serialize again as protoc
// encodes `text`, followed by `trailingHex` (unrecognised fields kept).
struct ReparseCase {
    const char* name;
    // Used for its type only: New() makes the object that is parsed into, and the default instance
    // stays untouched.
    const MessageLite& prototype;
    std::string wire;
    std::string text;
    // Kept apart from the text because text format names fields, and these bytes belong to no
    // field the schema knows in that form.
    std::string trailingHex;
};

// Parses, serializes again and compares with protoc's encoding of the expected message. Comparing
// bytes and not fields also checks output order, packing and the unknown data.
void expectReparse(const std::vector<ReparseCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MessageLite> m(c.prototype.New());
        // A failed parse leaves this helper, so the cases after it are skipped, but the calling
        // test goes on with its next statement.
        ASSERT_TRUE(m->ParseFromString(c.wire));
        // The type name is available from lite messages too, so the helper does not need a
        // descriptor.
        const std::string expected = protocEncode(m->GetTypeName(), c.text) + unhex(c.trailingHex);
        EXPECT_EQ(hex(m->SerializeAsString()), hex(expected));
    }
}

}  // namespace

TEST(WireRules, PackedAndUnpackedRepeatedFieldsAppendInArrivalOrder)
{
    // Field 41 with wire type 2 has tag 41 * 8 + 2 = 330, written CA 02. Length 18 hex is 24
    // bytes, three doubles.
    const std::string packed3 = unhex("CA 02 18") + dbl(1) + dbl(2) + dbl(3);
    // The same field with wire type 1 has tag 329, C9 02, and is repeated before each value.
    const std::string single45 = unhex("C9 02") + dbl(4) + unhex("C9 02") + dbl(5);
    // A reader must accept both forms for the same field, even mixed in one message, and keep the
    // values in order; the writer then produces a single packed run. In the order volume case, 88
    // 01 64 is a single 100, 8A 01 02 C8 01 a packed run holding 200, and 88 01 AC 02 a single
    // 300. An empty run such as 5A 00 adds nothing and must not end or reset the list.
    expectReparse({
        {"snapshot prices packed then single", SubHq::default_instance(), packed3 + single45,
         "buyPrices: [1, 2, 3, 4, 5]", ""},
        {"snapshot volumes and queues single", SubHq::default_instance(),
         unhex("D0 02 07 E0 02 08 E8 02 01 F2 02 01 02 F0 02 03"),
         "buyVol: 7 sellVol: 8 buyQueue: 1 sellQueue: [2, 3]", ""},
        {"order book singles then packed", PBDeepMarketData::default_instance(),
         unhex("19") + dbl(1) + unhex("19") + dbl(2) + unhex("1A 08") + dbl(3) + unhex("20 05 30 06"),
         "bidPriceEntry: [1, 2, 3] bidVolEntry: 5 askVolEntry: 6", ""},
        {"order volumes mixed", PBKcbDataEx::default_instance(),
         unhex("88 01 64 8A 01 02 C8 01 88 01 AC 02"), "orderVolArray: [100, 200, 300]", ""},
        {"snapshot arrays single", CurrStockDataEx::default_instance(),
         unhex("F9 01") + dbl(9.5) + unhex("80 02 01 82 02 01 02"),
         "buyPriceArray: 9.5 buyVolumeArray: [1, 2]", ""},
        {"statistics single", PBCalcZafData::default_instance(), unhex("71") + dbl(1),
         "zb_state: 1", ""},
        {"trading sections mixed, empty packed run", StkInfo::default_instance(),
         unhex("58 01 5A 00 5A 02 02 03 58 04"), "fz: [1, 2, 3, 4]", ""},
        {"more than eight sections", StkInfo::default_instance(),
         unhex("5A 0A 01 02 03 04 05 06 07 08 09 0A"), "fz: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]", ""},
        {"market info common mixed", HostmoreAns::default_instance(),
         unhex("50 FF FF FF FF FF FF FF FF FF 01 52 01 05"), "common: [-1, 5]", ""},
    });
    SubHq back;
    ASSERT_TRUE(back.ParseFromString(packed3 + single45));
    // The three packed and two single prices come out as one run of 5 * 8 = 40 bytes, 28 hex.
    // Eight characters of the hex text cover the first three bytes.
    EXPECT_EQ(hex(back.SerializeAsString()).substr(0, 8), "CA 02 28");
}

TEST(WireRules, UnrecognisedFieldsSurviveAfterTheKnownOnes)
{
    // Data counts as unrecognised if its number is unknown or its wire type does not fit the
    // field. F8 07 05 is field 127 with value 5; 60 07 is field 12, latest, sent as a varint where
    // a double is due. Such data is no parse error and leaves the field at its default. It is
    // written back after the known fields, so the order can differ from the input.
    expectReparse({
        {"unknown number first", ResponseData::default_instance(),
         unhex("F8 07 05 10 91 4E"), "funcid: 10001", "F8 07 05"},
        {"funcid as bytes", ResponseData::default_instance(),
         unhex("12 01 41 22 01 37"), R"(reqid: "7")", "12 01 41"},
        {"latest as varint", SubHq::default_instance(),
         unhex("60 07 0A 02 53 48"), R"(market: "SH")", "60 07"},
        {"last price as varint", MDEntryLastPrice::default_instance(),
         unhex("18 05 12 01 41"), R"(stkcode: "A")", "18 05"},
        {"row price as varint", PBPriceVolTable::default_instance(),
         unhex("18 01 20 02"), "volume: 2", "18 01"},
        {"float as varint", FinanceInfo::default_instance(),
         unhex("40 01 38 09"), "startDate: 9", "40 01"},
        {"price array as fixed32", PBDeepMarketData::default_instance(),
         unhex("1D 00 00 80 3F 40 03"), "vol: 3", "1D 00 00 80 3F"},
        {"high unknown number", CurrStockDataEx::default_instance(),
         unhex("A2 06 02 68 69 61") + dbl(2.5), "nowPrice: 2.5", "A2 06 02 68 69"},
        {"unknown fixed64 in star data", PBKcbDataEx::default_instance(),
         unhex("99 06") + dbl(1) + unhex("28 03"), "tickcount: 3", "99 06 00 00 00 00 00 00 F0 3F"},
        {"unknown varint in row", AuctionRow::default_instance(),
         unhex("40 01 38 02"), "unsuitBS: 2", "40 01"},
    });
    // Inside a list element, the unknown field stays with its element.
    PBLastPrice push;
    // The first element is five bytes: lastprice sent as the varint 18 05, then stkcode "A". The
    // second is empty.
    ASSERT_TRUE(push.ParseFromString(unhex("0A 05 18 05 12 01 41 0A 00")));
    ASSERT_EQ(push.entrys_size(), 2);
    EXPECT_EQ(push.entrys(0).lastprice(), 0.0);
    EXPECT_EQ(push.entrys(0).stkcode(), "A");
    // The element keeps its length of 5, but its two fields change places because the unrecognised
    // one goes last. It stays inside the first element and does not move to the end of the list
    // message.
    EXPECT_EQ(hex(push.SerializeAsString()), "0A 05 12 01 41 18 05 0A 00");
}

TEST(WireRules, LiteBarKeepsMistypedFieldsAsRawBytes)
{
    KLine bar;
    // 29 is open, field 5, as a double; 28 is the same field as a varint; 58 64 is vol = 100. The
    // mistyped one sits in the middle, so the output below shows it moving behind vol.
    ASSERT_TRUE(bar.ParseFromString(unhex("29") + dbl(1.5) + unhex("28 07 58 64")));
    EXPECT_EQ(bar.open(), 1.5);  // the mistyped occurrence leaves the value alone
    EXPECT_EQ(bar.vol(), 100);
    EXPECT_EQ(hex(bar.SerializeAsString()), hex(unhex("29") + dbl(1.5) + unhex("58 64 28 07")));

    // With no valid open at all the value stays at zero, and zero is not written, so the stray
    // bytes are the whole output.
    KLine fresh;
    ASSERT_TRUE(fresh.ParseFromString(unhex("28 07")));
    EXPECT_EQ(fresh.open(), 0.0);
    EXPECT_EQ(hex(fresh.SerializeAsString()), "28 07");
}

TEST(WireRules, RepeatedOccurrences)
{
    // The two halves set different fields. If the second occurrence replaced the first instead of
    // merging, zaf_5min would be missing from the result.
    PBCalcZafData first, second;
    first.set_zaf_5min(1);
    second.set_zaf_3days(2);
    CurrStockDataEx q1, q2;
    // Concatenating two serialized messages yields one valid message that parses as their merge,
    // so q1 followed by q2 holds the buyQueue field twice.
    q1.mutable_buyqueue()->add_entrys()->set_vol(1);
    q2.mutable_buyqueue()->add_entrys()->set_vol(2);
    // Repeating a field has three outcomes: a scalar or string takes the last value, a sub-message
    // is merged, and a list grows. In the last case a sell level arrives before the buy level; the
    // output puts buys first, as field 3 comes before field 4, and keeps the empty sell level
    // ahead of the one with num 2.
    expectReparse({
        {"scalar twice keeps the later", PBKcbDataEx::default_instance(), unhex("28 01 28 02"),
         "tickcount: 2", ""},
        {"string twice keeps the later", ResponseData::default_instance(),
         unhex("22 01 31 22 01 32"), R"(reqid: "2")", ""},
        {"sub-message twice merges", PBCurrStockDataExAndCalc::default_instance(),
         lengthDelimited("12", first.SerializeAsString()) + lengthDelimited("12", second.SerializeAsString()),
         "calc { zaf_5min: 1 zaf_3days: 2 }", ""},
        {"queue twice appends its orders", CurrStockDataEx::default_instance(),
         q1.SerializeAsString() + q2.SerializeAsString(), "buyQueue { entrys { vol: 1 } entrys { vol: 2 } }", ""},
        {"interleaved book sides", PBMultiPKAns::default_instance(),
         unhex("22 00 1A 02 18 01 22 02 18 02"),
         "buyEntrys { num: 1 } sellEntrys { } sellEntrys { num: 2 }", ""},
    });
}

TEST(WireRules, ZeroOfEitherSignAndNaN)
{
    // 3.21 writes a negative zero (3.11 left it out); protoc agrees with it.
    const double negZero = -0.0;
    // NaN is needed in both widths, because some messages store float and others double, with
    // different bit patterns and sizes on the wire.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        // A factory and not a ready message: the vector copies its elements from the initializer
        // list, and a unique_ptr cannot be copied. The unique_ptr to the concrete type converts to
        // the MessageLite one on return.
        std::function<std::unique_ptr<MessageLite>()> make;
        std::string text;
    };
    // Whether a plain proto3 number is written depends on its bits. Negative zero has the sign bit
    // set and NaN has its exponent bits set, so both go on the wire, while positive zero, the last
    // case, is all zero bits and is left out. Doubles, floats and the lite bar are covered because
    // each has its own generated code.
    const std::vector<Case> cases = {
        {"snapshot -0", [&] { auto m = std::make_unique<SubHq>(); m->set_latest(negZero); return m; }, "latest: -0.0"},
        {"snapshot nan", [&] { auto m = std::make_unique<SubHq>(); m->set_latest(nan); return m; }, "latest: nan"},
        {"book -0 open", [&] { auto m = std::make_unique<PBDeepMarketData>(); m->set_open(negZero); return m; }, "open: -0.0"},
        {"star price nan", [&] { auto m = std::make_unique<PBKcbDataEx>(); m->set_price(nan); return m; }, "price: nan"},
        {"star price -0", [&] { auto m = std::make_unique<PBKcbDataEx>(); m->set_price(negZero); return m; }, "price: -0.0"},
        {"bar -0 open", [&] { auto m = std::make_unique<KLine>(); m->set_open(negZero); return m; }, "open: -0.0"},
        {"row -0 price", [&] { auto m = std::make_unique<PBPriceVolTable>(); m->set_price(negZero); return m; }, "price: -0.0"},
        {"ranking -0 now", [&] { auto m = std::make_unique<PBZhGrid>(); m->set_now(-0.0f); return m; }, "now: -0.0"},
        {"change nan figure", [&] { auto m = std::make_unique<CWData>(); m->set_b03(nanF); return m; }, "B03: nan"},
        {"finance -0", [&] { auto m = std::make_unique<FinanceInfo>(); m->set_tzmgjz(-0.0f); return m; }, "tzmgjz: -0.0"},
        {"auction nan", [&] { auto m = std::make_unique<AuctionRow>(); m->set_nowprice(nan); return m; }, "nowPrice: nan"},
        {"statistics -0", [&] { auto m = std::make_unique<PBCalcZafData>(); m->set_zaf_5min(negZero); return m; }, "zaf_5min: -0.0"},
        {"positive zero", [&] { auto m = std::make_unique<StkInfo>(); m->set_close(0.0); return m; }, ""},
    };
    for (const auto& c : cases) {
        auto m = c.make();
        quorin::testing::expectSameBytes(c.name, *m, c.text);
    }

    SubHq back;
    SubHq negative;
    negative.set_latest(negZero);
    // One tag byte and eight for the double. A size of 0 here would mean the sign had been lost by
    // comparing the value with 0.0.
    EXPECT_EQ(negative.ByteSizeLong(), 9u);
    ASSERT_TRUE(back.ParseFromString(negative.SerializeAsString()));
    // -0.0 == 0.0 is true, so a plain comparison would pass even if the sign had been dropped.
    EXPECT_TRUE(std::signbit(back.latest()));
    SubHq withNaN;
    withNaN.set_latest(nan);
    // Parsing clears the target first, so the negative zero from the previous step does not remain
    // and back can be used again.
    ASSERT_TRUE(back.ParseFromString(withNaN.SerializeAsString()));
    EXPECT_TRUE(std::isnan(back.latest()));
    KLine bar;
    bar.set_open(nan);
    KLine barBack;
    ASSERT_TRUE(barBack.ParseFromString(bar.SerializeAsString()));
    // NaN is unequal to everything, itself included, so isnan is used in place of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(barBack.open()));
}

// Merging follows the same idea of "set" as writing: a scalar in the source counts only if it
// would be written. A merge therefore cannot reset a number to 0 or a string to empty; the target
// must be cleared or assigned instead.
TEST(WireRules, MergeAppendsListsAndOverwritesOnlyNonZero)
{
    struct Case {
        const char* name;
        // Each lambda builds target and source itself and returns the merged target. The source is
        // gone by then, so the result must not depend on it.
        std::function<std::unique_ptr<MessageLite>()> merged;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"snapshot",
         [] {
             // The source leaves latest and status at zero, and the target keeps 10 and 3. The
             // code is filled in, and the price lists join with the target's values first.
             auto target = std::make_unique<SubHq>();
             target->set_market("SH");
             target->set_latest(10);
             target->set_status(3);
             target->add_buyprices(1);
             SubHq source;
             source.set_stkcode("600000");
             source.add_buyprices(2);
             target->MergeFrom(source);
             return target;
         },
         R"(market: "SH" stkcode: "600000" status: 3 latest: 10 buyPrices: [1, 2])"},
        {"a negative zero counts as set in 3.21",
         [] {
             auto target = std::make_unique<SubHq>();
             target->set_latest(10);
             SubHq source;
             // Replaces the 10, whereas a positive zero would have left it in place.
             source.set_latest(-0.0);
             target->MergeFrom(source);
             return target;
         },
         "latest: -0.0"},
        {"last prices",
         [] {
             auto target = std::make_unique<PBLastPrice>();
             // Elements are appended without looking at their contents. Nothing matches entries by
             // market or code, so merging two updates for one security leaves two entries.
             target->add_entrys()->set_lastprice(1);
             PBLastPrice source;
             source.add_entrys()->set_lastprice(2);
             target->MergeFrom(source);
             return target;
         },
         "entrys { lastprice: 1 } entrys { lastprice: 2 }"},
        {"statistics pair merges field by field",
         [] {
             auto target = std::make_unique<PBCurrStockDataExAndCalc>();
             target->mutable_hq()->set_market("SZ");
             target->mutable_calc()->add_zb_state(1);
             PBCurrStockDataExAndCalc source;
             // hq exists on both sides and is merged inside: market comes from the target and
             // nowPrice from the source. Replacing the sub-message would lose the market.
             source.mutable_hq()->set_nowprice(5);
             source.mutable_calc()->add_zb_state(2);
             target->MergeFrom(source);
             return target;
         },
         R"(hq { market: "SZ" nowPrice: 5 } calc { zb_state: [1, 2] })"},
        {"book levels and code",
         [] {
             auto target = std::make_unique<PBMultiPKAns>();
             target->set_market("SZ");
             target->add_buyentrys()->set_num(1);
             PBMultiPKAns source;
             source.add_buyentrys()->set_num(2);
             // The target has no sell levels yet, so the list starts with this one, while the buy
             // level joins the one already there.
             source.add_sellentrys()->set_num(3);
             target->MergeFrom(source);
             return target;
         },
         R"(market: "SZ" buyEntrys { num: 1 } buyEntrys { num: 2 } sellEntrys { num: 3 })"},
        {"tick page counters",
         [] {
             auto target = std::make_unique<PBFbbAns>();
             target->set_totalticknum(10);
             target->set_lasttickkey(7);
             PBFbbAns source;
             // The total is not set in the source and stays 10, while the key goes from 7 to 8.
             // The two counters are merged independently.
             source.set_lasttickkey(8);
             target->MergeFrom(source);
             return target;
         },
         "totalTickNum: 10 lastTickKey: 8"},
        {"lite bar",
         [] {
             auto target = std::make_unique<KLine>();
             target->set_open(1);
             target->set_vol(5);
             KLine source;
             source.set_close(2);
             // This call takes any MessageLite, so the compiler does not check that both sides are
             // the same type. The caller has to guarantee it, as here with two KLine objects.
             target->CheckTypeAndMergeFrom(source);
             return target;
         },
         "open: 1 close: 2 vol: 5"},
    };
    // The merged message is compared as bytes with protoc's encoding of the text, so a field that
    // changed without being named in the text also fails the case.
    for (const auto& c : cases) {
        auto m = c.merged();
        quorin::testing::expectSameBytes(c.name, *m, c.text);
    }
}
