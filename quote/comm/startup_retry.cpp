// The start-up chain's one outstanding request: its deadline, the retries
// of a step that ended without a usable answer, and the chain's failure
// when they are spent. The answers arrive on receive threads, the
// deadlines and pauses are watched by the send thread's sweep.
#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_comm.h"

#include <QDebug>

#include <cstring>

namespace Orvex {

namespace {

using Clock = std::chrono::steady_clock;

int16_t stepType(const QByteArray& payload) {
  int16_t type = 0;
  if (payload.size() >= int(sizeof type)) std::memcpy(&type, payload.constData(), sizeof type);
  return type;
}

}  // namespace

bool CQuoteComm::sendStep(CQuoteRequest* request) {
  if (!request) return false;
  if (!startupRunning_ || request->requestCount() != 1) return SendOwned(request);
  ChainStep step;
  step.requestId = request->requestId();
  step.level = request->level();
  tagReqHeader header;
  std::memcpy(&header, request->request(0), sizeof header);
  step.payload = QByteArray(request->request(0) + kRequestHeaderSize, int(header.payloadLength));
  const CommSettings& settings = commSettings();
  bool spent = false;
  {
    std::lock_guard<std::mutex> lock(chainLock_);
    // The step a lost link cut off: this sending is its next attempt.
    if (interrupted_ && interrupted_->payload == step.payload) {
      step.attempt = interrupted_->attempt + 1;
      interrupted_.reset();
    }
    spent = step.attempt > settings.startupRetries;
    if (!spent) {
      // Filed before the request is queued: its answer may come at once.
      step.due = Clock::now() + settings.startupStepTimeout;
      step_ = step;
    }
  }
  if (spent) {
    delete request;
    step.attempt -= 1;  // the last one made
    chainFailed(step);
    return false;
  }
  if (SendOwned(request)) return true;
  std::lock_guard<std::mutex> lock(chainLock_);
  if (step_ && step_->requestId == step.requestId) step_.reset();
  return false;
}

std::optional<CQuoteComm::ChainStep> CQuoteComm::claimStep(uint32_t requestId) {
  std::lock_guard<std::mutex> lock(chainLock_);
  if (!step_ || step_->waiting || requestId == 0 || step_->requestId != requestId) return std::nullopt;
  std::optional<ChainStep> step = std::move(step_);
  step_.reset();
  return step;
}

void CQuoteComm::AnswerDropped(uint32_t requestId) {
  if (requestId == 0) {
    PushDropped();
    return;
  }
  drops_.dropped(CDropTally::Answer);
  if (auto step = claimStep(requestId)) {
    stepFailed(std::move(*step), "answer dropped");
    return;
  }
  if (RequestRef request = GetRequest(requestId)) {
    FreeRequest(request.get());
    request->expire();
  }
}

void CQuoteComm::PushDropped() {
  if (drops_.dropped(CDropTally::Push)) emit pushServerStateUpdate();
}

void CQuoteComm::PushTaken() {
  if (drops_.pushTaken()) emit pushServerStateUpdate();
}

void CQuoteComm::stepFailed(ChainStep step, const char* why) {
  // The attempt's request ends here; a late answer to it is not taken.
  if (RequestRef request = GetRequest(step.requestId)) FreeRequest(request.get());
  const CommSettings& settings = commSettings();
  if (step.attempt >= settings.startupRetries) {
    chainFailed(step);
    return;
  }
  qDebug("start-up step failed (%s), sent again: req=%d,syn=%u,attempt=%d", why, stepType(step.payload),
         step.requestId, step.attempt + 1);
  step.waiting = true;
  step.due = Clock::now() + settings.startupRetryPause;
  std::lock_guard<std::mutex> lock(chainLock_);
  if (startupRunning_) step_ = std::move(step);
  else interrupted_ = std::move(step);  // the link went meanwhile
}

void CQuoteComm::chainFailed(const ChainStep& step) {
  {
    std::lock_guard<std::mutex> lock(chainLock_);
    step_.reset();
    interrupted_.reset();
  }
  startupRunning_ = false;
  const int type = stepType(step.payload);
  if (initialized_) {
    // The shown data stay; the next market refresh takes the chain up again.
    qWarning("quote refresh failed: req=%d unanswered after %d attempts", type, step.attempt + 1);
    return;
  }
  qWarning("quote start-up failed: req=%d unanswered after %d attempts", type, step.attempt + 1);
  emit initializeProgress(tr("初始化行情数据失败"), 0, 0);
  emit complete(false);
}

void CQuoteComm::sweepSteps() {
  const CommSettings& settings = commSettings();
  const auto now = Clock::now();
  ChainStep step;
  {
    std::lock_guard<std::mutex> lock(chainLock_);
    if (!step_ || now < step_->due) return;
    step = std::move(*step_);
    step_.reset();
    if (!startupRunning_) return;  // the chain ended meanwhile
  }
  if (!step.waiting) {
    stepFailed(std::move(step), "no answer in time");
    return;
  }
  CQuoteRequest* request = NewRequest(step.level);
  char* sub = request ? request->addRequest(step.payload.size()) : nullptr;
  if (!sub) {
    // No link: the chain ends until the next one takes it up again.
    delete request;
    std::lock_guard<std::mutex> lock(chainLock_);
    interrupted_ = std::move(step);
    return;
  }
  std::memcpy(sub + kRequestHeaderSize, step.payload.constData(), size_t(step.payload.size()));
  step.requestId = request->requestId();
  step.attempt += 1;
  step.waiting = false;
  step.due = now + settings.startupStepTimeout;
  {
    std::lock_guard<std::mutex> lock(chainLock_);
    step_ = step;
  }
  if (SendOwned(request)) return;
  std::lock_guard<std::mutex> lock(chainLock_);
  if (step_ && step_->requestId == step.requestId) step_.reset();
}

void CQuoteComm::interruptSteps() {
  std::lock_guard<std::mutex> lock(chainLock_);
  if (!step_) return;
  interrupted_ = std::move(step_);
  interrupted_->waiting = false;
  step_.reset();
}

void CQuoteComm::dropSteps() {
  std::lock_guard<std::mutex> lock(chainLock_);
  step_.reset();
  interrupted_.reset();
}

}  // namespace Orvex
