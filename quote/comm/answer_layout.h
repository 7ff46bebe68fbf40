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

// Where an answer type whose body holds an i32 byte count keeps that count,
// and where the bytes it counts start; false for the other types.
inline bool AnswerByteCount(int type, long long& countAt, long long& from) {
  switch (type) {
    case 1731:
    case 1732:
    case 1735:
    case 10018:
    case 10029:
    case 10030:
    case 10038:
    case 20002:
    case 20003:
    case 20004:
    case 20005:
    case 20006:
    case 20100:
    case 20104:
    case 20106:
    case 20109:
    case 20111:
    case 20112:
    case 20113:
    case 20114:
      countAt = 0, from = 4;
      return true;
    case 20108:
    case 20110:
      countAt = 4, from = 8;
      return true;
    case 1818:
      countAt = 0, from = 328;
      return true;
    case 5013:
      countAt = 0, from = 92;
      return true;
    default:
      return false;
  }
}

// True when every record the answer's counts announce lies within its
// body, or when the type's layout is not known here. A negative count
// announces no record, except where it would move a later field.
ORVEX_EXPORT bool AnswerRecordsFit(const tagAnsHeader* answer);

// The records of `size` bytes that a stored answer (its header and body,
// `bytes` long) announces by the i32 count at the start of its body and
// that lie wholly inside the body: the count, limited to what the body
// holds; 0 for a negative count or a body too short for the count.
ORVEX_EXPORT int AnswerCountedRecords(const char* answer, int bytes, int size);
// Record i of those AnswerCountedRecords counts.
template <typename Record>
Record CountedRecord(const char* answer, int i) {
  Record r;
  std::memcpy(static_cast<void*>(&r), answer + kAnswerHeaderSize + 4 + static_cast<long long>(i) * sizeof r, sizeof r);
  return r;
}
// The type of a stored answer (header and body, `bytes` long); 0 when it
// is shorter than a header.
ORVEX_EXPORT int StoredAnswerType(const char* answer, int bytes);

// Number of 1904-byte snapshots an answer type carries and where the first
// starts, with the stride between them: false for types without snapshots.
struct SnapshotRun {
  long long first = 0;
  long long stride = 0;
  int count = 0;
};
ORVEX_EXPORT bool AnswerSnapshots(const tagAnsHeader* answer, SnapshotRun& run);

}  // namespace Orvex
