/*
 * Sets up and takes down a trader that talks to a gateway inside the test. The server comes first,
 * because its port goes into the client configuration, and the trader's Init follows once those
 * files are written. The manager is shared by the whole process, so it is stopped on both ends of
 * a test. The helpers take the trader from the manager and need a completed start.
 */
#include "trade/session/tests/trader_fixture.h"

#include "trade/module/trade_mng.h"
#include "trade/module/trade_settings.h"

namespace tradertest {

namespace {

const char kUnits[] = "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,KRVOJZJY,UC-RTS,HY-RTS\n[RUZUR]\nLine.0=L1\n";

}  // namespace

TraderFixture::TraderFixture() : units(kUnits) {
  zocomm::resetTradeSettings();
  CTradeMng::GetInstance()->UnInit();
}

TraderFixture::~TraderFixture() {
  CTradeMng::GetInstance()->UnInit();
  started = false;  // the trader cleaned the gateway client
  zocomm::resetTradeSettings();
}

void TraderFixture::startGateway(orvex::testing::GatewayServer::Knobs knobs) {
  gateway = std::make_unique<orvex::testing::GatewayServer>(identity, knobs);
  auto files = clientConf(gateway->port());
  // Replaces the unit file from clientConf, so a test can change the units before starting.
  files["mv2018_unit.ini"] = units;
  writeConf(files);
  started = true;
}

void TraderFixture::startTrader(orvex::testing::GatewayServer::Knobs knobs) {
  startGateway(knobs);
  CTradeMng* manager = CTradeMng::GetInstance();
  manager->SetTrader(new CRtsTrader());
  ASSERT_TRUE(manager->Init());
  // A silent gateway lets no link become ready, so waiting would fail the test.
  if (!knobs.silent) {
    ASSERT_TRUE(waitReady("DIVEZ"));
    ASSERT_TRUE(waitReady("RUZUR"));
  }
}

CRtsTrader* TraderFixture::trader() const {
  return static_cast<CRtsTrader*>(CTradeMng::GetInstance()->trader());
}

int TraderFixture::received(const QString& funcid) const {
  int n = 0;
  for (const auto& request : gateway->requests())
    if (request.json.value("funcid").toString() == funcid) ++n;
  return n;
}

QelmTrade::IRequest* TraderFixture::loginRequest(bool withOrgid) {
  const auto account = orvex::testing::GatewayAccount::standardData();
  QelmTrade::IRequest* request = trader()->PrepareRequest("", "410305");
  request->setProperty("RTS_TYPE", QStringLiteral("DIVEZ"));
  request->SetParam("inputid", account.fundid.toUtf8().constData(), false);
  request->SetParam("trdpwd", "secret-pw", false);
  if (withOrgid) request->SetParam("orgid", account.orgid.toUtf8().constData(), false);
  return request;
}

}  // namespace tradertest
