#include "quote/comm/quote_request.h"

#include "quote/comm/protocol_communication.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/wire_protocol.h"

#include <climits>
#include <cstring>

namespace Orvex {

std::atomic<uint32_t> CQuoteRequest::request_no_{0};

CQuoteRequest::CQuoteRequest(int level) : level_(level) {}

CQuoteRequest::~CQuoteRequest() = default;

uint32_t CQuoteRequest::nextRequestId() {
  return request_no_.fetch_add(1, std::memory_order_relaxed) + 1;
}

char* CQuoteRequest::addRequest(int payloadLength) {
  if (payloadLength < int(sizeof(int16_t)) || payloadLength > INT_MAX - kRequestHeaderSize)
    return nullptr;
  const uint32_t id = requests_.isEmpty() ? nextRequestId() : requestId();
  const uint32_t index = uint32_t(requests_.size());
  requests_.append(QByteArray(kRequestHeaderSize + payloadLength, '\0'));
  char* sub = requests_.last().data();
  FillRequestHeader(sub, id, index, uint32_t(payloadLength));
  std::lock_guard<std::mutex> lock(answerLock_);
  answers_.append(QByteArray());
  allAnswered_ = false;
  return sub;
}

char* CQuoteRequest::request(int i) {
  return i >= 0 && i < requests_.size() ? requests_[i].data() : nullptr;
}

uint32_t CQuoteRequest::requestId() const {
  if (requests_.isEmpty()) return 0;
  uint32_t id;
  std::memcpy(&id, requests_.first().constData() + offsetof(tagReqHeader, requestId), sizeof id);
  return id;
}

char* CQuoteRequest::answer(int i) {
  std::lock_guard<std::mutex> lock(answerLock_);
  return i >= 0 && i < answers_.size() ? answers_[i].data() : nullptr;
}

int CQuoteRequest::answerSize(int i) {
  std::lock_guard<std::mutex> lock(answerLock_);
  return i >= 0 && i < answers_.size() ? answers_[i].size() : -1;
}

bool CQuoteRequest::fillSlot(int index, QByteArray answer) {
  std::lock_guard<std::mutex> lock(answerLock_);
  if (index >= answers_.size()) return false;
  answers_[index] = std::move(answer);
  bool complete = true;
  for (const QByteArray& slot : answers_) complete = complete && !slot.isEmpty();
  allAnswered_ = complete;
  return complete;
}

void CQuoteRequest::setAnswer(const tagAnsHeader* answer) {
  if (!answer || requests_.isEmpty() || answer->requestId != requestId()) return;
  if (answer->subIndex >= uint32_t(requests_.size())) return;
  QByteArray copy(reinterpret_cast<const char*>(answer), kAnswerHeaderSize + int(answer->rawLength));
  // Emitted outside the slot lock, so a directly connected slot may read.
  if (fillSlot(int(answer->subIndex), std::move(copy))) emit response();
}

bool CQuoteRequest::expire() {
  bool filled = false;
  {
    std::lock_guard<std::mutex> lock(answerLock_);
    for (int i = 0; i < answers_.size(); ++i) {
      if (!answers_[i].isEmpty()) continue;
      tagAnsHeader header;
      std::memset(&header, 0, sizeof header);
      const char* sub = requests_[i].constData();
      std::memcpy(&header.requestId, sub + offsetof(tagReqHeader, requestId), sizeof header.requestId);
      std::memcpy(&header.subIndex, sub + offsetof(tagReqHeader, subIndex), sizeof header.subIndex);
      int16_t type;
      std::memcpy(&type, sub + kRequestHeaderSize, sizeof type);
      header.type = type;
      answers_[i] = QByteArray(reinterpret_cast<const char*>(&header), sizeof header);
      filled = true;
    }
    allAnswered_ = true;
  }
  if (filled) emit response();
  return filled;
}

void CQuoteRequest::resetAnswers() {
  std::lock_guard<std::mutex> lock(answerLock_);
  answers_.clear();
  for (int i = 0; i < requests_.size(); ++i) answers_.append(QByteArray());
  allAnswered_ = false;
}

bool CQuoteRequest::offerAll(IProtocolCommunication& connection) {
  resetAnswers();
  bool all = true;
  for (QByteArray& sub : requests_)
    all = connection.sendRequest(reinterpret_cast<const tagReqHeader*>(sub.constData())) && all;
  return all;
}

bool CQuoteRequest::sendIt(const CQuoteComm& comm) {
  allAnswered_ = false;
  if (auto plugin = comm.GetCurrentCommunication())
    if (offerAll(*plugin)) return true;
  // After a refusal the whole request goes again, the taken parts included.
  if (auto fallback = comm.GetDefaultCommunication(level_)) return offerAll(*fallback);
  return false;
}

}  // namespace Orvex
