// The sign-on chain against the real trader and the loopback gateway: the
// requests in order with their services and parameters, the account kinds,
// the short account of system "65", the web query text and every way an
// attempt ends.
#include <gtest/gtest.h>

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <memory>
#include <mutex>

#include "testing/gateway_signon.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_des.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/login/login_failure.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_sso.h"
#include "trade/login/login_trader.h"
#include "trade/login/tests/login_fixture.h"
#include "trade/module/pc_info.h"
#include "trade/session/rts_response.h"

namespace {

using logintest::LoginFixture;
using logintest::SentRequest;
using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;
using orvex::testing::SignOnNames;

// Runs the sign-on chain and looks at it from two sides: the requests as the recording trader
// passed them on, and the JSON the loopback gateway received. A test first changes unit lines or
// polling limits, then calls start(), then replaces gateway handlers, and signs on last; the
// outcome arrives through loginFinish, which should fire once. The static helpers of LoginSSO are
// tested without any gateway. The lookup here returns a pointer into the caller's vector, or null,
// so callers keep that vector alive while they use the result.
const SentRequest* firstOf(const std::vector<SentRequest>& sent, const std::string& funcid) {
  for (const SentRequest& s : sent)
    if (s.funcid == funcid) return &s;
  return nullptr;
}

// The first request of `funcid` the gateway received.
QJsonObject gatewayRequest(const orvex::testing::GatewayServer& gateway, const QString& funcid) {
  for (const auto& r : gateway.requests())
    if (r.json.value("funcid").toString() == funcid) return r.json;
  // An empty object means the request did not arrive. Its fields read as empty strings, so a check
  // for an empty value also needs contains().
  return QJsonObject();
}

// A "uc" answer with one row, for replaced handlers.
GatewayAccount::Reply ucRow(const QJsonObject& row) {
  GatewayAccount::Reply r;
  // The rows travel as JSON text inside a string field, not as a nested array, hence the inner
  // serialisation.
  r.object = QJsonObject{{"callStatus", true},
                         {"reponseListFirst", QString::fromUtf8(QJsonDocument(QJsonArray{row}).toJson(QJsonDocument::Compact))}};
  return r;
}

// The first character, the leading digits and the length all play a part. Of the two 18-digit
// numbers, the one starting with 1101 gives "2" and the one starting with 65 gives "1"; 14 digits
// starting with 57 give "5", 13 digits give "0", and a short or empty account gives "1".
TEST(AccountKind, KindAndCertificateByAccount) {
  struct Case {
    const char* account;
    const char* kind;
    const char* cert;
  } cases[] = {
      {"A123456789", "G", "1"},          {"0123456789", "H", "1"},         {"C123456789", "I", "1"},
      {"B123456789", "1", "1"},          {"110101199001011234", "2", "0"}, {"650101199001011234", "1", "1"},
      {"57012345678901", "5", "1"},      {"650123456789", "1", "1"},       {"1234567890123", "0", "0"},
      {"123456789012345", "2", "0"},     {"12345", "1", "1"},              {"", "1", "1"},
  };
  for (const Case& c : cases) {
    const QString kind = LoginSSO::getSType(QString::fromLatin1(c.account));
    EXPECT_EQ(kind, c.kind) << c.account;
    // The certificate type is derived from the kind, not from the account: kinds "2" and "0" give
    // "0", and the other kinds in the table give "1".
    EXPECT_EQ(LoginSSO::certType(kind), c.cert) << c.account;
  }
}

TEST(WebQuery, TerminalTextUnderTheDesKeyMatchesTheReference) {
  // Nine characters need two blocks of eight bytes, so the result is 16 bytes or 32 hex digits.
  EXPECT_EQ(LoginSSO::encryptTerminalInfo("ABCDEFGHI", "3D91B5E2"), "1B0A3D7970B9A0ADEDC6A392242ED570");
  // The key is the eight characters themselves as bytes, not four bytes decoded from hex.
  const zocomm::testref::Bytes key = {'3', 'D', '9', '1', 'B', '5', 'E', '2'};
  // The lengths sit around the block edges: below one block, exactly one, one byte over, exactly
  // two. The longest, 504, is 63 full blocks or 1008 hex digits.
  for (int length : {1, 8, 9, 16, 100, 504}) {
    QByteArray text;
    // Gives characters from 33 to 122, so the text holds no zero byte that could be mistaken for
    // padding.
    for (int i = 0; i < length; ++i) text.append(static_cast<char>('!' + (i * 7) % 90));
    std::string expected;
    // Builds the expected text block by block, each enciphered on its own. The last block is
    // filled with zeros, and a text that ends on a block edge gets no extra block: 8 bytes give 16
    // digits, 9 give 32.
    for (int at = 0; at < length; at += 8) {
      zocomm::testref::Bytes block(8, 0);
      for (int i = 0; i < 8 && at + i < length; ++i) block[i] = static_cast<unsigned char>(text[at + i]);
      expected += zocomm::testref::toHex(zocomm::testref::desEcb(key, block));
    }
    EXPECT_EQ(LoginSSO::encryptTerminalInfo(text, "3D91B5E2").toStdString(), QString::fromStdString(expected).toUpper().toStdString())
        << length;
  }
  // Nothing to send, or a text whose cipher text would not fit the buffer.
  EXPECT_EQ(LoginSSO::encryptTerminalInfo("", "3D91B5E2"), "");
  // One byte more than the longest length tested above would need a 64th block; the result is
  // empty rather than cut.
  EXPECT_EQ(LoginSSO::encryptTerminalInfo(QByteArray(505, 'x'), "3D91B5E2"), "");
}

TEST_F(LoginFixture, ChainRunsInOrderWithItsServicesAndParameters) {
  start();
  responder.answer(QDialog::Rejected);
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3", "1100");
  ASSERT_TRUE(result.finished);

  const QStringList chain{"822", "W12100001", "823", "W12100000", "10201094"};
  QStringList gatewayOrder;
  // The gateway may see other requests as well, so only those of the chain are kept. A repeated
  // chain request would still show up as an extra entry.
  for (const auto& r : gateway->requests())
    if (chain.contains(r.json.value("funcid").toString())) gatewayOrder << r.json.value("funcid").toString();
  EXPECT_EQ(gatewayOrder, chain);
  const std::vector<SentRequest> sent = recorder->sent();
  const char* const services[][2] = {{"822", "KRVOJZJY"},     {"W12100001", "HY-RTS"}, {"823", "KRVOJZJY"},
                                     {"W12100000", "HY-RTS"}, {"10201094", "HZ-RTS"}};
  for (const auto& s : services) {
    const SentRequest* r = firstOf(sent, s[0]);
    ASSERT_NE(r, nullptr) << s[0];
    EXPECT_EQ(r->service, s[1]) << s[0];
  }
  // Synchronous and asynchronous steps alternate. Because of the asynchronous ones, ucLogin can
  // return with the chain still under way, so callers wait for loginFinish.
  EXPECT_FALSE(firstOf(sent, "822")->async);
  EXPECT_TRUE(firstOf(sent, "W12100001")->async);
  EXPECT_FALSE(firstOf(sent, "823")->async);
  EXPECT_TRUE(firstOf(sent, "W12100000")->async);
  EXPECT_FALSE(firstOf(sent, "10201094")->async);

  const QJsonObject pre = gatewayRequest(*gateway, "822");
  EXPECT_EQ(pre.value("zo_pro_mac").toString(), PcInfo::getMac().toLower());
  // The pre-login carries the hardware address in lower case, whatever the case PcInfo returns.
  EXPECT_EQ(pre.value("zo_pro_mac").toString(), pre.value("zo_pro_mac").toString().toLower());
  EXPECT_EQ(pre.value("zo_pro_ip").toString(), PcInfo::getLip());

  // The later bodies take the address exactly as getMac() returns it, without lowering it. It goes
  // under OP_SITE, and the IP address under OP_PROGRAM.
  const std::string mac = PcInfo::getMac().toStdString(), ip = PcInfo::getLip().toStdString();
  // Compared as one string, so field order and the trailing ampersand count. HARD-0001 and VC-0001
  // are values from the answer to 822, while SYSTEM_ID and BRANCH_NO come from the arguments of
  // signOn.
  EXPECT_EQ(firstOf(sent, "W12100001")->body,
            "funcid=W12100001&CERT_TYPE=0&ACCT_CODE=" + std::string(SignOnNames::kUnified) +
                "&ACCT_TYPE=2&ID_TYPE=0&OP_SITE=" + mac + "&OP_PROGRAM=" + ip +
                "&AUTH_BIND_STATION=HARD-0001&VALIDATE_CODE=VC-0001&USER_CODE=0&CERT_KIND=0"
                "&TERMINAL_SOURCE=03&SYSTEM_ID=3&BRANCH_NO=1100&");
  const QJsonObject unified = gatewayRequest(*gateway, "823");
  // Each step feeds the next: this ticket comes from the answer to W12100001 and rand_no from the
  // answer to 822. The typed password goes out here, whereas the PASSWORD field of W12100000
  // carries the value that 823 returned.
  EXPECT_EQ(unified.value("yhzx_ticket").toString(), "TICKET-000011000801");
  EXPECT_EQ(unified.value("password").toString(), SignOnNames::kPassword);
  EXPECT_EQ(unified.value("rand_no").toString(), "RAND-0001");
  // Both pieces of AUTH_KEY and AUTH_BIND_STATION stay in the body text.
  EXPECT_EQ(firstOf(sent, "W12100000")->body,
            "funcid=W12100000&CERT_TYPE=0&ACCT_CODE=" + std::string(SignOnNames::kUnified) +
                "&ACCT_TYPE=2&AUTH_KEY=&AUTH_BIND_STATION=&PASSWORD=YHZX-000011000801&OP_SITE=" + mac +
                "&OP_PROGRAM=" + ip + "&TERMINAL_SOURCE=03&SYSTEM_ID=3&AUTH_PRODUCT_TYPE=&AUTH_KEY="
                "&AUTH_BIND_STATION=HARD-0001&CERT_KIND=0&BRANCH_NO=1100&BUSIN_DATE=202001&");
  // AUTH_BIND_STATION stands twice in the body, first empty and then with HARD-0001. A JSON object
  // has room for one, so the order of the two pieces decides what the gateway sees.
  const QJsonObject token = gatewayRequest(*gateway, "W12100000");
  EXPECT_EQ(token.value("AUTH_BIND_STATION").toString(), "HARD-0001") << "the last value";
  // The token obtained from W12100000 identifies the customer here. Fields without a value are
  // still sent, with nothing after the equals sign.
  EXPECT_EQ(firstOf(sent, "10201094")->body,
            "funcid=10201094&client_id=000011000801&cif_account=CIF801&user_token=TOKEN-000011000801"
            "&busin_account=&branch_no=&password=&op_branch_no=&op_station=&identity_type=&businsys_id=3&");
}

TEST_F(LoginFixture, SystemSixtyFiveSendsTheShortAccountAndTheEncodedPassword) {
  start();
  // Hands out a ticket for any account, so the chain gets as far as 823, the request this test is
  // after.
  gateway->account().setHandler("W12100001", [](const QJsonObject&, GatewayAccountData&) {
    return ucRow(QJsonObject{{"SECRECT_KEY", "T65"}, {"USER_CODE", "U65"}});
  });
  const auto result = signOn("6512340000012345", SignOnNames::kPassword, "65");
  ASSERT_TRUE(result.finished);
  EXPECT_FALSE(result.ok) << "the gateway refuses the empty password";
  const QJsonObject ticketRequest = gatewayRequest(*gateway, "W12100001");
  // From 6512340000012345 the leading 651234 and the five zeros after it are dropped, which leaves
  // 12345. The account type changes too, to 1 instead of the 2 sent for system 3.
  EXPECT_EQ(ticketRequest.value("ACCT_CODE").toString(), "12345");
  EXPECT_EQ(ticketRequest.value("ACCT_TYPE").toString(), "1");
  const QJsonObject unified = gatewayRequest(*gateway, "823");
  // No encoder library in the application folder: nothing to send.
  EXPECT_TRUE(unified.contains("password"));
  EXPECT_EQ(unified.value("password").toString(), "");
}

TEST_F(LoginFixture, WithoutTraderEndsBeforeUcLoginReturns) {
  start();
  // Fetched while the trader is still in place, since the pointer is cleared below. The test holds
  // this session and gives it back with Release() at the end.
  QelmTrade::ILoginSession* session = g_pTrader->GetSession(nullptr);
  int finishes = 0;
  QString text;
  {
    LoginSSO sso(nullptr, session, SignOnNames::kUnified, SignOnNames::kPassword, "3");
    QObject::connect(&sso, &LoginSSO::loginFinish, [&](bool ok, QString t) {
      EXPECT_FALSE(ok);
      ++finishes;
      text = t;
    });
    g_pTrader = nullptr;  // the chain finds no trader either
    sso.ucLogin();
    // Checked with no event loop in between, so the signal must have been emitted from inside
    // ucLogin.
    EXPECT_EQ(finishes, 1);
    // Put back before the sign-on object is destroyed and the session is released.
    g_pTrader = recorder.get();
  }
  EXPECT_EQ(text, "交易网关客户端未能启动，详情见网关日志（rts/mvlog）。");
  session->Release();
}

TEST_F(LoginFixture, PreLoginNotAnsweredEndsWithTheTimeOutText) {
  // No link serves the pre-login service: the request is not sent.
  units = "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,HY-RTS\n[RUZUR]\nLine.0=L1\n";
  // The unit lines have to be set before this call. KRVOJZJY, the service of 822, is missing from
  // the alias list.
  start();
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  EXPECT_TRUE(result.beforeReturn);
  EXPECT_EQ(result.finishes, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, "交易网关应答超时，请稍后重试。");
  // The recorder notes the request although it finds no link, and nothing follows it.
  EXPECT_EQ(recorder->funcids(), QStringList{"822"});
}

TEST_F(LoginFixture, AccountQueryNotSentEndsOnce) {
  // No link serves the account query's service.
  units = "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,KRVOJZJY,HY-RTS\n[RUZUR]\nLine.0=L1\n";
  // Here the alias list has the services of the first four steps but lacks HZ-RTS, which 10201094
  // needs.
  start();
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  EXPECT_EQ(result.finishes, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, "交易网关应答超时，请稍后重试。");
  EXPECT_EQ(recorder->funcids(), (QStringList{"822", "W12100001", "823", "W12100000", "10201094"}));
  // A chain that fails at its last step must not leave an account behind, even though the user was
  // already authenticated.
  EXPECT_TRUE(trader()->GetAccountsList().isEmpty());
}

TEST_F(LoginFixture, TicketNotSentEndsOnce) {
  start();
  // 822 still gets its answer with this flag set; the first asynchronous request, W12100001, is
  // the one that fails. The chain has to end there by itself, because no answer will come to
  // continue it.
  recorder->failSends = true;
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  EXPECT_EQ(result.finishes, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.text.isEmpty());
  EXPECT_EQ(recorder->funcids(), (QStringList{"822", "W12100001"}));
}

TEST_F(LoginFixture, FailedAnswersEndWithTheirMessage) {
  struct Case {
    const char* funcid;
    const char* password;
    const char* message;
  } cases[] = {
      {"823", "wrong", "密码错误"},
      {"W12100000", SignOnNames::kPassword, "统一认证密码错误"},
  };
  start();
  for (const Case& c : cases) {
    // The first case is refused by 823 itself because of the wrong password. For the second, 823
    // is replaced so that it succeeds with a value W12100000 does not accept. The replacement
    // stays installed, so this case has to come last.
    if (QLatin1String(c.funcid) == QLatin1String("W12100000"))
      gateway->account().setHandler("823", [](const QJsonObject&, GatewayAccountData&) {
        GatewayAccount::Reply r;
        r.data.append(QJsonObject{{"yhzx_password", "not-the-one"}});
        return r;
      });
    const auto result = signOn(SignOnNames::kUnified, c.password, "3");
    EXPECT_EQ(result.finishes, 1) << c.funcid;
    EXPECT_FALSE(result.ok) << c.funcid;
    EXPECT_EQ(result.text, QString::fromUtf8(c.message)) << c.funcid;
  }
}

// What a failed step tells the user, for every way a step fails: the
// trader's own answers and a missing answer by the gateway client's state,
// the gateway's message as it is, a bare refusal by its code.
TEST_F(LoginFixture, FailureTextsNameWhatHappened) {
  const QString timeOut = "交易网关应答超时，请稍后重试。";
  const QString linkDown = "与交易网关的连接已断开，请检查网络后重试。";
  const QString notStarted = "交易网关客户端未能启动，详情见网关日志（rts/mvlog）。";
  struct Case {
    const char* text;  // null: no answer
    const char* kind;
    int status;
    QString expected;
  } const cases[] = {
      {nullptr, "", 0, timeOut},
      {nullptr, "", 1, linkDown},
      {nullptr, "", 2, notStarted},
      {"", R"({"type":1})", 1, linkDown},
      {R"({"code":-9999,"success":false,"msg":"RTS Time out!"})", R"({"type":1})", 0, timeOut},
      {R"({"code":-9999,"success":false,"msg":"RTS Time out!"})", R"({"type":1001})", 0, timeOut},
      {R"({"code":-9999,"success":false,"msg":"network error!"})", R"({"type":1})", 1, linkDown},
      {R"({"code":-9999,"success":false,"msg":"network error!"})", R"({"type":1005})", 2, notStarted},
      {R"({"code":-410301,"msg":"账号或密码错误","data":[]})", R"({"type":1})", 0, "账号或密码错误"},
      {R"({"code":-5,"msg":"","data":[]})", R"({"type":1})", 0, "交易网关拒绝了登录请求（错误码 -5）。"},
  };
  start();
  for (const Case& c : cases) {
    // The client's state picks the text when there is no answer, an empty one, or one with code
    // -9999: 0 gives the time-out, 1 the lost link, 2 the client that did not start. A gateway
    // message is passed on unchanged, and an empty one is replaced by a text with the code, such
    // as -5.
    recorder->status = c.status;
    // An empty string still makes a response object; only a null text stands for no answer at all.
    std::unique_ptr<CRtsResponse> answer(c.text ? new CRtsResponse(c.text, c.kind) : nullptr);
    if (answer) {
      // failureText is meant for failed answers, so each sample must first count as one.
      ASSERT_FALSE(answer->success()) << c.text;
    }
    EXPECT_EQ(zocore::failureText(answer.get()), c.expected) << (c.text ? c.text : "null") << c.kind;
  }
}

// A silent gateway: the pre-login waits out its answer while the GUI
// thread keeps serving its timers, and the attempt ends in the time-out text.
TEST_F(LoginFixture, ASilentGatewayLeavesTheGuiRunningAndEndsInTheTimeOut) {
  // Shortens the wait to 150 polls, about 1.5 seconds in all, and is set before start().
  zocomm::gatewaySettings().answerPolls = 150;
  start();
  orvex::testing::GatewayServer::Knobs silent;
  silent.drop = true;
  // The gateway falls silent only after start(), and the expected text is the time-out, not the
  // lost link.
  gateway->setKnobs(silent);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  EXPECT_EQ(result.finishes, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.text, "交易网关应答超时，请稍后重试。");
  EXPECT_TRUE(result.beforeReturn) << "822 is waited for inside ucLogin";
  // 1.5 seconds at 20 ms would give about 75 ticks. Asking for 20 leaves room for a slow machine,
  // yet a blocked GUI thread would stay near zero.
  EXPECT_GE(ticks, 20) << "about 1.5 s of waiting at 20 ms a tick";
}

TEST_F(LoginFixture, OverlongValuesEndTheAttemptUnsent) {
  start();
  gateway->account().setHandler("822", [](const QJsonObject& request, GatewayAccountData&) {
    GatewayAccount::Reply r;
    // Only validate_code is too long; the other two are short, so it alone must stop the chain. It
    // would have gone into the body of W12100001.
    r.data.append(QJsonObject{{"validate_code", QString(2048, 'v')}, {"hard_info", "h"}, {"randno", "r"}});
    return r;
  });
  auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  EXPECT_EQ(result.finishes, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(recorder->funcids(), QStringList{"822"}) << "nothing sent with a cut value";
}

TEST_F(LoginFixture, SignOnFillsTheMainSessionAndTheManagementRecord) {
  start();
  responder.answer(QDialog::Rejected);
  // Must be set before signing on, because the chain enciphers the terminal text for web_params
  // with this key.
  zocore::loginSideSettings().webDesKey = "0123ABCD";
  QelmTrade::ILoginSession* session = g_pTrader->GetSession(nullptr);
  bool done = false;
  {
    LoginSSO sso(nullptr, session, SignOnNames::kUnified, SignOnNames::kPassword, "3");
    QObject::connect(&sso, &LoginSSO::loginFinish, [&](bool, QString) { done = true; });
    sso.ucLogin();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return done; }));
  }
  // Read after the sign-on object is gone: the user data belongs to the session and stays valid
  // until Release() below.
  const QelmTrade::UserInfo& user = *session->GetUserInfo();
  EXPECT_EQ(user.user_token, "TOKEN-000011000801");
  EXPECT_EQ(user.token_serial_no, "SERIAL-000011000801");
  EXPECT_EQ(user.systype, "012");
  EXPECT_EQ(user.cifaccount, "CIF801");
  EXPECT_EQ(user.custname, "统一客户");
  EXPECT_EQ(user.user_code, "UC000011000801");
  // Computed with the same helper the chain uses; its correctness is established by the reference
  // test above.
  const QString expected = LoginSSO::encryptTerminalInfo(PcInfo::getPcInfo().toUtf8(), "0123ABCD");
  // The helper returns an empty string for a text that is too long, and the comparison below would
  // then prove nothing about the cipher text.
  ASSERT_FALSE(expected.isEmpty());
  const QString params = QString::fromStdString(user.web_params);
  EXPECT_TRUE(params.startsWith("&cifAccount=CIF801&user_code=UC000011000801&businAccount=1100110000801"
                                "&clientId=000011000801&sourceType=7818aazpjdwq&isShowTopFoot=false&port=8800"
                                "&loginFlag=1&terminalinfo=" + expected + "&version="))
      << params.toStdString();
  // Checking the start and the end separately leaves the value of version open.
  EXPECT_TRUE(params.endsWith("&cid=9532iywnl"));
  // The record comes back as an untyped pointer to an array of std::string, so the cast must match
  // that type. Index 9 holds the hardware address and 10 the IP address.
  auto* fields = static_cast<std::string*>(g_pTrader->GetManageInfo());
  EXPECT_EQ(fields[10], PcInfo::getLip().toStdString());
  EXPECT_EQ(fields[9], PcInfo::getMac().toStdString());
  session->Release();
}

TEST_F(LoginFixture, SecretsNeverReachTheLog) {
  start();
  // Capturing begins after start() and before the sign-on, so it covers the whole chain.
  orvex::testing::LogCapture log;
  responder.answer(QDialog::Rejected);
  const auto result = signOn(SignOnNames::kUnified, SignOnNames::kPassword, "3");
  ASSERT_TRUE(result.ok) << result.text.toStdString();
  // Together with the check for success, this proves that the chain ran through and its lines were
  // captured; otherwise an empty log would pass the loop below.
  ASSERT_TRUE(log.contains("统一认证成功"));
  for (const char* secret : {"TICKET-000011000801", "TOKEN-000011000801", "YHZX-000011000801", "TRD-000011000801",
                             "SM3-000011000801", "SERIAL-000011000801", "123456"}) {
    for (const auto& line : log.lines()) {
      // The customer codes hold "123456" in no form; a password never shows.
      EXPECT_FALSE(line.text.contains(QLatin1String(secret))) << secret << ": " << line.text.toStdString();
    }
  }
}

}  // namespace
