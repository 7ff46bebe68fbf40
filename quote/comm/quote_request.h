#pragma once
// One quote request: one or more sub-requests, each a 29-byte request header
// followed by its payload, and one answer slot per sub-request. All
// sub-requests carry the id that the first one drew from the process-wide
// counter; the index counts them from 0 in the order added.
//
// Ownership: its creator builds it and connects `response`; from a true
// CQuoteComm::SendRequest on the communicator owns it and deletes it later
// on the communicator's thread, after the queued `response` calls, so a
// receiver reads it in its slot (as sender()) and keeps no pointer.
//
// Threads: built on one thread; answers arrive on connection threads and
// the time-out on the send thread, so the slots are guarded. Read answers
// after `response` only.

#include <quote/comm/wire_protocol.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Orvex {

class CQuoteComm;
class IProtocolCommunication;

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

  // Answer i: the 37-byte answer header, then its uncompressed body (none
  // for an empty answer: both header lengths 0). Null when i is out of
  // range; an empty array while sub-request i is unanswered.
  char* answer(int i);
  // Bytes in slot i (header and body); -1 when i is out of range.
  int answerSize(int i);
  // Stores one answer (header and the rawLength body bytes behind it) in
  // the slot its index names; answers of another request or index are
  // ignored. Emits `response` when no slot is empty any more.
  void setAnswer(const tagAnsHeader* answer);
  bool canResponse() const { return allAnswered_; }
  // Gives every unanswered slot an empty answer (a header with the
  // sub-request's id, index and type and both lengths 0). True, and
  // `response` emitted, when it filled a slot.
  bool expire();

  // Writes every sub-request through the communicator's plug-in
  // connection, or, when there is none or it refused one, through the
  // default connection of this request's level. True when one connection
  // took all of them. Send thread only.
  bool sendIt(const CQuoteComm& comm);

  // The id counter: the first id of a run is 1; it wraps after 2^32 ids.
  static uint32_t nextRequestId();

 signals:
  void response();

 private:
  bool offerAll(IProtocolCommunication& connection);
  void resetAnswers();
  bool fillSlot(int index, QByteArray answer);  // true when now complete

  static std::atomic<uint32_t> request_no_;

  int level_;
  QList<QByteArray> requests_;
  std::mutex answerLock_;  // guards answers_
  QList<QByteArray> answers_;
  std::atomic<bool> allAnswered_{false};
};

}  // namespace Orvex
