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
  // Lets go of every pending request (each is deleted later), as
  // Disconnect does for a communicator that ran.
  static void releaseAll(CQuoteComm& comm) {
    std::map<uint32_t, CQuoteComm::RequestRef> pending;
    {
      std::unique_lock<std::shared_mutex> lock(comm.requestLock_);
      pending.swap(comm.pendingById_);
      comm.sentTimes_.clear();
    }
  }
};

}  // namespace Orvex
