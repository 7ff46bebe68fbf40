/*
 * Knows, for each answer type it lists, where the counts sit and how large the counted records
 * are, and uses that to test whether the records stay inside the body. AnswerRecordsFit picks the
 * rule by type and builds it from the small helpers, which all end in the one bounds test in fits.
 * AnswerSnapshots describes the same layouts as a start, stride and count for readers that walk
 * the snapshots. The two switches and the layouts written by CAnswerPreprocessor must change
 * together.
 */
#include "quote/comm/answer_layout.h"

#include "quote/comm/quote_records.h"

#include <algorithm>

namespace Orvex {

namespace {

constexpr long long kSnapshot = sizeof(CurrStockDataEx);
constexpr long long kSnapshotAndCalc = sizeof(CurrStockAndCalcData);
constexpr long long kPoolHead = 100;  // a strategy sub-pool head: id, name, count

// A count read as announcing records: negative counts announce none.
long long records(long long count) { return std::max<long long>(count, 0); }

// `count` records of `size` bytes at `offset` fit the body.
bool fits(const tagAnsHeader* a, long long offset, long long count, long long size) {
  // Computed in 64 bits, so a large i32 count can't wrap. With a body of 100 bytes, 3 records of
  // 32 from offset 2 end at 98 and fit; 4 end at 130 and don't. With no records the offset itself
  // must still lie within the body.
  return offset >= 0 && offset + records(count) * size <= static_cast<long long>(a->rawLength);
}

template <typename T>
long long field(const tagAnsHeader* a, long long offset) {
  // Widened to 64 bits so that offsets computed from a count don't overflow.
  return BodyField<T>(a, offset);
}

// i16 count at `at`, records of `size` from `from`.
bool i16Records(const tagAnsHeader* a, long long at, long long from, long long size) {
  // The count's own bytes are tested first, because BodyField reads 0 past the end and a cut-off
  // answer would look like an empty one.
  return fits(a, at, 1, 2) && fits(a, from, field<int16_t>(a, at), size);
}

// i32 byte count at `at`, that many bytes from `from`.
bool i32Bytes(const tagAnsHeader* a, long long at, long long from) {
  return fits(a, at, 1, 4) && fits(a, from, field<int32_t>(a, at), 1);
}

// i32 count at `at`, records of `size` from `from`.
bool i32Records(const tagAnsHeader* a, long long at, long long from, long long size) {
  return fits(a, at, 1, 4) && fits(a, from, field<int32_t>(a, at), size);
}

// Capital-change blocks: market, code, i16 count, count records each.
bool capitalBlocks(const tagAnsHeader* a) {
  if (!fits(a, 0, 1, 2)) return false;
  const long long n = field<int16_t>(a, 0);
  long long at = 2;
  for (long long i = 0; i < n; ++i) {
    // The count is at byte 33 of a block's 35-byte head, so the head must fit before it is read.
    if (!fits(a, at, 1, 35)) return false;
    const long long c = records(field<int16_t>(a, at + 33));
    at += 35 + c * long(sizeof(CWDATA));
    // Testing after each block keeps the offset within the body before the next head is looked at.
    if (at > static_cast<long long>(a->rawLength)) return false;
  }
  return true;
}

// Nine groups of an i32 count and room for 20 items of 15 bytes.
bool rankingGroups(const tagAnsHeader* a) {
  // A group takes 4 + 20 * 15 = 304 bytes whatever its count, so the body needs at least 2736.
  if (a->rawLength < 9 * 304) return false;
  for (int g = 0; g < 9; ++g) {
    const long long n = field<int32_t>(a, g * 304);
    // More than 20 items would run into the next group's count.
    if (n < 0 || n > 20) return false;
  }
  return true;
}

bool interleaved(const tagAnsHeader* a) {
  if (!fits(a, 0, 1, 8)) return false;
  const long long h = field<int32_t>(a, 4);
  // The field at 4 is the length of the slice behind each snapshot; a negative one would shrink
  // the stride. With 3 snapshots of 1904 bytes and slices of 96, the body needs 8 + 3 * 2000 =
  // 6008 bytes.
  return h >= 0 && fits(a, 8, field<int16_t>(a, 2), kSnapshot + h);
}

// 20201: i32 d, d i32 values, i32 k, k relative-strength records. No
// values announce nothing; a negative d would move the record count.
bool relativeStrength(const tagAnsHeader* a) {
  constexpr long long kRecord = 168;
  if (!fits(a, 0, 1, 4)) return false;
  const long long d = field<int32_t>(a, 0);
  if (d <= 0) return d == 0;
  const long long countAt = 4 + 4 * d;
  // With d = 5 the second count is at 24 and its records start at 28.
  return fits(a, countAt, 1, 4) && fits(a, countAt + 4, field<int32_t>(a, countAt), kRecord);
}

bool quotesWithCodes(const tagAnsHeader* a) {
  if (!fits(a, 0, 1, 2)) return false;
  const long long c = field<int16_t>(a, 0);
  // The number of 33-byte codes decides where the snapshot count lies: for 2 codes it is at 68 and
  // the snapshots start at 70. A negative number would move both, so it is refused.
  if (c < 0) return false;
  return i16Records(a, 2 + 33 * c, 4 + 33 * c, kSnapshot);
}

}  // namespace

bool AnswerRecordsFit(const tagAnsHeader* a) {
  switch (a->type) {
    case 22:
      return capitalBlocks(a);
    case 23:
      return i16Records(a, 0, 2, sizeof(BaseInfo));
    case 134:
    case 1727:
    case 1728:
      return i16Records(a, 0, 2, kSnapshot);
    case 1106:
    case 1110:
      return i16Records(a, 0, 2, sizeof(StkInfo));
    case 1111:
      return i16Records(a, 0, 2, sizeof(StkInfoEx));
    case 1205:
      return rankingGroups(a);
    case 1361:
    case 1362:
      return fits(a, 0, 1, 2);
    case 1364:
      return fits(a, 0, 1, sizeof(CDPInfo));
    case 1365:
      // Without rows the preprocessor passes the answer on unchanged, so just the count is
      // required. Otherwise the rows start behind the count and one snapshot, at 2 + 1904 = 1906.
      return field<int16_t>(a, 0) <= 0 ? fits(a, 0, 1, 2)
                                       : fits(a, 2, 1, kSnapshot) && i16Records(a, 0, 1906, sizeof(PriceVolTable));
    case 1366:
      return i16Records(a, 0, 2, sizeof(AnalyData));
    case 1367:
      // The count closes a 49-byte echo of the request.
      return i16Records(a, 47, 49, sizeof(AnalyData));
    case 1369:
      // The minutes follow 10 leading bytes and one snapshot: 10 + 1904 = 1914.
      return fits(a, 10, 1, kSnapshot) && i16Records(a, 0, 1914, sizeof(MinuteData));
    case 1370:
      // The count is per run, and three runs of that many bars follow.
      return i16Records(a, 0, 2, 3 * long(sizeof(AnalyData)));
    case 1724:
    case 1725:
      return i16Records(a, 2, 4, kSnapshot);
    case 1726:
    case 1729:
      return i16Records(a, 2, 4, kSnapshotAndCalc);
    case 1730:
      // Two byte counts share one area. They are clamped separately so that a negative one can't
      // offset the other.
      return fits(a, 0, 1, 8) && fits(a, 8, records(field<int32_t>(a, 0)) + records(field<int32_t>(a, 4)), 1);
    case 1733:
      return i16Records(a, 2, 4, 1);
    case 1734:
      return quotesWithCodes(a);
    case 1805:
    case 1807:
      return fits(a, 0, 1, 40) && fits(a, 40, field<int32_t>(a, 36), sizeof(tagMONEY_FLOW_VOL));
    case 2001:
      return i16Records(a, 0, 2, sizeof(FundHisDat));
    case 10032:
      return i32Records(a, 0, 4, sizeof(KCBDataEx));
    case 20105:
      return i32Records(a, 0, 4, sizeof(StrategyOnekey_Profit));
    case 20101:
      return i32Records(a, 0, 4, sizeof(StrategyBS_Profit));
    case 20107:
      // The sub-pool heads; their stock lists are bounded by the reader.
      return i32Records(a, 0, 4, kPoolHead);
    case 2005:
    case 2006:
    case 2010:
    case 2011:
      return i16Records(a, 0, 2, 1);
    case 2008:
    case 2012:
    case 2015:
      return interleaved(a);
    case 4024:
      return fits(a, 0, 1, 6) && i16Records(a, 0, 6, sizeof(PriceVolTable));
    case 4068:
      return fits(a, 0, 1, 6) && i16Records(a, 0, 6, sizeof(MinuteData));
    case 4069:
      return i16Records(a, 0, 2, sizeof(TickData_new));
    case 20201:
      return relativeStrength(a);
    case 20202:
      return fits(a, 0, 1, 4) && fits(a, 4, field<int32_t>(a, 0), 72);
    case 4070:
      return fits(a, 0, 1, 6) && i16Records(a, 0, 6, sizeof(TickData_new));
    default: {
      long long countAt = 0, from = 0;
      // A type that is not in AnswerByteCount either passes unchecked.
      return !AnswerByteCount(a->type, countAt, from) || i32Bytes(a, countAt, from);
    }
  }
}

int AnswerCountedRecords(const char* answer, int bytes, int size) {
  if (!answer || size < 1 || bytes < kAnswerHeaderSize + 4) return 0;
  tagAnsHeader header;
  std::memcpy(&header, answer, sizeof header);
  // The smaller of the announced and the stored length counts, so a truncated copy is not read
  // past its end.
  const long long body = std::min<long long>(header.rawLength, bytes - kAnswerHeaderSize);
  if (body < 4) return 0;
  int32_t count = 0;
  std::memcpy(&count, answer + kAnswerHeaderSize, sizeof count);
  // A body of 100 bytes with records of 32 holds (100 - 4) / 32 = 3, so a count of 5 gives 3.
  return int(std::min<long long>(records(count), (body - 4) / size));
}

int StoredAnswerType(const char* answer, int bytes) {
  if (!answer || bytes < kAnswerHeaderSize) return 0;
  tagAnsHeader header;
  // Copied out because a stored buffer need not be aligned for the header type.
  std::memcpy(&header, answer, sizeof header);
  return header.type;
}

// Reports the layout without checking that the run ends inside the body; AnswerRecordsFit tests
// that for the same types. On false, run is left as it was.
bool AnswerSnapshots(const tagAnsHeader* a, SnapshotRun& run) {
  switch (a->type) {
    case 134:
    case 1727:
    case 1728:
      run = {2, kSnapshot, int(field<int16_t>(a, 0))};
      break;
    case 1724:
    case 1725:
      run = {4, kSnapshot, int(field<int16_t>(a, 2))};
      break;
    case 1734: {
      const long long c = std::max<long long>(field<int16_t>(a, 0), 0);
      run = {4 + 33 * c, kSnapshot, int(field<int16_t>(a, 2 + 33 * c))};
      break;
    }
    case 1726:
    case 1729:
      run = {4, kSnapshotAndCalc, int(field<int16_t>(a, 2))};
      break;
    case 2008:
    case 2012:
    case 2015:
      // The stride includes the slice behind each snapshot, so adding it steps from one snapshot
      // to the next.
      run = {8, kSnapshot + std::max<long long>(field<int32_t>(a, 4), 0), int(field<int16_t>(a, 2))};
      break;
    default:
      return false;
  }
  run.count = std::max(run.count, 0);
  return true;
}

}  // namespace Orvex
