// The trader's command gate: link state and reconnect against the loopback
// gateway, plug-in stages, SM3 digests checked against OpenSSL, and the
// quote connection's server and proxy through a recording market-data API.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstring>

#include "testing/log_capture.h"
#include "testing/recording_market_api.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/module/hq_mng.h"
#include "trade/module/trade_mng.h"
#include "trade/session/rts_do.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using tradertest::TraderFixture;

class Gate : public TraderFixture {
 protected:
  // Links that were closed come back within a test's patience. The work
  // folder restores the settings once the trader and its threads are gone.
  Gate() {
    zocomm::GatewaySettings& s = zocomm::gatewaySettings();
    s.pausePollMs = 20;
    s.readyPollMs = 50;
    s.handshakePollMs = 20;
    s.handshakeLimitMs = 1500;
    s.retryPauseMs = 50;
  }
  bool gate(const QByteArray& command, void* out, int outSize) {
    QByteArray text = command;
    return trader()->requestZocomm(text.data(), out, outSize);
  }
  static QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
};

TEST_F(Gate, ConnectionStatusAndReconnect) {
  startTrader();
  char divez[] = "DIVEZ";
  char ruzur[] = "RUZUR";
  RtsDo::disconnectAllConnection(divez);
  int out = 7;
  EXPECT_TRUE(gate("CONNECTION_STATUS", &out, 4));
  EXPECT_EQ(out, 0) << "RUZUR alone is ready";
  RtsDo::disconnectAllConnection(ruzur);
  EXPECT_TRUE(gate("CONNECTION_STATUS", &out, 4));
  EXPECT_EQ(out, 1);
  out = 7;
  EXPECT_FALSE(gate("CONNECTION_STATUS", &out, 2));
  EXPECT_EQ(out, 7);
  EXPECT_FALSE(gate("connection_status", &out, 4)) << "no command, and no JSON object";
  EXPECT_EQ(out, 7);

  // Both paused: the command lets them connect again. Both ready: it closes
  // and reopens them.
  EXPECT_FALSE(gate("DISCONNECT_AND_RECONNECT", nullptr, 0));
  ASSERT_TRUE(waitReady("DIVEZ"));
  ASSERT_TRUE(waitReady("RUZUR"));
  const int accepted = gateway->connections();
  EXPECT_FALSE(gate("DISCONNECT_AND_RECONNECT", nullptr, 0));
  ASSERT_TRUE(gateway->waitFor([&] { return gateway->connections() >= accepted + 2; }));
  ASSERT_TRUE(waitReady("DIVEZ"));
  ASSERT_TRUE(waitReady("RUZUR"));
  EXPECT_TRUE(gate("CONNECTION_STATUS", &out, 4));
  EXPECT_EQ(out, 0);
}

// The link that carries a kind's requests: RUZUR alone is a gateway link
// (CONNECTION_STATUS 0) that takes no trading request, which only DIVEZ
// serves; LTS and unknown kinds have no gateway link to tell of.
TEST_F(Gate, RequestLinkStatusNamesTheLinkThatCarriesTheKind) {
  startTrader();
  const auto status = [&](int kind, int size = 4) {
    int out = 7;
    return gate(json({{"cmd", "REQUEST_LINK_STATUS"}, {"kind", kind}}), &out, size) ? out : -1;
  };
  EXPECT_EQ(status(2), 0);
  EXPECT_EQ(status(1), 0);
  char divez[] = "DIVEZ";
  RtsDo::disconnectAllConnection(divez);
  int any = 7;
  EXPECT_TRUE(gate("CONNECTION_STATUS", &any, 4));
  EXPECT_EQ(any, 0) << "RUZUR is ready";
  EXPECT_EQ(status(2), 1) << "but carries no credit request";
  EXPECT_EQ(status(1), 1);
  EXPECT_EQ(status(2, 2), -1) << "no room";
  EXPECT_EQ(status(6), -1) << "the LTS client's kind";
  EXPECT_EQ(status(7), -1) << "no service";
  int out = 7;
  EXPECT_FALSE(gate(json({{"cmd", "REQUEST_LINK_STATUS"}, {"kind", "2"}}), &out, 4)) << "a kind is a number";
  EXPECT_EQ(out, 7);
  RtsDo::reconnectAllConnection(divez);
  ASSERT_TRUE(waitReady("DIVEZ"));
  EXPECT_EQ(status(2), 0);
}

// A gateway client that could not start (no configuration at all) is told
// apart from one whose links are down, and the main log says so once.
TEST_F(Gate, ConnectionStatusOfAClientThatNeverStarted) {
  orvex::testing::LogCapture log;
  CTradeMng* manager = CTradeMng::GetInstance();
  manager->SetTrader(new CRtsTrader());
  ASSERT_TRUE(manager->Init());
  int out = 7;
  EXPECT_TRUE(gate("CONNECTION_STATUS", &out, 4));
  EXPECT_EQ(out, 2);
  EXPECT_EQ(log.count("trade gateway client did not start (-48)"), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "trade gateway client did not start"));
}

