/*
 * Turns the server's coded answers into the fixed-size records that the layout check and the
 * readers expect. process first tests the counts, then either looks up the stock the request was
 * for and calls rewriteMapped, or lets rewrite choose by type. Decoded answers are built in the
 * one member buffer out_, while types that need no change are returned as the incoming pointer. A
 * result is therefore valid only as long as the incoming answer and until the next call to
 * process; null means the answer was refused.
 */
#include "quote/comm/answer_preprocess.h"

#include "quote/comm/answer_layout.h"
#include "quote/comm/answer_unpack.h"
#include "quote/comm/quote_caches.h"

#include <zlib.h>

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace Orvex {

// A borrowed view of the answer being processed; end is one past the last body byte, and the
// decoders receive it as their limit.
struct CAnswerPreprocessor::Input {
  const tagAnsHeader* header;
  const char* body;
  const char* end;
  long long length;
};

namespace {

// Fewest bytes one coded item can take, so a count far beyond the body is
// refused before any room is made for it.
constexpr long long kMinSnapshot = 57;  // identity, tick count, 12 numbers, amount, flags
constexpr long long kMinSnapshotEx = 65;
// These sizes are lower bounds for a quick refusal. An answer that passes can still run out of
// bytes, so the decoders' results are tested as well.
constexpr long long kMinBar = 13;
constexpr long long kMinMinute = 4;
constexpr long long kMinTimedMinute = 12;
constexpr long long kMinPriceRow = 4;
constexpr long long kMinTick = 8;

// Size of a decoded snapshot, used for output offsets; the minimum sizes above apply to the coded
// input.
constexpr long long kSnapshot = sizeof(CurrStockDataEx);

template <typename T>
T at(const char* body, long long offset) {
  T v;
  // Copied because fields sit at odd offsets such as 47. Unlike BodyField there is no bounds test,
  // so callers check the length first.
  std::memcpy(&v, body + offset, sizeof v);
  return v;
}

template <typename T>
void put(char* body, long long offset, T v) {
  std::memcpy(body + offset, &v, sizeof v);
}

// n coded items of at least `minBytes` each can lie between `from` and the end.
bool room(const char* from, const char* end, long long n, long long minBytes) {
  // The order test comes first, since a start past the end would make the difference negative.
  // 1000 bars need at least 13000 bytes here.
  return from <= end && n * minBytes <= end - from;
}

// A count field (bytes or records, as the type has it) and the fixed part
// around it fit the body.
bool countHolds(long long length, long long count, long long fixed) {
  // Where the field counts records this asks for just one byte per record; the tighter tests
  // follow in the rewriting and in AnswerRecordsFit.
  return count >= 0 && count + fixed <= length;
}

// For these types the stock comes from the request id through takeStock, not from the body.
bool isMapped(int type) {
  switch (type) {
    case 1364:
    case 1366:
    case 1370:
    case 4024:
    case 4068:
    case 4069:
    case 4070:
      return true;
    default:
      return false;
  }
}

}  // namespace

CAnswerPreprocessor::CAnswerPreprocessor(const CQuoteCaches* caches, KeyTaker takeKey)
    : caches_(caches), takeKey_(std::move(takeKey)) {}

bool CAnswerPreprocessor::countsHold(const tagAnsHeader* a) const {
  const long long length = a->rawLength;
  auto i16 = [&](long long offset) -> long long { return BodyField<int16_t>(a, offset); };
  auto i32 = [&](long long offset) -> long long { return BodyField<int32_t>(a, offset); };
  switch (a->type) {
    case 22:
      return length >= 2 && i16(0) >= 0;
    case 1361:
    case 1362:
      // Unlike the other types, these are refused when the count is 0.
      return length >= 2 && i16(0) > 0;
    case 23:
    case 1106:
    case 1110:
    case 1111:
    case 2001:
    case 2005:
    case 2006:
    case 2010:
    case 2011:
    case 134:
    case 1727:
    case 1728:
      return length >= 2 && countHolds(length, i16(0), 2);
    case 1729:
    case 1733:
      return length >= 4 && countHolds(length, i16(2), 4);
    case 1730:
      return length >= 8 && countHolds(length, i32(0) + i32(4), 8);
    case 1734: {
      // BodyField gives 0 for a body too short for the count, and the length test on the next line
      // then refuses it. With n = 2 the second count is at 2 + 66 = 68.
      const long long n = i16(0);
      if (length < 2 || n < 0 || 2 + 33 * n + 2 > length) return false;
      const long long m = i16(2 + 33 * n);
      return m >= 0 && 2 + 33 * n + 2 + m <= length;
    }
    case 1805:
    case 1807:
      return length >= 40 && countHolds(length, i32(36), 40);
    default: {
      long long countAt = 0, from = 0;
      return !AnswerByteCount(a->type, countAt, from) ||
             (length >= countAt + 4 && countHolds(length, i32(countAt), from));
    }
  }
}

bool CAnswerPreprocessor::takeStock(const tagAnsHeader* a, tagCodeWithNkey& stock) {
  long long key = 0;
  // Without a taker, or with a request id it has no key for, the answer can't be tied to a stock
  // and process drops it.
  if (!takeKey_ || !takeKey_(a->requestId, key)) return false;
  return caches_ && caches_->GetStock(key, stock);
}

char* CAnswerPreprocessor::start(const Input& in, long long bodyLength, bool zeroed) {
  const tagAnsHeader header = *in.header;
  // Sizes out_ for header and body, then copies the old header around the fields from bodyLength
  // up to unused2. Those are left to ResizeBuff, because the new body has a length of its own.
  ResizeBuff(out_, int(bodyLength));
  char* out = out_.data();
  std::memcpy(out, &header, offsetof(tagAnsHeader, bodyLength));
  std::memcpy(out + offsetof(tagAnsHeader, unused2),
              reinterpret_cast<const char*>(&header) + offsetof(tagAnsHeader, unused2),
              kAnswerHeaderSize - offsetof(tagAnsHeader, unused2));
  // Fields a decoder doesn't write must read as 0 and not as remains of the previous answer.
  if (zeroed) std::memset(out + kAnswerHeaderSize, 0, size_t(bodyLength));
  // Points at the body, so callers use body offsets for both input and output.
  return out + kAnswerHeaderSize;
}

const tagAnsHeader* CAnswerPreprocessor::process(const tagAnsHeader* answer) {
  // Must come before any type's code, which relies on the counts being plausible.
  if (!countsHold(answer)) return nullptr;
  const char* body = AnswerBody(answer);
  const Input in{answer, body, body + answer->rawLength, answer->rawLength};
  if (isMapped(answer->type)) {
    tagCodeWithNkey stock{};
    if (!takeStock(answer, stock)) return nullptr;
    return rewriteMapped(in, stock);
  }
  return rewrite(in);
}

const tagAnsHeader* CAnswerPreprocessor::rewrite(const Input& in) {
  switch (in.header->type) {
    case 1205:
      return ranking(in);
    case 1360:
      return blockText(in);
    case 1365:
      return priceTable(in);
    case 1367:
      return barsEcho(in);
    case 1369:
      return minuteDays(in);
    case 1724:
    case 1725:
      return snapshots(in, 0);
    case 1726:
      // The raw bytes behind each snapshot fill the rest of a CurrStockAndCalcData, which gives
      // the stride AnswerSnapshots reports for this type.
      return snapshots(in, sizeof(CurrStockAndCalcData) - kSnapshot);
    case 2008:
    case 2012:
      return withExtra(in);
    case 2015:
      return rawWithExtra(in);
    default:
      return in.header;
  }
}

const tagAnsHeader* CAnswerPreprocessor::rewriteMapped(const Input& in, const tagCodeWithNkey& stock) {
  // caches_ needs no null test here: takeStock has succeeded, and it does so only with caches.
  const char decimals = char(caches_->GetPrecise(stock));
  const int type = in.header->type;
  if (type == 1364) {
    CDPInfo cdp{};
    // Decoded into a local first, so out_ is touched only on success.
    if (!CdpStruc_rtn(in.body, in.end, decimals, cdp)) return nullptr;
    std::memcpy(start(in, sizeof cdp), &cdp, sizeof cdp);
    return reinterpret_cast<const tagAnsHeader*>(out_.constData());
  }
  if (in.length < 2) return nullptr;
  const short n = at<int16_t>(in.body, 0);
  // An answer without items is passed on as it came, except 4068, which is refused.
  if (n <= 0) return type == 4068 ? nullptr : in.header;
  // The fixed part in front of the items, count included, is 6 bytes for these three types and 2
  // for the others.
  const long long head = (type == 4024 || type == 4068 || type == 4070) ? 6 : 2;
  if (in.length < head) return nullptr;
  const char* from = in.body + head;
  int pos = 0;
  bool ok = false;
  switch (type) {
    case 1366:
    case 1370: {
      // Type 1370 holds three runs of n bars: with n = 100, 300 bars are decoded, which need at
      // least 3900 coded bytes.
      const int runs = type == 1370 ? 3 : 1;
      if (!room(from, in.end, n * runs, kMinBar)) return nullptr;
      char* out = start(in, head + runs * n * long(sizeof(AnalyData)));
      ok = true;
      for (int r = 0; r < runs && ok; ++r)
        ok = AnalyData_rtn4(stock.setcode, stock.code, from + pos, in.end,
                            reinterpret_cast<AnalyData*>(out + head) + r * n, n, pos);
      break;
    }
    case 4024: {
      if (!room(from, in.end, n, kMinPriceRow)) return nullptr;
      char* out = start(in, head + n * long(sizeof(PriceVolTable)));
      ok = PriceVolTable_rtn(from, in.end, reinterpret_cast<PriceVolTable*>(out + head), decimals, n, pos);
      break;
    }
    case 4068: {
      if (!room(from, in.end, n, kMinMinute)) return nullptr;
      char* out = start(in, head + n * long(sizeof(MinuteData)));
      auto* minutes = reinterpret_cast<MinuteData*>(out + head);
      ok = MinuteData_rtn(from, in.end, minutes, decimals, stock.code, stock.setcode, n, pos);
      for (short i = 0; ok && i < n; ++i)
        minutes[i].minute = int16_t(caches_->GetMinuteByMarket(stock, PERIOD_TIMESHARE, i));
      break;
    }
    case 4069:
    case 4070: {
      if (!room(from, in.end, n, kMinTick)) return nullptr;
      char* out = start(in, head + n * long(sizeof(TickData_new)));
      ok = TickData_rtn(from, in.end, reinterpret_cast<TickData_new*>(out + head), decimals, n, pos, stock.setcode > 2);
      break;
    }
    default:
      return in.header;
  }
  if (!ok) return nullptr;
  // The head can be copied unchanged because the number of records stays the same; only their size
  // differs.
  std::memcpy(out_.data() + kAnswerHeaderSize, in.body, size_t(head));
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// Nine runs of n 15-byte items become nine groups of at most 20 items; a
// larger n keeps each run's first 20.
const tagAnsHeader* CAnswerPreprocessor::ranking(const Input& in) {
  constexpr int kGroups = 9, kItem = 15, kRoom = 20, kGroup = 4 + kRoom * kItem;
  if (in.length < 1) return nullptr;
  const long long n = at<int8_t>(in.body, 0);
  // The input is one count byte followed by the runs, so n = 25 needs 1 + 9 * 15 * 25 = 3376
  // bytes.
  if (n < 0 || 1 + kGroups * kItem * n > in.length) return nullptr;
  const int kept = int(std::min<long long>(n, kRoom));
  if (kept < n) qDebug("quote answer 1205: %lld ranking items per group cut to %d", n, kRoom);
  char* out = start(in, kGroups * kGroup);
  for (int g = 0; g < kGroups; ++g) {
    put<int32_t>(out, g * kGroup, kept);
    // The source steps by the full n and the target by the fixed group. With n = 25, group 2 is
    // read from 1 + 2 * 375 = 751 and written at 608.
    std::memcpy(out + g * kGroup + 4, in.body + 1 + g * kItem * n, size_t(kept * kItem));
  }
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// The block definitions: a zlib stream of text, inflated and NUL-terminated.
const tagAnsHeader* CAnswerPreprocessor::blockText(const Input& in) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return nullptr;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.body));
  z.avail_in = uInt(in.length);
  // The first guess is four times the input but at least 65536, up to the cap: 10000 bytes start
  // with 65536, 100000 with 400000. One byte more is reserved for the closing NUL.
  long long room = std::min<long long>(kMaxBlockText, std::max<long long>(in.length * 4, 1 << 16));
  char* out = start(in, room + 1);
  long long produced = 0;
  int rc = Z_OK;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(out + produced);
    z.avail_out = uInt(room - produced);
    rc = inflate(&z, Z_NO_FLUSH);
    produced = room - z.avail_out;
    // Ends on the end of the stream or an error, when output room is left over because the input
    // ran out, or when the cap is reached. Otherwise the output was full and the loop goes on with
    // twice the room.
    if (rc != Z_OK || z.avail_out != 0 || room >= kMaxBlockText) break;
    room = std::min<long long>(room * 2, kMaxBlockText);
    // Resizing may move the buffer, so out is taken anew; inflate continues at out + produced.
    out = reinterpret_cast<char*>(ResizeBuff(out_, int(room + 1))) + kAnswerHeaderSize;
  }
  inflateEnd(&z);
  // A truncated stream, or a text longer than the cap, doesn't reach its end and is refused
  // instead of being handed on in part.
  if (rc != Z_STREAM_END) return nullptr;
  out[produced] = 0;
  // Cuts the answer down to the text and its NUL.
  ResizeBuff(out_, int(produced + 1));
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

