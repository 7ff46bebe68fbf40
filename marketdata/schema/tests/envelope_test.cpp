// Request and response envelopes: bytes against protoc, the designed
// wire forms, UTF-8 rules, the parameter map and the two-stage encoding.
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/RequestData.pb.h"
#include "marketdata/schema/RequestParam.pb.h"
#include "marketdata/schema/ResponseData.pb.h"
#include "marketdata/schema/tests/pb_log_capture.h"
#include "marketdata/schema/tests/protoc_oracle.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>

using namespace station::message;
using quorin::testing::hex;
using quorin::testing::unhex;
using quorin::testing::WireCase;

namespace {

const std::string kBadUtf8 = "\xC3\x28";  // a lead byte without its continuation

// Serializes a RequestParam holding a single pair. With one pair the map's unspecified order has
// no effect, so the result can be compared byte for byte.
std::string paramBytes(const std::string& key, const std::string& value)
{
    RequestParam p;
    (*p.mutable_param())[key] = value;
    return p.SerializeAsString();
}

}  // namespace

TEST(Envelope, EncodesLikeProtoc)
{
    quorin::testing::expectMatchesProtoc<RequestData>({
        {"empty", "", [](RequestData&) {}},
        {"funcid only", "funcid: 40001", [](RequestData& m) { m.set_funcid(40001); }},
        {"negative funcid", "funcid: -5", [](RequestData& m) { m.set_funcid(-5); }},
        {"full request", R"(funcid: 40010 requestParam: "\n\x0b\n\x03num\x12\x04" "1000" reqid: "17")",
         [](RequestData& m) {
             m.set_funcid(40010);
             // The parameters are serialized first and then stored as plain bytes in the request.
             // The inner entry has length 2 + 3 + 2 + 4 = 11, the \x0b in the text form.
             m.set_requestparam(paramBytes("num", "1000"));
             m.set_reqid("17");
         }},
        {"parameter bytes with zeros", R"(requestParam: "\000\377\000")",
         [](RequestData& m) { m.set_requestparam(std::string("\0\xFF\0", 3)); }},
    });
    quorin::testing::expectMatchesProtoc<RequestParam>({
        {"empty", "", [](RequestParam&) {}},
        {"empty pair", R"(param { key: "" value: "" })",
         [](RequestParam& m) { (*m.mutable_param())[""] = ""; }},
        {"market list", R"(param { key: "market" value: "SZ,SH" })",
         [](RequestParam& m) { (*m.mutable_param())["market"] = "SZ,SH"; }},
        {"subscription", R"(param { key: "stkcode" value: "SH600000,SZ000001" } type: "add")",
         [](RequestParam& m) {
             (*m.mutable_param())["stkcode"] = "SH600000,SZ000001";
             m.set_type("add");
         }},
        {"type only", R"(type: "delall")", [](RequestParam& m) { m.set_type("delall"); }},
    });
    quorin::testing::expectMatchesProtoc<ResponseData>({
        {"empty", "", [](ResponseData&) {}},
        {"timeout error", "errorcode: -1", [](ResponseData& m) { m.set_errorcode(-1); }},
        {"acknowledgement", R"(funcid: 11001 reqid: "3")",
         [](ResponseData& m) {
             m.set_funcid(11001);
             m.set_reqid("3");
         }},
        {"failure", R"(errorcode: 7 funcid: 41007 data: "no such code" reqid: "9" errormsg: "bad")",
         [](ResponseData& m) {
             m.set_errorcode(7);
             m.set_funcid(41007);
             m.set_data("no such code");
             m.set_reqid("9");
             m.set_errormsg("bad");
         }},
        {"binary payload", R"(funcid: 10003 data: "\n\t\031\000\000\000\000\000\000)@")",
         [](ResponseData& m) {
             m.set_funcid(10003);
             // These bytes are one entry of nine bytes that holds field 3 as a double: 29 40 at
             // the end, after six zeros, makes 12.5. The envelope carries them without looking
             // inside.
             m.set_data(unhex("0A 09 19 00 00 00 00 00 00 29 40"));
         }},
    });
}

