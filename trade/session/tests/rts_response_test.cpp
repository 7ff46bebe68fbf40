// Answer objects: each parser over the answers of its service, the getters
// on both views, copies, and the debug log, which never carries an
// answer's tokens or passwords.
#include "trade/session/rts_response.h"

#include <gtest/gtest.h>

#include <memory>

#include "testing/log_capture.h"

namespace {

using orvex::testing::LogCapture;

struct Case {
  const char* name;
  const char* kind;
  const char* text;
  bool success;
  int code;
  const char* message;  // null: the whole answer text
  uint64_t syn;
  int funcid;
  bool isArray;
  int rows;
};

const Case kCases[] = {
    {"gateway list", R"({"type":1})",
     R"({"code":0,"msg":"ok","synid":"12","funcid":"410503","data":[{"a":1},{"a":2}]})", true, 0,
     "ok", 12, 410503, true, 2},
    {"gateway code as text", R"({"type":1})", R"({"code":"-5","msg":"no","synid":"3","funcid":"9"})",
     false, -5, "no", 3, 9, false, 0},
    {"gateway without data", R"({"type":1})", R"({"code":0,"msg":"ok"})", true, 0, "ok", 0, 0, true, 0},
    {"gateway record", R"({"type":"1"})", R"({"code":0,"data":{"n":5,"s":"x","r":2.5}})", true, 0, "",
     0, 0, false, 0},
    {"empty text", R"({"type":1})", "", false, -1, "", 0, 0, false, 0},
    {"not json", R"({"type":1})", "{code:0", false, -1, "应答数据无法识别", 0, 0, false, 0},
    {"a list on top", R"({"type":1})", "[1,2]", false, -1, "应答数据无法识别", 0, 0, false, 0},
    {"time-out says so in words", R"({"type":1})", R"({"code":-9999,"msg":"超时","synid":"4"})",
     false, -9999, "请求超时...", 0, 0, false, 0},
    {"session stop says the link went", R"({"type":1})", R"({"code":-9999,"msg":"network error!"})",
     false, -9999, "网络连接已断开，请求未完成", 0, 0, false, 0},
    {"lts keeps the last list", R"({"type":6,"synid":"77"})",
     R"({"key_error_code":"0","a":[{"v":1}],"b":[{"v":2},{"v":3}]})", true, -1, nullptr, 77, 0, true, 2},
    {"lts error", R"({"type":6,"synid":88})", R"({"key_error_code":"12","key_error_msg":"bad"})", false,
     -1, "bad", 88, 0, false, 0},
    {"lts numeric error", R"({"type":6})", R"({"key_error_code":12,"key_error_msg":"bad"})", false, -1,
     "bad", 0, 0, false, 0},
    {"jzqs end marker", R"({"type":102})",
     R"({"code":0,"msg":"ok","synid":"5","funcid":"F","data":{"errCode":"null","resultListStr":"[{\"nextqueryindex\":\"-1\"}]"}})",
     true, 0, "ok", 5, 0, true, 0},
    {"jzqs one real record", R"({"type":102})",
     R"({"code":0,"data":{"errCode":"null","resultListStr":"[{\"x\":1}]"}})", true, 0, "", 0, 0, true, 1},
    {"sfcg by text kind", R"({"type":"104"})",
     R"({"code":0,"data":{"errCode":"null","resultListStr":"[{\"x\":1},{\"x\":2}]"}})", true, 0, "", 0,
     0, true, 2},
    {"sfcg error", R"({"type":104})", R"({"code":0,"data":{"errCode":"E1","errInfo":"refused"}})",
     false, 0, "refused", 0, 0, false, 0},
    {"uc call failed", R"({"type":101})",
     R"({"code":0,"msg":"ok","data":{"callStatus":false,"errorInfo":"denied"}})", false, 0, "denied", 0,
     0, false, 0},
    {"zhlc result 0", R"({"type":103})", R"({"code":0,"msg":"ok","data":{"result":0,"msg":"closed"}})",
     false, 0, "closed", 0, 0, false, 0},
    {"service time-out", R"({"type":105})", R"({"code":-9999,"msg":"timeout","synid":"9"})", false,
     -9999, "请求超时...", 0, 0, false, 0},
    {"service list not text", R"({"type":103})", R"({"code":0,"data":{"reponseListFirst":[1]}})", false,
     0, "", 0, 0, false, 0},
    {"service code with a list", R"({"type":104})",
     R"({"code":7,"msg":"half","data":{"errCode":"null","resultListStr":"[]"}})", false, 7, "half", 0,
     0, true, 0},
    {"jyzt error number", R"({"type":105})", R"({"code":0,"data":{"errCode":3,"errInfo":"e"}})", false,
     0, "e", 0, 0, false, 0},
};

