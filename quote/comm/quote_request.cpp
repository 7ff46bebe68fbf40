#include "quote/comm/quote_request.h"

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

}  // namespace Orvex
