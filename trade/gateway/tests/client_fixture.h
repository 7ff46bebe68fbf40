#pragma once
// A whole gateway client started with MV_init in a temporary working
// directory, against a loopback gateway: two links (Client.0 with LinkCount
// 2, so links 1 and 2 read Client.0 "DIVEZ" and Client.1 "RUZUR") on one
// line to the gateway. Start-up pauses and the answer wait are shrunk; the
// destructor runs MV_clean when the client was started.

#include "trade/gateway/tests/link_fixture.h"

#include <string>

namespace zocomm::testref {

class ClientFixture : public LinkFixture {
 protected:
  ClientFixture();
  ~ClientFixture() override;

  // Every configuration file of a client whose links go to `port`; `init`
  // replaces the link sections of mv2018_init.ini, `unit` is added to the
  // unit file.
  static ConfFiles clientConf(quint16 port, const std::string& init = kTwoLinks,
                              const std::string& unit = "");
  // MV_init with the counter code; its result.
  int start();
  // Waits until `service` has a ready link.
  bool waitReady(const char* service, int timeoutMs = 10000);
  static const char* const kTwoLinks;

  bool started = false;
};

}  // namespace zocomm::testref
