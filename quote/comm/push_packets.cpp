/*
 * Turns one pushed packet into records for a sink. DecodePushPacket checks the kind and the
 * length, takes the count where the kind carries one, inflates the rest into a buffer kept per
 * thread and passes the block to the helper for its layout, which calls the sink. The minutes and
 * ticks handed on point into that buffer, so a sink must copy what it wants to keep beyond the
 * call.
 */
#include "quote/comm/push_packets.h"

#include "quote/comm/comm_settings.h"

#include <QDebug>

#include <snappy.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Orvex {

IPushSink::~IPushSink() = default;

namespace {

constexpr int kSnapshot = int(sizeof(CurrStockDataEx));
constexpr int kTick = int(sizeof(Push_TickB));
constexpr int kZstHead = int(sizeof(combzst_req) + sizeof(combzst_ans));

// One Snappy block into the thread's buffer; false when it does not
// decompress or would be larger than any answer may be.
bool inflate(const char* data, int length, std::string& out) {
  size_t size = 0;
  if (length < 0 || !snappy::GetUncompressedLength(data, size_t(length), &size)) return false;
  // This is the size the block claims, so it is checked before any memory is taken for it.
  if (size > commSettings().maxAnswerBody) return false;
  out.resize(size);
  return size == 0 || snappy::RawUncompress(data, size_t(length), &out[0]);
}

std::string& buffer() {
  thread_local std::string block;
  return block;
}

// Snapshots in the compact encoding, at most `max` (-1: as many as the
// block holds), straight into the vector handed on.
bool compactSnapshots(const std::string& block, int max, const IQuoteFacts* facts, IPushSink& sink) {
  QVector<CurrStockDataEx> quotes;
  quotes.reserve(max < 0 ? 100 : std::min(max, 100));
  const char* begin = block.data();
  const char* end = begin + block.size();
  int pos = 0;
  while (pos < int(block.size()) && (max < 0 || quotes.size() < max)) {
    CurrStockDataEx quote;
    std::memset(static_cast<void*>(&quote), 0, sizeof quote);
    // The decoder moves pos forward; a record that does not decode ends the loop, and those before
    // it are still delivered.
    if (!CurrStockData_rtn(begin + pos, end, &quote, pos, true, true, facts)) break;
    quotes.append(quote);
  }
  if (pos != int(block.size())) qWarning("UDP diffcode error:difflen=%d,len=%d", pos, int(block.size()));
  sink.pushQuotes(quotes);
  return !quotes.isEmpty();
}

bool level2Snapshots(const std::string& block, int n, IPushSink& sink) {
  const long long size = static_cast<long long>(kSnapshot) * n;
  // The block must be exactly n records: two snapshots take 2 * 1904 = 3808 bytes, and one byte
  // more or less drops the packet.
  if (n < 0 || static_cast<long long>(block.size()) != size) {
    qInfo("UDP LV2 len error:len=%d,size=%lld", int(block.size()), size);
    return false;
  }
  QVector<CurrStockDataEx> quotes(n);
  if (n > 0) std::memcpy(static_cast<void*>(quotes.data()), block.data(), block.size());
  sink.pushQuotes(quotes);
  return n > 0;
}

bool timeShare(const std::string& block, IPushSink& sink) {
  if (int(block.size()) < kZstHead) {
    qInfo("UDP ZST len error:len=%d,size=%d", int(block.size()), kZstHead);
    return false;
  }
  const auto* req = reinterpret_cast<const combzst_req*>(block.data());
  const auto* ans = reinterpret_cast<const combzst_ans*>(block.data() + sizeof(combzst_req));
  // What remains behind the 40-byte request and the 4-byte count is coded minutes: a 200-byte
  // block leaves 156.
  sink.pushMinutes(req, ans, int(block.size()) - kZstHead);
  return true;
}

bool ticks(const std::string& block, int n, IPushSink& sink) {
  const long long size = static_cast<long long>(kTick) * n;
  if (n < 0 || static_cast<long long>(block.size()) != size) {
    qInfo("UDP TICK len error:len=%d,size=%lld", int(block.size()), size);
    return false;
  }
  if (n > 0) sink.pushTicks(reinterpret_cast<const Push_TickB*>(block.data()), n);
  return n > 0;
}

}  // namespace

bool DecodePushPacket(uint8_t kind, const char* data, int length, const IQuoteFacts* facts, IPushSink& sink) {
  const bool counted = kind == 142 || (kind >= 144 && kind <= 147);
  if (!counted && kind != 134 && kind != 139) return false;
  if (!data || length < (counted ? 2 : 1)) {
    qWarning("UDP packet too short:kind=%d,len=%d", int(kind), length);
    return false;
  }
  int16_t n = 0;
  // Copied, as nothing promises that the packet is aligned for a 16-bit read.
  if (counted) std::memcpy(&n, data, sizeof n);
  const int skip = counted ? 2 : 0;
  std::string& block = buffer();
  if (!inflate(data + skip, length - skip, block)) return false;
  switch (kind) {
    case 134:
      return compactSnapshots(block, -1, facts, sink);
    case 142:
      // The check on n must stay in front: a negative count would mean no limit in
      // compactSnapshots.
      return n > 0 && compactSnapshots(block, n, facts, sink);
    case 144:
    case 145:
      return level2Snapshots(block, n, sink);
    case 139:
      return timeShare(block, sink);
    default:
      return ticks(block, n, sink);
  }
}

}  // namespace Orvex
