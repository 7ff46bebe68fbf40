#pragma once
// The built-in connection's step between reading an answer and handing it
// to the communicator: count checks, the stock of the answer types whose
// bodies do not name it (filed by request id when the request was sent),
// and the rewriting of compactly coded bodies into fixed records, so the
// dispatch and the panels only ever see fixed layouts. An answer that fails
// a check, names a request whose stock is unknown, or whose coded records
// run past its body is dropped: it never reaches its request.
//
// One per connection, used by its receive thread only. The monitor answer
// and the unsubscription reply are the connection's own business.

#include <quote/comm/wire_protocol.h>
#include <quote/orvex_global.h>

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace Orvex {

class CQuoteCaches;
struct tagCodeWithNkey;

class ORVEX_EXPORT CAnswerPreprocessor {
 public:
  // Takes the stock key filed under a request id, forgetting it; false
  // when none is filed.
  using KeyTaker = std::function<bool(uint32_t requestId, long long& key)>;

  // `caches` (not owned; may be null: every stock is then unknown) must
  // outlive the preprocessor.
  CAnswerPreprocessor(const CQuoteCaches* caches, KeyTaker takeKey);

  // One answer: its 37-byte header and the rawLength body bytes behind it.
  // Returns the answer to hand on (the given one, or a rewritten copy valid
  // until the next call), or null to drop it.
  const tagAnsHeader* process(const tagAnsHeader* answer);

  // Largest inflated block-definition text.
  static constexpr int kMaxBlockText = 8 << 20;

 private:
  struct Input;
  bool countsHold(const tagAnsHeader* answer) const;
  bool takeStock(const tagAnsHeader* answer, tagCodeWithNkey& stock);
  // The rewritten answer's header, and room for its body (zeroed unless
  // the caller fills every byte).
  char* start(const Input& in, long long bodyLength, bool zeroed = true);
  const tagAnsHeader* rewrite(const Input& in);
  const tagAnsHeader* rewriteMapped(const Input& in, const tagCodeWithNkey& stock);
  const tagAnsHeader* ranking(const Input& in);
  const tagAnsHeader* blockText(const Input& in);
  const tagAnsHeader* priceTable(const Input& in);
  const tagAnsHeader* barsEcho(const Input& in);
  const tagAnsHeader* minuteDays(const Input& in);
  const tagAnsHeader* snapshots(const Input& in, int extra);
  const tagAnsHeader* withExtra(const Input& in);
  const tagAnsHeader* rawWithExtra(const Input& in);
  const tagAnsHeader* noRecords(const Input& in, long long bodyLength);

  const CQuoteCaches* caches_;
  KeyTaker takeKey_;
  QByteArray out_;  // the rewritten answer; grows, never shrinks
};

}  // namespace Orvex
