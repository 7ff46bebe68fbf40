#pragma once
// Files a request with the communicator as its send thread does, without
// sending it, so tests and fuzzers can hand answers straight to the
// dispatch (the way the communication plug-in delivers them).

#include "quote/comm/quote_comm.h"

namespace Orvex {

class CommTestAccess {
 public:
  // The communicator owns the request from here on.
  static void file(CQuoteComm& comm, CQuoteRequest* request) {
    comm.fileRequest(CQuoteComm::RequestRef(request, [](CQuoteRequest* r) { r->deleteLater(); }));
  }
};

}  // namespace Orvex
