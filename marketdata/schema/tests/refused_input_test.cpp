// Inputs every message must refuse, and what serializing text that is not
// UTF-8 does: the whole parse fails, the writer logs the field and keeps
// the bytes.
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBBaseFinanceAns.pb.h"
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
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

#include <memory>

using namespace repository::message;
using namespace station::message;
using google::protobuf::Message;
using google::protobuf::MessageLite;
using quorin::testing::hex;
using quorin::testing::lengthDelimited;
using quorin::testing::unhex;

// Each input goes into a fresh message of the type it is meant for. The second half then checks
// what gets logged, which differs between the full and the lite runtime.
TEST(RefusedInput, MalformedOrNotUtf8)
{
    // C3 opens a two-byte UTF-8 sequence and needs a byte from 80 to BF after it. 28 is a plain
    // "(", so the pair is invalid although its length is fine.
    const std::string bad = unhex("C3 28");
    // The tag is given in hex and holds field number * 8 + 2. str("0A") gives 0A 02 C3 28, the bad
    // text in field 1, and str("12") puts it in field 2.
    auto str = [&](const char* tag) { return lengthDelimited(tag, bad); };
    struct Case {
        const char* name;
        // MessageLite is the common base of the full messages and the lite bar, so one table
        // serves both. The default instances live as long as the program, which keeps the
        // references valid.
        const MessageLite& prototype;
        std::string wire;
    };
    // A nested entry wraps the bad string once more: lengthDelimited("0A", str("12")) is 0A 04 12
    // 02 C3 28, so an error inside an element must fail the outer message too. The last five are
    // malformed in structure: two of a double's eight bytes, a length of 5 with one byte left, an
    // eleven-byte varint where ten is the limit, a tag with field number 0, and a float with two
    // of its four bytes inside a level.
    const std::vector<Case> cases = {
        {"snapshot market", SubHq::default_instance(), str("0A")},
        {"order book code", PBDeepMarketData::default_instance(), str("12")},
        {"last price entry", PBLastPrice::default_instance(), lengthDelimited("0A", str("12"))},
        {"star market code", PBKcbDataEx::default_instance(), str("12")},
        {"bar market (lite)", KLine::default_instance(), str("0A")},
        {"extended snapshot in list", CurrStockDataExList::default_instance(),
         lengthDelimited("0A", str("0A"))},
        {"chart row", TimeChart::default_instance(), lengthDelimited("0A", str("0A"))},
        {"tick", PBFbbAns::default_instance(), lengthDelimited("0A", str("12"))},
        {"price row", PBFjbAns::default_instance(), lengthDelimited("0A", str("0A"))},
        {"security name", PBCodeAns::default_instance(), lengthDelimited("0A", str("1A"))},
        {"security short English name", StkInfo::default_instance(), str("2A")},
        {"market info day", HostmoreAns::default_instance(), str("22")},
        {"market info flag", HostmoreAns::default_instance(), str("0A")},
        {"auction row", AuctionData::default_instance(), lengthDelimited("0A", str("12"))},
        {"multi-level book", PBMultiPKAns::default_instance(), str("0A")},
        {"ranking row", PBZhSortAns::default_instance(), lengthDelimited("0A", str("12"))},
        {"finance row", PBBaseFinanceAns::default_instance(), lengthDelimited("0A", str("0A"))},
        {"share changes", PBGbbqAns::default_instance(), lengthDelimited("0A", str("12"))},
        {"double cut short", SubHq::default_instance(), unhex("41 00 00")},
        {"length past the end", PBLastPrice::default_instance(), unhex("0A 05 19")},
        {"varint too long", ResponseData::default_instance(), unhex("08 FF FF FF FF FF FF FF FF FF FF 01")},
        {"field number zero", PBDeepMarketData::default_instance(), unhex("00 01")},
        {"level cut short", PBMultiPKAns::default_instance(), unhex("1A 03 0D 00 00")},
    };
    for (const auto& c : cases) {
        quorin::testing::PbLogCapture log;
        // New() makes an empty message of the prototype's own type, and the caller must delete it,
        // hence the unique_ptr.
        std::unique_ptr<MessageLite> m(c.prototype.New());
        EXPECT_FALSE(m->ParseFromString(c.wire)) << c.name;
    }

    // The full runtime names the field it refused; the lite bar cannot.
    {
        quorin::testing::PbLogCapture log;
        EXPECT_FALSE(SubHq().ParseFromString(str("0A")));
        // The quotes are part of the search, so the whole field name has to match and not just a
        // piece of a longer one.
        EXPECT_TRUE(log.contains("'station.message.SubHq.market'"));
    }
    quorin::testing::PbLogCapture liteLog;
    EXPECT_FALSE(KLine().ParseFromString(str("0A")));
    // The lite parser still reports the refusal, with exactly one log entry. The next check shows
    // that the entry does not say which message it came from.
    EXPECT_EQ(liteLog.size(), 1u);
    EXPECT_FALSE(liteLog.contains("station.message.KLine"));
}

