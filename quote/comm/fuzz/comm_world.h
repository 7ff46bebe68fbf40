#pragma once
// A communicator for the quote fuzzers, without a connection: two markets
// with their trading day and four listed stocks (600000, 000001, 510050,
// 399001), so answers and pushes for them get as far as they would live.

#include "quote/comm/quote_comm.h"

namespace orvex::fuzzing {

struct CommWorld {
  CommWorld();
  Orvex::CQuoteComm comm;
};

}  // namespace orvex::fuzzing
