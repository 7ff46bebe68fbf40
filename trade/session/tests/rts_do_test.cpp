// The trader's bindings: RtsDo against the loopback gateway (start-up,
// link checks, synchronous and asynchronous requests, digests) and LtsDo
// with and without the stand-in LTS client.
#include "trade/session/rts_do.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/gateway_server.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/tests/client_fixture.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/module/trade_settings.h"
#include "trade/session/rts_response.h"

namespace {

using orvex::testing::GatewayServer;
using orvex::testing::LogCapture;
using orvex::testing::waitUntil;

char kBoth[] = "RUZUR_DIVEZ";
char kDivez[] = "DIVEZ";

std::string positionsRequest(const char* synid) {
  return std::string("{\"funcid\":\"410503\",\"synid\":\"") + synid + "\"}";
}

struct AsyncSeen {
  std::mutex mutex;
  std::string synid;
  int length = 0;
} g_async;

int onAnswer(intptr_t, void*, int length, char* ef, int, char*, int, char*, int, int, void*) {
  std::lock_guard<std::mutex> lock(g_async.mutex);
  g_async.synid = ef;
  g_async.length = length;
  return 0;
}

class Bindings : public zocomm::testref::ClientFixture {
 protected:
  // Starts the gateway client through initMorvane against `gateway`.
  int initAgainst(GatewayServer& gateway) {
    writeConf(clientConf(gateway.port()));
    started = true;
    return RtsDo::initMorvane();
  }
  ~Bindings() override { RtsDo::m_app_handle = -1; }
};

TEST_F(Bindings, StartsRequestsAndStopsThroughTheGatewayClient) {
  GatewayServer gateway(identity);
  ASSERT_EQ(initAgainst(gateway), 0);
  EXPECT_GE(RtsDo::m_app_handle, 0);
  ASSERT_TRUE(waitReady("DIVEZ"));
  ASSERT_TRUE(waitReady("RUZUR"));
  EXPECT_GT(RtsDo::checkConnection(kBoth), 0);

  std::string body = positionsRequest("21");
  std::string answer = "stale";
  ASSERT_EQ(RtsDo::request(kDivez, body.data(), static_cast<int>(body.size()), answer), 0);
  CRtsResponse parsed(answer, R"({"type":1})");
  EXPECT_TRUE(parsed.success());
  EXPECT_EQ(parsed.syn(), 21u);
  EXPECT_EQ(parsed.funcid(), 410503);
  EXPECT_GT(parsed.GetArraySize(), 0);

  ASSERT_EQ(RtsDo::setAsysHandle(reinterpret_cast<void*>(&onAnswer)), 0);
  body = positionsRequest("22");
  ASSERT_EQ(RtsDo::requestAsyn(kDivez, body.data(), static_cast<int>(body.size())), 0);
  EXPECT_TRUE(waitUntil([] {
    std::lock_guard<std::mutex> lock(g_async.mutex);
    return g_async.synid == "22";
  }));

  LogCapture log;
  EXPECT_EQ(RtsDo::cleanMorvane(), 0);
  started = false;
  EXPECT_TRUE(log.contains("MV_clean START"));
  EXPECT_TRUE(log.contains("MV_clean FINISHED"));
}

TEST_F(Bindings, EitherServiceOfTheCombinedNameIsALink) {
  GatewayServer gateway(identity);
  ASSERT_EQ(initAgainst(gateway), 0);
  ASSERT_TRUE(waitReady("DIVEZ"));
  ASSERT_TRUE(waitReady("RUZUR"));
  EXPECT_EQ(RtsDo::disconnectAllConnection(kDivez), 0);
  EXPECT_EQ(RtsDo::checkConnection(kDivez), 0);
  EXPECT_GT(RtsDo::checkConnection(kBoth), 0) << "RUZUR alone is enough";
  EXPECT_EQ(RtsDo::disconnectOneConnection(kDivez), 0);
  EXPECT_EQ(RtsDo::reconnectAllConnection(kDivez), 0);
  EXPECT_TRUE(waitReady("DIVEZ"));
  char ip[64] = {};
  EXPECT_EQ(RtsDo::getLinkIp(kDivez, ip, sizeof ip), 0);
  EXPECT_STREQ(ip, "127.0.0.1");
}

TEST_F(Bindings, WithoutAReadyLinkAsynchronousRequestsFailAtOnce) {
  GatewayServer gateway(identity);
  GatewayServer::Knobs silent;
  silent.silent = true;
  gateway.setKnobs(silent);
  ASSERT_EQ(initAgainst(gateway), 0);
  LogCapture log;
  std::string body = positionsRequest("1");
  EXPECT_EQ(RtsDo::requestAsyn(kDivez, body.data(), static_cast<int>(body.size())), -1);
  EXPECT_TRUE(log.contains("checkConnection no  connection error"));
  EXPECT_FALSE(log.contains("RtsDo::requestAsyn 1.1"));
  EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(Bindings, AnUnansweredRequestGivesAnEmptyAnswer) {
  zocomm::gatewaySettings().answerPolls = 30;
  GatewayServer gateway(identity);
  ASSERT_EQ(initAgainst(gateway), 0);
  ASSERT_TRUE(waitReady("DIVEZ"));
  GatewayServer::Knobs drop;
  drop.drop = true;
  gateway.setKnobs(drop);
  std::string body = positionsRequest("5");
  std::string answer = "stale";
  EXPECT_EQ(RtsDo::request(kDivez, body.data(), static_cast<int>(body.size()), answer), 0);
  EXPECT_EQ(answer, "");
  EXPECT_EQ(gateway.requests().size(), 1u);
}

TEST(RtsDoDigest, NeedsRoomForTheHexDigest) {
  char data[] = "abc";
  char out[88];
  LogCapture log;
  EXPECT_EQ(RtsDo::rtsdo_mv_sm3_buf(data, 3, out, 87), -1);
  EXPECT_TRUE(log.contains("sm3 buf error"));
  ASSERT_EQ(RtsDo::rtsdo_mv_sm3_buf(data, 3, out, 88), 0);
  const std::string expected = zocomm::testref::toHex(zocomm::testref::sm3({'a', 'b', 'c'}));
  EXPECT_EQ(std::string(out), expected);
  EXPECT_EQ(std::string(out).size(), 64u);
  char missing[] = "/nonexistent/file";
  EXPECT_EQ(RtsDo::rtsdo_mv_sm3_file(missing, out, 88), -1);
  EXPECT_TRUE(log.contains("sm3 file error"));
}

// LTS: the stand-in client lives in TRADE_OUTSIDE_DIR.
struct LtsSeen {
  std::mutex mutex;
  std::vector<std::pair<long long, std::string>> answers;
  bool otherThread = true;
} g_lts;
std::thread::id g_testThread;

void onLtsEvent(int, char*) {}
void onLtsMessage(long long id, unsigned, int status, char* data, unsigned length) {
  std::lock_guard<std::mutex> lock(g_lts.mutex);
  if (status == 0)
    g_lts.answers.emplace_back(id, std::string(data, length));
  g_lts.otherThread = g_lts.otherThread && std::this_thread::get_id() != g_testThread;
}

class Lts : public ::testing::Test {
 protected:
  ~Lts() override {
    LtsDo::clearLts();
    qputenv("ORVEX_APPDIR", appDir_);
    qunsetenv("LTS_STANDIN_FAIL_CREATE");
    zocomm::resetTradeSettings();
  }
  int init() {
    return LtsDo::initLts(reinterpret_cast<void*>(&onLtsEvent), reinterpret_cast<void*>(&onLtsMessage));
  }
  const QByteArray appDir_ = qgetenv("ORVEX_APPDIR");
};

TEST_F(Lts, WithoutTheClientNothingIsBound) {
  qputenv("ORVEX_APPDIR", "/nonexistent-application-folder");
  LogCapture log;
  EXPECT_EQ(init(), -1);
  EXPECT_TRUE(log.contains("LTS dll load Failed!"));
  EXPECT_EQ(LtsDo::lts_create, nullptr);
  EXPECT_EQ(LtsDo::lts_sync_request, nullptr);
  EXPECT_EQ(LtsDo::lts_async_request, nullptr);
  EXPECT_EQ(LtsDo::lts_stop, nullptr);
  char text[] = "{}";
  EXPECT_EQ(LtsDo::requestAsyn(nullptr, text, 2), -1);
  std::string answer;
  EXPECT_EQ(LtsDo::request(text, 2, answer), -1);
}

TEST_F(Lts, AnswersComeFromTheClientsThreadUnderTheirIds) {
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
  zocomm::tradeSettings().ltsServerAddress = QStringLiteral("127.0.0.1:35001");
  g_testThread = std::this_thread::get_id();
  LogCapture log;
  ASSERT_EQ(init(), 0);
  EXPECT_TRUE(log.contains("lts init success"));
  ASSERT_NE(LtsDo::m_hLtsInitHandle, nullptr);
  using LastFn = const char* (*)();
  auto last = reinterpret_cast<LastFn>(LtsDo::m_libLts.resolve("standin_last_address"));
  ASSERT_TRUE(last);
  EXPECT_STREQ(last(), "127.0.0.1:35001|ca_cert.pem");

  char first[] = "{\"funcid\":\"1\"}";
  char second[] = "{\"funcid\":\"22\"}";
  const int a = LtsDo::requestAsyn(nullptr, first, 0);
  const int b = LtsDo::requestAsyn(nullptr, second, 0);
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, a + 1);
  ASSERT_TRUE(waitUntil([] {
    std::lock_guard<std::mutex> lock(g_lts.mutex);
    return g_lts.answers.size() >= 2;
  }));
  std::lock_guard<std::mutex> lock(g_lts.mutex);
  EXPECT_TRUE(g_lts.otherThread);
  for (const auto& [id, body] : g_lts.answers) {
    CRtsResponse r(body, R"({"type":6,"synid":")" + std::to_string(id) + "\"}");
    EXPECT_TRUE(r.success()) << body;
    EXPECT_EQ(r.syn(), static_cast<uint64_t>(id));
    EXPECT_EQ(r.GetArrayIntField(0, "length", 0), id == a ? 14 : 15) << "the text's own length";
  }
  std::string answer;
  EXPECT_EQ(LtsDo::request(first, 0, answer), 0);
  EXPECT_TRUE(CRtsResponse(answer, R"({"type":6})").success());
  g_lts.answers.clear();
}

TEST_F(Lts, AClientWithoutHandleStaysBound) {
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
  qputenv("LTS_STANDIN_FAIL_CREATE", "1");
  LogCapture log;
  EXPECT_EQ(init(), 0);
  EXPECT_TRUE(log.contains("lts_create error"));
  EXPECT_EQ(LtsDo::m_hLtsInitHandle, nullptr);
  EXPECT_NE(LtsDo::lts_async_request, nullptr);
  EXPECT_FALSE(LtsDo::connectLts(reinterpret_cast<void*>(&onLtsEvent),
                                 reinterpret_cast<void*>(&onLtsMessage)));
  qunsetenv("LTS_STANDIN_FAIL_CREATE");
  EXPECT_TRUE(LtsDo::connectLts(reinterpret_cast<void*>(&onLtsEvent),
                                reinterpret_cast<void*>(&onLtsMessage)));
  EXPECT_EQ(LtsDo::clearLts(), 0);
  EXPECT_EQ(LtsDo::m_hLtsInitHandle, nullptr);
  EXPECT_EQ(LtsDo::lts_async_request, nullptr);
  char text[] = "{}";
  EXPECT_EQ(LtsDo::requestAsyn(nullptr, text, 2), -1);
}

}  // namespace