TEST_F(Gate, DigestsOfBuffersAndFiles) {
  startTrader();
  char out[128];
  ASSERT_TRUE(gate(json({{"cmd", "RTS_MV_BUF_SM3"}, {"buf", "abc"}, {"bufSize", 3}}), out, sizeof out));
  EXPECT_STREQ(out, "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0");
  ASSERT_TRUE(gate(json({{"cmd", "RTS_MV_BUF_SM3"}, {"buf", "abc"}, {"bufSize", 300}}), out, sizeof out));
  EXPECT_STREQ(out, "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0") << "cut to the text";
  std::memset(out, 'z', sizeof out);
  EXPECT_FALSE(gate(json({{"cmd", "RTS_MV_BUF_SM3"}, {"buf", "abc"}, {"bufSize", 3}}), out, 87));
  EXPECT_FALSE(gate(json({{"cmd", "RTS_MV_BUF_SM3"}, {"buf", ""}, {"bufSize", 0}}), out, sizeof out));

  // A file of text with Chinese in its path, against OpenSSL's SM3.
  const QString path = folders.homeFile(QStringLiteral("证书.ini"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray content = QByteArray("[Main]\nkey=value\n").repeated(50);
  file.write(content);
  file.close();
  ASSERT_TRUE(gate(json({{"cmd", "RTS_MV_FILE_SM3"}, {"path", path}}), out, sizeof out));
  QByteArray expected;
  for (unsigned char byte : zocomm::testref::sm3({content.begin(), content.end()}))
    expected += QByteArray::number(byte, 16).rightJustified(2, '0');
  EXPECT_EQ(QByteArray(out), expected);
  EXPECT_FALSE(gate(json({{"cmd", "RTS_MV_FILE_SM3"}, {"path", path + "-absent"}}), out, sizeof out));
  EXPECT_FALSE(gate(json({{"cmd", "RTS_MV_FILE_SM3"}}), out, sizeof out));
  EXPECT_FALSE(gate(json({{"cmd", "RTS_MV_FILE_SM3"}, {"path", path}}), out, 87));
}

TEST_F(Gate, PluginStageCountAndUnknownCommands) {
  startTrader();
  int out = 7;
  EXPECT_FALSE(gate(json({{"cmd", "callPlugin"}, {"name", "login"}}), &out, 4));
  EXPECT_EQ(out, 0) << "no plug-in of stage login";
  out = 7;
  EXPECT_FALSE(gate(json({{"cmd", "callPlugin"}, {"name", "login"}}), &out, 3));
  EXPECT_EQ(out, 7);
  for (const QByteArray& command : {QByteArray(R"({"cmd":"CallPlugin"})"), QByteArray(R"(["callPlugin"])"),
                                    QByteArray("{"), QByteArray(R"({"cmd":5})"), QByteArray()}) {
    SCOPED_TRACE(command.constData());
    EXPECT_FALSE(gate(command, &out, 4));
    EXPECT_EQ(out, 7);
  }
  EXPECT_FALSE(trader()->requestZocomm(nullptr, &out, 4));
}

// The quote connection's server and proxy reach the quote manager.
TEST_F(Gate, QuoteServerAndProxy) {
  startTrader();
  QStringList calls;
  HqMng::setApiFactory([&calls] { return new orvex::testing::RecordingMarketApi(&calls); });
  HqMng::GetInstance()->initHqMng();
  calls.clear();
  orvex::testing::LogCapture log;
  int out = 7;
  EXPECT_FALSE(gate(json({{"cmd", "Hq_Switch_Server"}, {"path", "10.1.1.1"}}), &out, 4));
  EXPECT_FALSE(gate(json({{"cmd", "Hq_Switch_Server"}}), &out, 4));
  const QJsonObject proxy{{"cmd", "Hq_SetProxy"}, {"ip", "10.2.2.2"}, {"port", 8080}, {"user", "u"},
                          {"passwd", "gate-Secret9"}};
  for (const char* type : {"http", "socket", "HTTP", "socks5", ""}) {
    QJsonObject command = proxy;
    command["type"] = type;
    EXPECT_FALSE(gate(json(command), &out, 4)) << type;
  }
  EXPECT_EQ(calls, (QStringList{"SwitchServer 10.1.1.1:15679", "SwitchServer null",
                                "SetProxy 1 10.2.2.2 8080 u gate-Secret9",
                                "SetProxy 3 10.2.2.2 8080 u gate-Secret9"}));
  EXPECT_EQ(out, 7);
  EXPECT_EQ(log.count("gate-Secret9"), 0) << "the proxy password is never logged";
  HqMng::GetInstance()->unInitHqMng();
  HqMng::setApiFactory(nullptr);
}

}  // namespace
