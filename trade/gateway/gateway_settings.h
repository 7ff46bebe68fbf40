#pragma once
// Every long wait of the gateway client and its one built-in constant, in one
// record. The defaults are the designed values; tests shrink the waits and
// inject a clock. Set it up before the client starts; it is read, never
// written, while the client runs.

#include <pthread.h>

#include <ctime>
#include <functional>
#include <string>

namespace zocomm {

struct GatewaySettings {
  // Wall clock in seconds (message-list ages, log file names).
  std::function<time_t()> clock = [] { return ::time(nullptr); };

  // Message lists: a node's lifetime, the slack after it before expiry
  // discards the node, and the margin before it after which a release is
  // refused.
  unsigned listLifetimeSeconds = 120;
  unsigned listExpirySlackSeconds = 18;
  unsigned listReleaseMarginSeconds = 8;

  // Lookups wait for a running full reload in these steps, then read anyway.
  int confReloadWaitsMs[3] = {3000, 2000, 1000};

  // The CA public-key X coordinate, 64 upper-case hexadecimal characters;
  // the keyed cipher takes its initialisation vectors from it. (The build's
  // test CA, whose key signs the shipped containers; a real build carries
  // the broker's.)
  std::string caPublicKeyX =
      "7222C820670E2B52FBC310490C77DCD58ED0CDA248847FEE651DF5F09C09F44F";
  // The CA public-key Y coordinate; with X it checks the root container.
  std::string caPublicKeyY =
      "4B600A6A6F3FF7D6FC53792D8712A2D024C5B510BAACD1B05C1F4C3B49B5EE8D";

  // Password of the key containers; shipped containers are made with it.
  // Never logged.
  std::string containerPassword = "807913";

  // The gateway's encryption key, to which every link random is encrypted
  // (test values; a real build carries the gateway's).
  std::string gatewayPublicKeyX =
      "23903965F8AC1BC9AF52E87EDBBDB4BB0C6ADAFE7D8F609E1A53510B9D1BBB6F";
  std::string gatewayPublicKeyY =
      "2CB4A94465373856E881DD4535FC7E0D713AF46D64B6E196414E4F0325D86728";

  // Links: the hand-shake limit and the client thread's polls.
  int handshakeLimitMs = 8000;
  int handshakePollMs = 300;
  int readyPollMs = 1000;
  int pausePollMs = 300;
  // Reconnecting: attempts after the first 89 of a thread wait retryPauseMs,
  // preparations after the 888th wait slowRetryPauseMs more.
  int retryPauseMs = 2000;
  int slowRetryPauseMs = 3000;
  int connectTimeoutMs = 3000;
  // Dead-link cleaner: its tick, the sweep interval, the ping interval and
  // the silence after which a ready link is closed.
  int cleanerTickMs = 50;
  int sweepIntervalMs = 2000;
  int pingIntervalMs = 10000;
  int deadLinkMs = 18000;
  // The asynchronous answer thread's poll.
  int asyncPollMs = 10;

  // Start-up: the pauses before the asynchronous answer thread and before
  // the receive thread.
  int startPauseMs = 1000;
  // The receive thread's wait for readable link sockets (also its wait
  // while no link has a socket).
  int receiveWaitMs = 3000;
  // Requests of the asynchronous registration: the pause after building
  // the message base under the slot mutex.
  int asyncSendPauseMs = 30;
  // The synchronous wait: polls and their spacing (20 s in all).
  int answerPolls = 2000;
  int answerPollMs = 10;
  // Assembling an answer: the pause in a pass that finds the list empty,
  // for a synchronous wait and for the asynchronous answer thread.
  int assemblePauseMs = 10;
  int asyncAssemblePauseMs = 1;

  // Mixed into OpenSSL's random pool at start-up without being counted as
  // entropy (the system-seeded generator stands on its own).
  std::string randomPoolText =
      "KRVO-gateway-client/start-up/random-pool/0123456789abcdefghijklmnopqrstuvwxyz"
      "ABCDEFGHIJKLMNOPQRSTUVW";
  // Bounds of socket reads: atomic_in's wait for data, and the rest of a
  // frame once its head has arrived (also a blocked frame write).
  int atomicInWaitMs = 10000;
  int frameRestWaitMs = 10000;
  // HTTP proxy replies: the wait for each line, the pause after a short
  // line, and the limits before a line and after one.
  int proxyLineWaitMs = 2000;
  int proxyShortLinePauseMs = 2000;
  int proxyReplyLimitMs = 38000;
  int proxyLineLimitMs = 68000;

  // "host:port" of ORVEX_GATEWAY_ADDR: replaces every chosen gateway
  // address when it is an IPv4 address and a port.
  std::string gatewayAddress = environmentText("ORVEX_GATEWAY_ADDR");

  // Starts a client thread (pthread_create); tests make it fail.
  std::function<int(pthread_t*, void* (*)(void*), void*)> startThread =
      [](pthread_t* thread, void* (*body)(void*), void* argument) {
        return pthread_create(thread, nullptr, body, argument);
      };

  static std::string environmentText(const char* name);
};

GatewaySettings& gatewaySettings();
// Restores the defaults (tests).
void resetGatewaySettings();

}  // namespace zocomm
