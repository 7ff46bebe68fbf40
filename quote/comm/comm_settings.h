#pragma once
// Limits and waits of the quote connections and the communicator, in one
// record so tests can shrink them. The designed values are the defaults.

#include <quote/orvex_global.h>

#include <chrono>
#include <cstdint>

namespace Orvex {

struct CommSettings {
  using ms = std::chrono::milliseconds;

  // Largest answer body, on the wire or inflated; a header announcing more
  // ends the connection, so the receive buffers never grow past it.
  uint32_t maxAnswerBody = 64u << 20;

  // Server probe: connect time-out, then the time-out of its exchange.
  int probeConnectSeconds = 3;
  int probeIoSeconds = 10;
  // How long a connection cycle waits for its probes before ranking.
  ms probeWait{1000};
  // Quote link: connect time-out, and TCP keep-alive (5 probes).
  int connectSeconds = 5;
  int keepAliveIdleSeconds = 7;
  int keepAliveIntervalSeconds = 1;
  // Pauses of the receive thread: no ready server, no socket.
  ms noServerPause{10000};
  ms noSocketPause{1000};

  // Send thread: the longest wait for a connection or for a request.
  ms sendNoConnectionWait{50};
  ms sendIdleWait{5};
  // A sent request still unanswered after this ends with empty answers.
  ms requestTimeout{60000};
  // Answers slower than this are logged.
  ms slowAnswer{500};

  // The start-up chain: a step that ends without a usable answer (none
  // within startupStepTimeout, an empty one, one dropped as damaged, one
  // the step cannot use) is sent again up to startupRetries times, each
  // after startupRetryPause; then the chain fails.
  int startupRetries = 3;
  ms startupRetryPause{2000};
  ms startupStepTimeout{15000};

  // A panel's load of what it shows: an attempt that ends without a usable
  // answer (none within panelAnswerWait, dropped as damaged, empty, cut
  // short, of no use to the panel) is sent again after panelRetryPause, up
  // to panelRetries times; then the panel shows its failed state.
  int panelRetries = 3;
  ms panelRetryPause{2000};
  ms panelAnswerWait{15000};

  // Dropped pushes and answers are logged once per kind per this period,
  // with their count; a link that dropped more than pushDegradedDrops
  // pushes in one period and took none whole is shown as degraded.
  ms dropLogPeriod{60000};
  int pushDegradedDrops = 3;

  // Communicator timers.
  ms marketInterval{60000};
  ms heartBeatInterval{30000};
  // Each connection's push-state step: unconfirmed subscriptions are sent
  // again this often.
  ms pushStateInterval{5000};
};

// The process-wide record; change it before connections start.
ORVEX_EXPORT CommSettings& commSettings();

}  // namespace Orvex