TEST(Envelope, DesignedWireForms)
{
    RequestData request;
    EXPECT_EQ(request.SerializeAsString(), "");
    request.set_funcid(40001);
    // C1 B8 02 holds seven bits per byte, lowest first: 65 + 56 * 128 + 2 * 16384 = 40001.
    EXPECT_EQ(hex(request.SerializeAsString()), "08 C1 B8 02");

    ResponseData timeout;
    timeout.set_errorcode(-1);
    // A negative code is extended to 64 bits and so takes ten bytes after the tag.
    EXPECT_EQ(hex(timeout.SerializeAsString()), "08 FF FF FF FF FF FF FF FF FF 01");

    // A map entry writes its key and value even when both are empty, unlike ordinary string
    // fields, which would vanish.
    EXPECT_EQ(hex(paramBytes("", "")), "0A 04 0A 00 12 00");
    EXPECT_EQ(paramBytes("market", "SZ,SH"),
              unhex("0A 0F 0A 06") + "market" + unhex("12 05") + "SZ,SH");

    ResponseData ack;
    ack.set_funcid(11002);
    ack.set_reqid("5");
    // FA 55 is 122 + 85 * 128 = 11002 in field 2, and 22 01 35 is field 4 with the one-character
    // string "5".
    EXPECT_EQ(hex(ack.SerializeAsString()), "10 FA 55 22 01 35");
}

TEST(Envelope, InvalidUtf8FailsOnlyInStringFields)
{
    // Set up before the first parse, because the log check further down looks for a message that
    // the failed reqid case produces.
    quorin::testing::PbLogCapture log;
    struct Case {
        const char* name;
        std::string wire;
        bool parses;
    };
    // Starts with the length byte, so a case only has to put the field's tag in front.
    const std::string bad = unhex("02") + kBadUtf8;
    // The data field is declared as bytes and takes any content; reqid and errormsg are strings
    // and must be valid UTF-8. The last case shows that bad bytes in data don't disturb the field
    // after them.
    const std::vector<Case> responses = {
        {"reqid", unhex("22") + bad, false},
        {"errormsg", unhex("2A") + bad, false},
        {"data", unhex("1A") + bad, true},
        {"data and valid reqid", unhex("1A") + bad + unhex("22 02") + "17", true},
    };
    for (const auto& c : responses) {
        ResponseData r;
        EXPECT_EQ(r.ParseFromString(c.wire), c.parses) << c.name;
    }
    ResponseData withData;
    ASSERT_TRUE(withData.ParseFromString(unhex("1A") + bad));
    EXPECT_EQ(withData.data(), kBadUtf8);
    EXPECT_TRUE(log.contains("station.message.ResponseData.reqid"));

    RequestData request;
    EXPECT_FALSE(request.ParseFromString(unhex("1A") + bad));
    // Tag 12 is requestparam, a bytes field, so the same content that fails under tag 1A as reqid
    // is accepted here.
    EXPECT_TRUE(request.ParseFromString(unhex("12") + bad));

    // In the map cases the entry length is 6: two bytes of tag and length for the key, two for the
    // value, and the two bad bytes.
    const std::vector<std::string> badParams = {
        unhex("12") + bad,                                       // type
        unhex("0A 06 0A 02") + kBadUtf8 + unhex("12 00"),        // key
        unhex("0A 06 0A 00 12 02") + kBadUtf8,                   // value
    };
    for (const auto& wire : badParams) {
        RequestParam p;
        EXPECT_FALSE(p.ParseFromString(wire)) << hex(wire);
    }
}

// Writing is more lenient than parsing: invalid UTF-8 in a string field is reported in the log,
// yet the message is still produced. The receiver would then refuse those bytes, so the log line
// is the sender's only hint.
TEST(Envelope, SerializingInvalidUtf8LogsTheFieldAndKeepsTheBytes)
{
    struct Case {
        const char* field;
        std::function<std::string()> serialize;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"station.message.RequestData.reqid",
         [] { RequestData m; m.set_reqid(kBadUtf8); return m.SerializeAsString(); },
         unhex("1A 02") + kBadUtf8},
        {"station.message.RequestParam.type",
         [] { RequestParam m; m.set_type(kBadUtf8); return m.SerializeAsString(); },
         unhex("12 02") + kBadUtf8},
        {"station.message.RequestParam.ParamEntry.key",
         [] { return paramBytes(kBadUtf8, ""); }, unhex("0A 06 0A 02") + kBadUtf8 + unhex("12 00")},
        {"station.message.RequestParam.ParamEntry.value",
         [] { return paramBytes("", kBadUtf8); }, unhex("0A 06 0A 00 12 02") + kBadUtf8},
        {"station.message.ResponseData.reqid",
         [] { ResponseData m; m.set_reqid(kBadUtf8); return m.SerializeAsString(); },
         unhex("22 02") + kBadUtf8},
        {"station.message.ResponseData.errormsg",
         [] { ResponseData m; m.set_errormsg(kBadUtf8); return m.SerializeAsString(); },
         unhex("2A 02") + kBadUtf8},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message logged by an earlier case can't satisfy
        // this one.
        quorin::testing::PbLogCapture log;
        EXPECT_EQ(hex(c.serialize()), hex(c.expected)) << c.field;
        // The quotes around the name make the match cover the full field name, not just part of a
        // longer one.
        EXPECT_TRUE(log.contains(std::string("'") + c.field + "'")) << c.field;
    }
}