// Writing is more lenient than reading: the bytes go out and the problem is only logged. The same
// bytes would then be refused by a parser of that message.
TEST(RefusedInput, SerializingInvalidUtf8NamesTheFieldAndWritesTheBytes)
{
    const std::string bad = unhex("C3 28");
    // The second member is the name as spelled in the .proto file, such as engName, not the
    // lower-case accessor engname, because it is looked up in the descriptor and compared with the
    // log.
    const std::vector<std::pair<const Message*, const char*>> cases = {
        {&SubHq::default_instance(), "market"},
        {&PBDeepMarketData::default_instance(), "stkcode"},
        {&MDEntryLastPrice::default_instance(), "market"},
        {&PBKcbDataEx::default_instance(), "stkcode"},
        {&CurrStockDataEx::default_instance(), "market"},
        {&TimeChart::TimeChatRow::default_instance(), "market"},
        {&PBTickData::default_instance(), "stkcode"},
        {&PBPriceVolTable::default_instance(), "stkcode"},
        {&StkInfo::default_instance(), "engName"},
        {&PBMultiPKAns::default_instance(), "market"},
        {&PBZhGrid::default_instance(), "stkcode"},
        {&FinanceInfo::default_instance(), "market"},
        {&HostmoreAns::default_instance(), "ti_hund"},
        {&AuctionRow::default_instance(), "stkcode"},
        {&GbbqInfo::default_instance(), "stkcode"},
    };
    for (const auto& [prototype, field] : cases) {
        const std::string fullName = prototype->GetDescriptor()->full_name() + "." + field;
        SCOPED_TRACE(fullName);
        std::unique_ptr<Message> m(prototype->New());
        const auto* fd = m->GetDescriptor()->FindFieldByName(field);
        // A misspelled name gives a null descriptor here. The assertion ends the test before
        // reflection would use it.
        ASSERT_NE(fd, nullptr);
        // Reflection sets the field by descriptor, so one loop can handle unrelated types. It
        // needs Message, which is why the lite bar is tested separately below.
        m->GetReflection()->SetString(m.get(), fd, bad);
        quorin::testing::PbLogCapture log;
        const std::string wire = m->SerializeAsString();
        // Only this field is set, so the wire is its tag, length 02 and the two bytes. Searching
        // for the payload avoids working out a tag for each type.
        EXPECT_NE(wire.find(bad), std::string::npos);
        EXPECT_TRUE(log.contains("'" + fullName + "'"));
    }
    KLine bar;
    bar.set_stkcode(bad);
    quorin::testing::PbLogCapture log;
    EXPECT_EQ(hex(bar.SerializeAsString()), "12 02 C3 28");
    // Unlike the lite parser above, the lite writer does name the field, so message and field can
    // be found in the log in this direction.
    EXPECT_TRUE(log.contains("'station.message.KLine.stkcode'"));
}