const tagAnsHeader* CAnswerPreprocessor::priceTable(const Input& in) {
  if (in.length < 2) return nullptr;
  const short n = at<int16_t>(in.body, 0);
  if (n <= 0) return in.header;
  // The body must have room for one coded snapshot and then n price rows, each at its smallest.
  if (!room(in.body + 2, in.end, 1, kMinSnapshot) || !room(in.body + 2 + kMinSnapshot, in.end, n, kMinPriceRow))
    return nullptr;
  char* out = start(in, 2 + kSnapshot + n * long(sizeof(PriceVolTable)));
  put<int16_t>(out, 0, n);
  auto* quote = reinterpret_cast<CurrStockDataEx*>(out + 2);
  int pos = 0;
  if (!CurrStockData_rtn(in.body + 2, in.end, quote, pos, true, true, caches_)) return nullptr;
  // The body names its stock only through the snapshot, so that must be decoded before the rows,
  // whose decimals depend on it.
  tagCodeWithNkey owner{};
  owner.nkey = quote->nkey;
  const char decimals = char(caches_ ? caches_->GetPrecise(owner) : 2);
  int rows = 0;
  // pos is how many bytes the snapshot took, counted from offset 2, and so tells where the rows
  // begin.
  if (!PriceVolTable_rtn(in.body + 2 + pos, in.end, reinterpret_cast<PriceVolTable*>(out + 2 + kSnapshot), decimals, n,
                         rows))
    return nullptr;
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// Bars behind an echo of the request: market at 0, code at 2, count at 47.
const tagAnsHeader* CAnswerPreprocessor::barsEcho(const Input& in) {
  constexpr long long kHead = 49;
  if (in.length < kHead) return nullptr;
  const short n = at<int16_t>(in.body, 47);
  if (n <= 0) return in.header;
  if (!room(in.body + kHead, in.end, n, kMinBar)) return nullptr;
  const short market = at<int16_t>(in.body, 0);
  char code[33] = {};
  // Copying 32 bytes into a zeroed array of 33 keeps the code NUL-terminated even when it fills
  // the field.
  std::memcpy(code, in.body + 2, 32);
  char* out = start(in, kHead + n * long(sizeof(AnalyData)));
  int pos = 0;
  if (!AnalyData_rtn4(market, code, in.body + kHead, in.end, reinterpret_cast<AnalyData*>(out + kHead), n, pos))
    return nullptr;
  // The echo is kept with its count, so the bars follow at 49 as AnswerRecordsFit expects.
  std::memcpy(out, in.body, kHead);
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// Minutes of one or more days behind the stock's snapshot, decoded a day
// at a time.
const tagAnsHeader* CAnswerPreprocessor::minuteDays(const Input& in) {
  constexpr long long kHead = 10 + kSnapshot;
  if (in.length < kHead || !caches_) return nullptr;
  const short n = at<int16_t>(in.body, 0);
  if (n <= 0) return nullptr;
  tagCodeWithNkey stock{};
  // The stock's key is read from offset 10, the first bytes of the snapshot, which arrives here
  // already as a plain record.
  caches_->GetStock(at<int64_t>(in.body, 10), stock);  // unknown: the invalid stock, no minutes a day
  const int perDay = caches_->GetMinuteCountByMarket(stock, PERIOD_TIMESHARE);
  // Besides refusing an unknown stock, a positive perDay guarantees that the loop below advances.
  if (perDay <= 0 || !room(in.body + kHead, in.end, n, kMinTimedMinute)) return nullptr;
  const char decimals = char(caches_->GetPrecise(stock));
  char* out = start(in, kHead + n * long(sizeof(MinuteData)));
  auto* minutes = reinterpret_cast<MinuteData*>(out + kHead);
  int pos = 0;
  for (int done = 0; done < n;) {
    // The last day may be incomplete: 500 minutes at 240 a day are decoded as 240, 240 and 20.
    const short day = short(std::min(perDay, n - done));
    if (!MinuteDataWithWexaTime_rtn(in.body + kHead + pos, in.end, minutes + done, decimals, stock.code, stock.setcode,
                                    day, pos))
      return nullptr;
    done += day;
  }
  std::memcpy(out, in.body, kHead);
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// n extended snapshots from 4, each followed by `extra` raw bytes.
const tagAnsHeader* CAnswerPreprocessor::snapshots(const Input& in, int extra) {
  if (in.length < 4) return nullptr;
  const short n = at<int16_t>(in.body, 2);
  if (n <= 0) return in.header;
  if (!room(in.body + 4, in.end, n, kMinSnapshotEx + extra)) return nullptr;
  const long long stride = kSnapshot + extra;
  char* out = start(in, 4 + n * stride, false);  // each record is zeroed right before it is decoded
  int pos = 4;
  for (short i = 0; i < n; ++i) {
    char* record = out + 4 + i * stride;
    // The extra bytes need no clearing, since they are copied over in full.
    std::memset(record, 0, kSnapshot);
    if (!CurrStockDataEx_rtn(in.body + pos, in.end, reinterpret_cast<CurrStockDataEx*>(record), pos, true, caches_))
      return nullptr;
    // Coded snapshots vary in length, so the extra bytes can be checked only once pos has moved
    // past this one.
    if (in.length - pos < extra) return nullptr;
    std::memcpy(record + kSnapshot, in.body + pos, size_t(extra));
    pos += extra;
  }
  // The first 4 bytes carry the count at 2, which still holds for the decoded records.
  std::memcpy(out, in.body, 4);
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// n coded snapshots, then an extra part cut into n slices: each snapshot is
// followed by its slice; what the slices leave over stays at the end.
const tagAnsHeader* CAnswerPreprocessor::withExtra(const Input& in) {
  if (in.length < 8) return nullptr;
  const short n = at<int16_t>(in.body, 2);
  const long long total = at<int32_t>(in.body, 4);
  // The total includes the 8 leading bytes, so a smaller value can't be right.
  if (n < 0 || total < 8 || total > in.length) return nullptr;
  if (n == 0) return noRecords(in, total);
  // Decoding stops at the announced total, and bytes behind it are not carried over.
  const char* end = in.body + total;
  if (!room(in.body + 8, end, n, kMinSnapshotEx)) return nullptr;
  // The slice length depends on where the last coded snapshot ends, so the snapshots wait here
  // until their final places are known.
  QByteArray coded(int(n * kSnapshot), '\0');  // the snapshots, before the slices are known
  int pos = 8;
  for (short i = 0; i < n; ++i)
    if (!CurrStockDataEx_rtn(in.body + pos, end, reinterpret_cast<CurrStockDataEx*>(coded.data() + i * kSnapshot), pos,
                             true, caches_))
      return nullptr;
  const long long extra = total - pos;  // never negative: the snapshots end within the total
  // With 3 snapshots and 100 extra bytes, each slice has 33 bytes and 1 is left for the end.
  const long long slice = extra / n;
  char* out = start(in, 8 + n * kSnapshot + extra);
  std::memcpy(out, in.body, 4);
  // The field that held the total now holds the slice length, which AnswerSnapshots adds to the
  // snapshot size as its stride.
  put<int32_t>(out, 4, int32_t(slice));
  char* w = out + 8;
  for (short i = 0; i < n; ++i) {
    std::memcpy(w, coded.constData() + i * kSnapshot, kSnapshot);
    std::memcpy(w + kSnapshot, in.body + pos + i * slice, size_t(slice));
    w += kSnapshot + slice;
  }
  std::memcpy(w, in.body + pos + n * slice, size_t(extra - n * slice));
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// A domain with no stocks (an empty block, a market closed to the list) is
// answered with no records: handed on as it came, with no slices.
const tagAnsHeader* CAnswerPreprocessor::noRecords(const Input& in, long long bodyLength) {
  char* out = start(in, bodyLength);
  std::memcpy(out, in.body, size_t(bodyLength));
  // Clears the old total, which readers of the rewritten layout would take for a slice length.
  // Both callers have made sure of at least 8 bytes.
  put<int32_t>(out, 4, 0);
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

// As withExtra, with the snapshots already as records; the lengths stay.
const tagAnsHeader* CAnswerPreprocessor::rawWithExtra(const Input& in) {
  if (in.length < 8) return nullptr;
  const short n = at<int16_t>(in.body, 2);
  const long long total = at<int32_t>(in.body, 4);
  if (n < 0 || total < 8 || total > in.length) return nullptr;
  if (n == 0) return noRecords(in, in.length);
  const long long extra = total - 8 - n * kSnapshot;
  // A negative value means the announced snapshots alone are longer than the total.
  if (extra < 0) return nullptr;
  const long long slice = extra / n;
  // The bytes are only rearranged, so the body keeps its size, including what lies behind the
  // total.
  char* out = start(in, in.length);
  std::memcpy(out, in.body, 4);
  put<int32_t>(out, 4, int32_t(slice));
  const char* records = in.body + 8;
  const char* parts = records + n * kSnapshot;
  char* w = out + 8;
  for (short i = 0; i < n; ++i) {
    std::memcpy(w, records + i * kSnapshot, kSnapshot);
    std::memcpy(w + kSnapshot, parts + i * slice, size_t(slice));
    w += kSnapshot + slice;
  }
  // Copies the rest of the slices and the bytes after the total. With 2 snapshots, a total of 3917
  // and a body of 3920, slices are 50 bytes and the tail is 3920 - 8 - 2 * 1954 = 4.
  std::memcpy(w, parts + n * slice, size_t(in.length - 8 - n * (kSnapshot + slice)));
  return reinterpret_cast<const tagAnsHeader*>(out_.constData());
}

}  // namespace Orvex