TEST(Envelope, ParameterMapRules)
{
    // Joining two serialized messages is the same as merging them, so the map sees the key twice
    // and keeps the later value.
    const std::string twice = paramBytes("stkcode", "SH600000") + paramBytes("stkcode", "SZ000001");
    RequestParam p;
    ASSERT_TRUE(p.ParseFromString(twice));
    ASSERT_EQ(p.param().size(), 1u);
    EXPECT_EQ(p.param().at("stkcode"), "SZ000001");

    // An entry without its value, and one without its key.
    ASSERT_TRUE(p.ParseFromString(unhex("0A 05 0A 03") + "num" + unhex("0A 04 12 02") + "42"));
    EXPECT_EQ(p.param().at("num"), "");
    // Parsing clears the message first, so these entries don't mix with the earlier stkcode. A
    // missing key or value reads as the empty string.
    EXPECT_EQ(p.param().at(""), "42");

    RequestParam many;
    for (const char* key : {"startxh", "num", "stkcode", "lasttickkey"})
        (*many.mutable_param())[key] = "0";
    std::string sorted;
    {
        // The inner block matters: the coded stream hands over its buffered bytes when it is
        // destroyed, so the string is complete only after the block ends.
        google::protobuf::io::StringOutputStream raw(&sorted);
        google::protobuf::io::CodedOutputStream out(&raw);
        // Map order is otherwise unspecified and may differ between runs. This setting sorts the
        // entries by key, which is why the reference text lists them alphabetically.
        out.SetSerializationDeterministic(true);
        ASSERT_TRUE(many.SerializeToCodedStream(&out));
    }
    const std::string reference = quorin::testing::protocEncode(
        "station.message.RequestParam",
        R"(param { key: "lasttickkey" value: "0" } param { key: "num" value: "0" })"
        R"( param { key: "startxh" value: "0" } param { key: "stkcode" value: "0" })");
    EXPECT_EQ(hex(sorted), hex(reference));
}

TEST(Envelope, AnswerCarriesItsPayloadBytes)
{
    PBLastPrice push;
    auto* entry = push.add_entrys();
    entry->set_market("SH");
    entry->set_stkcode("600000");
    entry->set_lastprice(12.5);

    ResponseData sent;
    sent.set_funcid(10003);
    sent.set_data(push.SerializeAsString());
    const std::string wire = sent.SerializeAsString();

    ResponseData received;
    ASSERT_TRUE(received.ParseFromString(wire));
    EXPECT_EQ(received.funcid(), 10003);
    // No reqid was set, and an absent string reads as empty, which is how a push can be told from
    // an answer that carries its request's id.
    EXPECT_EQ(received.reqid(), "");
    PBLastPrice decoded;
    // The payload is decoded in a second step, with its length passed along, since it may contain
    // zero bytes.
    ASSERT_TRUE(decoded.ParseFromArray(received.data().data(), static_cast<int>(received.data().size())));
    ASSERT_EQ(decoded.entrys_size(), 1);
    EXPECT_EQ(decoded.entrys(0).stkcode(), "600000");
    EXPECT_EQ(decoded.entrys(0).lastprice(), 12.5);

    // A payload cut short is refused, the envelope itself still parses.
    sent.set_data(sent.data().substr(0, sent.data().size() - 3));
    ASSERT_TRUE(received.ParseFromString(sent.SerializeAsString()));
    // The envelope was encoded anew with the shorter data length, so it is consistent in itself.
    // Inside the payload, the entry's length still announces three bytes more than are left, and
    // the second step fails.
    EXPECT_FALSE(decoded.ParseFromArray(received.data().data(), static_cast<int>(received.data().size())));
}
