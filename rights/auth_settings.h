#pragma once
// Every wait of the rights client and its switch for plain test servers, in
// one record. The defaults are the designed values; tests shrink the waits.
// Set it up before a client is created; clients read it on their thread.

#include <QList>
#include <QSslCertificate>

namespace orvex::rights {

struct AuthSettings {
  // How long `login` waits for an answer from one server.
  int loginWaitMs = 5000;
  // Reopening after a drop that came before the login command went out.
  int reconnectDelayMs = 15000;
  // Least time between two openings of the socket, so a service that
  // accepts and drops at once does not make the client spin.
  int minReconnectGapMs = 1000;
  // Length of one second of the service's "check_unique" period.
  int heartbeatUnitMs = 1000;
  // Plain "ws://" servers are refused unless this is on (tests and local
  // runs only). ORVEX_AUTH_PLAIN_WS=1 in the environment turns it on.
  bool allowPlainWebSocket = false;
  // Trusted beside the system's certificate authorities (tests only).
  QList<QSslCertificate> extraCaCertificates;
};

AuthSettings& authSettings();
// Restores the defaults (tests).
void resetAuthSettings();

}  // namespace orvex::rights
