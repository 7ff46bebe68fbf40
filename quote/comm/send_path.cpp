// The communicator's send path: the request queue, the send thread, the
// two request maps and the time-out of pending requests.
#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_comm.h"

#include <QDebug>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvex {

namespace {

using Clock = std::chrono::steady_clock;

int16_t requestType(CQuoteRequest& request) {
  int16_t type = 0;
  if (const char* sub = request.request(0)) std::memcpy(&type, sub + kRequestHeaderSize, sizeof type);
  return type;
}

}  // namespace

bool CQuoteComm::SendRequest(CQuoteRequest* request) {
  // A request without sub-requests has no id to be answered under.
  if (!request || request->requestCount() == 0) return false;
  // Requests made on connection threads, which run no event loop, live on
  // this object's thread, where their deferred deletion runs.
  if (request->thread() == QThread::currentThread() && request->thread() != thread())
    request->moveToThread(thread());
  return requestQueue_.enqueue(request);
}

bool CQuoteComm::SendOwned(CQuoteRequest* request) {
  if (!request) return false;
  if (SendRequest(request)) return true;
  delete request;
  return false;
}

CQuoteComm::RequestRef CQuoteComm::GetRequest(unsigned id) const {
  std::shared_lock<std::shared_mutex> lock(requestLock_);
  auto it = pendingById_.find(id);
  return it == pendingById_.end() ? nullptr : it->second;
}

void CQuoteComm::FreeRequest(CQuoteRequest* request) {
  if (!request) return;
  RequestRef released;  // dropped after the lock
  std::unique_lock<std::shared_mutex> lock(requestLock_);
  auto it = pendingById_.find(request->requestId());
  if (it != pendingById_.end() && it->second.get() == request) {
    released = std::move(it->second);
    pendingById_.erase(it);
  }
  sentTimes_.erase(request);
}

int CQuoteComm::pendingCount() const {
  std::shared_lock<std::shared_mutex> lock(requestLock_);
  return int(pendingById_.size());
}

void CQuoteComm::fileRequest(const RequestRef& request) {
  RequestRef replaced;
  std::unique_lock<std::shared_mutex> lock(requestLock_);
  sentTimes_[request.get()] = Clock::now();
  RequestRef& slot = pendingById_[request->requestId()];
  if (slot && slot != request) {
    sentTimes_.erase(slot.get());
    replaced = std::move(slot);
  }
  slot = request;
}

bool CQuoteComm::waitForConnection() {
  std::unique_lock<std::mutex> lock(levelWaitLock_);
  return levelCv_.wait_for(lock, commSettings().sendNoConnectionWait,
                           [this] { return connectedLevels_ != 0 || stopped_; });
}

void CQuoteComm::SendThread() {
  const CommSettings settings = commSettings();
  // Often enough for the shortest of the waits it watches.
  const auto shortest = std::min({settings.requestTimeout, settings.startupStepTimeout, settings.startupRetryPause});
  const auto sweepEvery =
      std::clamp<Clock::duration>(shortest / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(250));
  auto nextSweep = Clock::now() + sweepEvery;
  while (!stopped_) {
    if (Clock::now() >= nextSweep) {
      expireRequests();
      sweepSteps();
      drops_.flush();
      nextSweep = Clock::now() + sweepEvery;
    }
    if (connectedLevels_ == 0) {
      waitForConnection();  // queued requests wait
      continue;
    }
    CQuoteRequest* raw = nullptr;
    if (!requestQueue_.wait_dequeue_timed(raw, settings.sendIdleWait) || !raw) continue;
    // The maps and any thread answering share the request; it is deleted
    // on its own thread once the last of them lets go.
    RequestRef request(raw, [](CQuoteRequest* r) { r->deleteLater(); });
    fileRequest(request);
    if (!raw->sendIt(*this)) FreeRequest(raw);
  }
}

void CQuoteComm::expireRequests() {
  const auto limit = Clock::now() - commSettings().requestTimeout;
  std::vector<RequestRef> expired;
  {
    std::unique_lock<std::shared_mutex> lock(requestLock_);
    for (auto it = sentTimes_.begin(); it != sentTimes_.end();) {
      if (it->second > limit) {
        ++it;
        continue;
      }
      auto pending = pendingById_.find(it->first->requestId());
      if (pending != pendingById_.end() && pending->second.get() == it->first) {
        expired.push_back(std::move(pending->second));
        pendingById_.erase(pending);
      }
      it = sentTimes_.erase(it);
    }
  }
  for (const RequestRef& request : expired) {
    qDebug("quote request timed out:req=%d,syn=%u", requestType(*request), request->requestId());
    request->expire();
    // A step of the start-up chain goes again.
    if (auto step = claimStep(request->requestId())) stepFailed(std::move(*step), "no answer in time");
  }
}

}  // namespace Orvex
