#pragma once
// A gateway client with links, in a temporary working directory: its
// configuration files, the context with keys made for the loopback
// gateway, and the service threads a test asks for (the receive thread,
// the cleaner). Waits are shrunk; the destructor stops every thread and
// clears the process context.

#include "testing/gateway_server.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/tests/work_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zocomm::testref {

// INI texts by file name under rts/conf.
using ConfFiles = std::map<std::string, std::string>;

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture();
  ~LinkFixture() override;

  // Writes the files (plus the list file naming every gateway INI file)
  // and loads the cache.
  void writeConf(const ConfFiles& files);
  // One link section Client.0 of unit "DIVEZ" on line "L1" with the
  // given addresses (and extra lines of the init file's section).
  static ConfFiles oneLink(const std::string& addresses, const std::string& more = "");
  // Curve group, the client's keys, an 8-slot table, ids.
  void startContext();
  // Starts client number n; its slot or -1.
  int startLink(int clientNo);
  void startReceiver();
  void startCleaner();
  mv2018_net_thd_ctx_t& link(int slot) { return *mv2018_link(slot); }
  bool waitState(int slot, int32_t state, int timeoutMs = 10000);
  // The gateway log so far, and how many lines contain `part`.
  std::string gatewayLog() const;
  int logCount(const std::string& part) const;
  void stopAll();

  WorkDir dir;
  orvex::testing::GatewayIdentity identity;

 private:
  bool contextStarted_ = false;
};

}  // namespace zocomm::testref
