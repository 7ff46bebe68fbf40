#pragma once
// The record layout of every answer type the system reads, as handed to the
// dispatch (after the built-in connection's rewriting; types it passes
// unchanged keep the server's layout), and the check that the records an
// answer's counts announce lie inside its body. The dispatch runs the
// check on every answer, whatever connection delivered it.
// Stateless, any thread.

#include <quote/comm/wire_protocol.h>
#include <quote/orvex_global.h>

#include <cstdint>
#include <cstring>

namespace Orvex {

// The body of an answer: rawLength bytes behind its 37-byte header.
inline const char* AnswerBody(const tagAnsHeader* answer) {
  return reinterpret_cast<const char*>(answer) + kAnswerHeaderSize;
}

// A little-endian field of the body at `offset`; 0 when it lies past the
// body's end.
template <typename T>
T BodyField(const tagAnsHeader* answer, long long offset) {
  T v{};
  if (offset < 0 || offset + static_cast<long long>(sizeof v) > static_cast<long long>(answer->rawLength)) return v;
  std::memcpy(&v, AnswerBody(answer) + offset, sizeof v);
  return v;
}

// True when every record the answer's counts announce lies within its
// body, or when the type's layout is not known here. A negative count
// announces no record, except where it would move a later field.
ORVEX_EXPORT bool AnswerRecordsFit(const tagAnsHeader* answer);

// Number of 1904-byte snapshots an answer type carries and where the first
// starts, with the stride between them: false for types without snapshots.
struct SnapshotRun {
  long long first = 0;
  long long stride = 0;
  int count = 0;
};
ORVEX_EXPORT bool AnswerSnapshots(const tagAnsHeader* answer, SnapshotRun& run);

}  // namespace Orvex
