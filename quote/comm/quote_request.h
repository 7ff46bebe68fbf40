#pragma once
// One quote request: one or more sub-requests, each a 29-byte request header
// followed by its payload. All sub-requests carry the id that the first one
// drew from the process-wide counter; the index counts them from 0 in the
// order added. Built on one thread, then handed to the communicator.

#include <quote/orvex_global.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <cstdint>

namespace Orvex {

class ORVEX_EXPORT CQuoteRequest : public QObject {
  Q_OBJECT
 public:
  // level: 0 any connection, 1 level 1, 2 level 2.
  explicit CQuoteRequest(int level);
  ~CQuoteRequest() override;

  int level() const { return level_; }

  // Appends a zero-filled sub-request of 29 + payloadLength bytes with its
  // header filled and returns its start; the caller writes the request type
  // at offset 29 and the rest of the payload behind it. Null for a payload
  // too short to hold the request type or too long for one buffer.
  char* addRequest(int payloadLength);
  int requestCount() const { return int(requests_.size()); }
  // Sub-request i, header first; null when i is out of range.
  char* request(int i);
  // The id of the first sub-request; 0 while there is none.
  uint32_t requestId() const;

  // The id counter: the first id of a run is 1; it wraps after 2^32 ids.
  static uint32_t nextRequestId();

 private:
  static std::atomic<uint32_t> request_no_;

  int level_;
  QList<QByteArray> requests_;
};

}  // namespace Orvex
