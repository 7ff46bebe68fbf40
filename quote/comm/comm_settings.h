#pragma once
// Limits and waits of the quote connections, in one record so tests can
// shrink them. The designed values are the defaults.

#include <quote/orvex_global.h>

#include <cstdint>

namespace Orvex {

struct CommSettings {
  // Largest answer body, on the wire or inflated; a header announcing more
  // ends the connection, so the receive buffers never grow past it.
  uint32_t maxAnswerBody = 64u << 20;
};

// The process-wide record; change it before connections start.
ORVEX_EXPORT CommSettings& commSettings();

}  // namespace Orvex