class Answers : public ::testing::TestWithParam<Case> {};

TEST_P(Answers, ReadAsTheirServiceWrapsThem) {
  const Case& c = GetParam();
  CRtsResponse r(c.text, c.kind);
  EXPECT_EQ(r.success(), c.success);
  EXPECT_EQ(r.errorcode(), c.code);
  EXPECT_STREQ(r.errmsg(), c.message ? c.message : c.text);
  EXPECT_EQ(r.syn(), c.syn);
  EXPECT_EQ(r.funcid(), c.funcid);
  EXPECT_EQ(r.is_array(), c.isArray);
  EXPECT_EQ(r.GetArraySize(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(All, Answers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(RtsResponse, ListGettersCheckIndexAndType) {
  CRtsResponse r(R"({"code":0,"msg":"ok","synid":"12","funcid":"410503",)"
                 R"("data":[{"a":1,"s":"x","d":2.5,"big":5000000000},{"a":2},7]})",
                 R"({"type":1})");
  EXPECT_STREQ(r.sfuncid(), "410503");
  EXPECT_EQ(r.GetArrayIntField(1, "a", 0), 2);
  EXPECT_EQ(r.GetArrayIntField(0, "a", 0), 1);
  EXPECT_EQ(r.GetArrayIntField(-1, "a", -7), -7);
  EXPECT_EQ(r.GetArrayIntField(3, "a", -7), -7);
  EXPECT_EQ(r.GetArrayIntField(2, "a", -7), -7) << "a record that is no object";
  EXPECT_EQ(r.GetArrayIntField(0, "big", -7), -7) << "does not fit an int";
  EXPECT_EQ(r.GetArrayDoubleField(0, "a", 0), 1.0);
  EXPECT_EQ(r.GetArrayDoubleField(0, "d", 0), 2.5);
  EXPECT_STREQ(r.GetArrayStringField(0, "s", "d"), "x");
  const char* d = "d";
  EXPECT_EQ(r.GetArrayStringField(0, "a", d), d);
  EXPECT_EQ(r.GetArrayStringField(-1, "s", d), d);
  EXPECT_EQ(r.GetArrayStringField(3, "s", d), d);
  EXPECT_EQ(r.GetIntField("a", -1), -1) << "record getters on a list";
}

TEST(RtsResponse, RecordGettersReadTheOneRecord) {
  CRtsResponse r(R"({"code":0,"data":{"n":5,"s":"x","r":2.5}})", R"({"type":1})");
  EXPECT_FALSE(r.is_array());
  EXPECT_EQ(r.GetIntField("n", 0), 5);
  EXPECT_EQ(r.GetIntField("r", -1), -1);
  EXPECT_EQ(r.GetDoubleField("r", 0), 2.5);
  EXPECT_EQ(r.GetDoubleField("n", 0), 5.0);
  EXPECT_STREQ(r.GetStringField("s", ""), "x");
  const char* d = "d";
  EXPECT_EQ(r.GetStringField("n", d), d);
  EXPECT_EQ(r.GetArrayStringField(0, "s", d), d);
  EXPECT_EQ(r.ToString(), "{\n   \"n\" : 5,\n   \"r\" : 2.5,\n   \"s\" : \"x\"\n}\n");
}

TEST(RtsResponse, OriginGettersReadLtsAnswersAndUcSecondLists) {
  CRtsResponse lts(R"({"key_error_code":"0","name":"n","flag":true,)"
                   R"("a":[{"i":1,"l":5000000000,"d":1.5,"t":"x","b":true}],"b":[{"i":2}]})",
                   R"({"type":6})");
  ASSERT_TRUE(lts.success());
  EXPECT_STREQ(lts.GetOriginStringField("name", ""), "n");
  EXPECT_TRUE(lts.GetBoolField("flag", false));
  EXPECT_FALSE(lts.GetBoolField("name", false)) << "a text is no boolean";
  EXPECT_EQ(lts.GetStringChildSize("a"), 1);
  EXPECT_EQ(lts.GetStringChildSize("name"), 0);
  EXPECT_EQ(lts.GetStringChildSize("none"), 0);
  EXPECT_EQ(lts.GetIntChildField("a", "i", 0, -1), 1);
  EXPECT_EQ(lts.GetLongChildField("a", "l", 0, -1), 5000000000L);
  EXPECT_EQ(lts.GetDoubleChildField("a", "d", 0, -1), 1.5);
  EXPECT_STREQ(lts.GetStringChildField("a", "t", 0, ""), "x");
  EXPECT_TRUE(lts.GetBoolChildField("a", "b", 0, false));
  // Absent element or child: zero (the text getter: its default).
  EXPECT_EQ(lts.GetIntChildField("a", "i", 5, -1), 0);
  EXPECT_EQ(lts.GetIntChildField("a", "missing", 0, -1), 0);
  EXPECT_EQ(lts.GetLongChildField("a", "missing", 0, -1), 0);
  EXPECT_EQ(lts.GetDoubleChildField("a", "missing", 0, -1), 0.0);
  EXPECT_FALSE(lts.GetBoolChildField("a", "missing", 0, true));
  EXPECT_STREQ(lts.GetStringChildField("a", "missing", 0, "d"), "d");
  // A child that does not convert, or no list at all: the default.
  EXPECT_EQ(lts.GetIntChildField("a", "t", 0, -1), -1);
  EXPECT_EQ(lts.GetIntChildField("a", "l", 0, -1), -1) << "too big for an int";
  EXPECT_EQ(lts.GetIntChildField("name", "i", 0, -1), -1);
  EXPECT_EQ(lts.GetLongChildField("none", "i", 0, -1), -1);

  CRtsResponse uc(R"({"code":0,"synid":"8","data":{"callStatus":true,)"
                  R"("reponseListFirst":"[{\"k\":1}]","reponseListSecond":"[{\"acct\":\"A1\"}]"}})",
                  R"({"type":101})");
  ASSERT_TRUE(uc.success());
  EXPECT_EQ(uc.syn(), 8u);
  EXPECT_EQ(uc.GetArrayIntField(0, "k", 0), 1);
  EXPECT_EQ(uc.GetStringChildSize("reponseListSecond"), 1);
  EXPECT_STREQ(uc.GetStringChildField("reponseListSecond", "acct", 0, ""), "A1");
  EXPECT_TRUE(uc.GetBoolField("callStatus", false));

  CRtsResponse jyzt(R"({"code":0,"data":{"errCode":0,"result":"{\"one\":\"r\"}"}})", R"({"type":105})");
  ASSERT_TRUE(jyzt.success());
  EXPECT_FALSE(jyzt.is_array());
  EXPECT_STREQ(jyzt.GetOriginStringField("one", ""), "r") << "a single record reads through the origin";
}

TEST(RtsResponse, ACloneOutlivesItsOriginal) {
  auto original = std::make_unique<CRtsResponse>(
      R"({"code":0,"msg":"ok","synid":"12","funcid":"410503","data":[{"a":1},{"s":"text"}]})",
      R"({"type":1})");
  original->setSyn(99);
  std::unique_ptr<QelmTrade::IResponse> copy(original->clone());
  const std::string before = original->ToString();
  original.reset();
  EXPECT_TRUE(copy->success());
  EXPECT_EQ(copy->syn(), 99u);
  EXPECT_STREQ(copy->errmsg(), "ok");
  EXPECT_STREQ(copy->sfuncid(), "410503");
  EXPECT_STREQ(copy->GetArrayStringField(1, "s", ""), "text");
  EXPECT_EQ(copy->ToString(), before);
}

TEST(RtsResponse, TokensAndPasswordsNeverReachTheLog) {
  LogCapture log;
  CRtsResponse uc(R"({"code":0,"msg":"ok","synid":"3","funcid":"UC1","data":{"callStatus":true,)"
                  R"("reponseListFirst":"[{\"USER_TOKEN\":\"tok-SECRET-1\"}]"}})",
                  R"({"type":101})");
  CRtsResponse jzqs(R"({"code":0,"msg":"ok","data":{"errCode":"null",)"
                    R"("resultListStr":"[{\"PASSWORD\":\"pw-SECRET-2\"}]"}})",
                    R"({"type":102})");
  CRtsResponse lts(R"({"key_error_code":"0","token":"lts-SECRET-3","rows":[]})", R"({"type":6})");
  CRtsResponse bad(R"({"code":0,"data":{"errCode":"null","resultListStr":"{PASSWORD:pw-SECRET-4"}})",
                   R"({"type":104})");
  EXPECT_TRUE(uc.success());
  EXPECT_STREQ(uc.GetArrayStringField(0, "USER_TOKEN", ""), "tok-SECRET-1");
  EXPECT_STREQ(jzqs.GetArrayStringField(0, "PASSWORD", ""), "pw-SECRET-2");
  EXPECT_FALSE(bad.success());
  EXPECT_EQ(log.count("SECRET"), 0);
  // What is logged: starts, code, message, function id and synchronisation id.
  EXPECT_TRUE(log.contains("CRtsResponse WfwUC end"));
  EXPECT_TRUE(log.contains("code 0 msg ok funcid UC1 synid 3"));
  EXPECT_TRUE(log.contains("parseWfwJzqs 10"));
  EXPECT_TRUE(log.contains("CRtsResponse LTS end"));
  LogCapture failures;
  CRtsResponse unparsable("{", R"({"type":103})");
  CRtsResponse empty("", R"({"type":1})");
  EXPECT_TRUE(failures.contains(QStringLiteral("解析微服务综合理财返回的JSON数据失败")));
  EXPECT_TRUE(failures.contains("CRtsResponse: json is empty"));
}

// Error answers of the gateway, read as the pages read them: never a
// success, always a negative code and a message, the request's id kept.
TEST(RtsResponse, AnErrorAnswersTextIsAFailureWithTheGatewaysWords) {
  struct ErrorCase {
    const char* text;
    int code;
    const char* message;
  };
  const ErrorCase cases[] = {
      {R"({"code":-150,"msg":"[-150]不允许","funcid":"420903"})", -150, "[-150]不允许"},
      {R"({"code":0,"msg":"拒绝"})", -1, "拒绝"},
      {R"({"code":"-7","msg":"文本代码"})", -7, "文本代码"},
      {R"({"code":-2,"success":true})", -2, "柜台拒绝了该请求"},
      {"not json", -1, "柜台拒绝了该请求"},
      {"[1]", -1, "柜台拒绝了该请求"},
      {"", -1, "柜台拒绝了该请求"},
  };
  for (const ErrorCase& c : cases) {
    CRtsResponse r(CRtsResponse::errorAnswerText(77, c.text), R"({"type":1})");
    EXPECT_FALSE(r.success()) << c.text;
    EXPECT_EQ(r.errorcode(), c.code) << c.text;
    EXPECT_STREQ(r.errmsg(), c.message) << c.text;
    EXPECT_EQ(r.syn(), 77u) << c.text;
  }
}

}  // namespace
