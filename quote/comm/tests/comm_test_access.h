#pragma once
// Files a request with the communicator as its send thread does, without
// sending it, so tests and fuzzers can hand answers straight to the
// dispatch (the way the communication plug-in delivers them).

#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_comm.h"

#include <cstring>

namespace Orvex {

class CommTestAccess {
 public:
  // The communicator owns the request from here on.
  static void file(CQuoteComm& comm, CQuoteRequest* request) {
    comm.fileRequest(CQuoteComm::RequestRef(request, [](CQuoteRequest* r) { r->deleteLater(); }));
  }
  // Files a request as the running start-up chain's step of `attempt`
  // earlier sendings, as the chain's own requests are filed.
  static void fileStep(CQuoteComm& comm, CQuoteRequest* request, int attempt) {
    comm.startupRunning_ = true;
    CQuoteComm::ChainStep step;
    step.requestId = request->requestId();
    step.level = request->level();
    tagReqHeader header;
    std::memcpy(&header, request->request(0), sizeof header);
    step.payload = QByteArray(request->request(0) + kRequestHeaderSize, int(header.payloadLength));
    step.attempt = attempt;
    step.due = std::chrono::steady_clock::now() + commSettings().startupStepTimeout;
    {
      std::lock_guard<std::mutex> lock(comm.chainLock_);
      comm.step_ = step;
    }
    file(comm, request);
  }
  // The send thread's turn at the chain's time-outs and retries.
  static void sweepSteps(CQuoteComm& comm) { comm.sweepSteps(); }
  // No chain runs, none ran.
  static void resetChain(CQuoteComm& comm) {
    comm.dropSteps();
    comm.startupRunning_ = false;
    comm.chainPending_ = false;
    comm.initialized_ = false;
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
