#pragma once
// A trader made by the trade manager against a loopback gateway: per-test
// home and application folders, a gateway client whose DIVEZ unit also
// serves the services the sessions name, the window-shell stand-in, and
// shrunk waits. The destructor stops the manager (deleting the trader and
// cleaning the gateway client) and restores the settings.

#include <QString>

#include <memory>

#include "testing/gateway_server.h"
#include "testing/recording_window_shell.h"
#include "testing/temp_folders.h"
#include "trade/gateway/tests/client_fixture.h"
#include "trade/session/rts_trader.h"

namespace tradertest {

class TraderFixture : public zocomm::testref::ClientFixture {
 protected:
  TraderFixture();
  ~TraderFixture() override;

  // Gateway, client configuration, manager and trader (Init run); waits
  // for both links unless the gateway is silent.
  void startTrader(orvex::testing::GatewayServer::Knobs knobs = {});
  // The gateway and the client configuration only (for a trader made
  // elsewhere, e.g. by the module's entry points).
  void startGateway(orvex::testing::GatewayServer::Knobs knobs = {});
  CRtsTrader* trader() const;
  // Requests of function `funcid` the gateway received so far.
  int received(const QString& funcid) const;
  // A login request of the loopback account (kind 5, "DIVEZ").
  QelmTrade::IRequest* loginRequest(bool withOrgid = true);

  orvex::testing::TempFolders folders;
  orvex::testing::RecordingWindowShell shell;
  // The client's unit file: the services each link serves (set before
  // starting).
  std::string units;
  std::unique_ptr<orvex::testing::GatewayServer> gateway;
};

}  // namespace tradertest
