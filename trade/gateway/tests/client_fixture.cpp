#include "trade/gateway/tests/client_fixture.h"

#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_api.h"
#include "trade/gateway/mv_startup.h"

namespace zocomm::testref {

const char* const ClientFixture::kTwoLinks =
    "[Client.0]\nLinkCount=2\nUnitID=DIVEZ\nSvrName=TRADE\n"
    "[Client.1]\nUnitID=RUZUR\nSvrName=TRADE\n";

ClientFixture::ClientFixture() {
  GatewaySettings& s = gatewaySettings();
  s.startPauseMs = 0;
  s.receiveWaitMs = 500;
  s.answerPolls = 300;
  s.answerPollMs = 10;
}

ClientFixture::~ClientFixture() {
  if (started) MV_clean();
}

ConfFiles ClientFixture::clientConf(quint16 port, const std::string& init, const std::string& unit) {
  std::string address = "127.0.0.1:" + std::to_string(port);
  return {{"mv_local.ini", "[Main]\nUnitID=KRVOPC\nUseProxy=No\n[DIVEZ]\nUseLocalIP=No\n"
                           "[RUZUR]\nUseLocalIP=No\n"},
          {"mv2018_local.ini", "[Main]\nNodeID.0=NODE0\nNodeID.1=NODE1\n"},
          {"mv2018_init.ini", init},
          {"mv2018_unit.ini", "[DIVEZ]\nLine.0=L1\n[RUZUR]\nLine.0=L1\n" + unit},
          {"mv2018_line.ini", "[L1]\nMaxClient=10\nCountOfIP=1\nIP.0=" + address + "\n"},
          {"mv2018_svr.ini", "[TRADE]\nListenPort=1888\n"}};
}

int ClientFixture::start() {
  started = true;
  return MV_init(kCounterCode);
}

bool ClientFixture::waitReady(const char* service, int timeoutMs) {
  return orvex::testing::waitUntil([&] { return MV_have_link_check(service) > 0; }, timeoutMs);
}

}  // namespace zocomm::testref
