#pragma once
// Decoding the packets the push library delivers: one Snappy block (raw
// Snappy format) per packet, for kinds 142 and 144 to 147 behind an i16
// count. Every read is bounded by the packet and by the decompressed block;
// a packet too short for its count, a block that does not decompress, or a
// block larger than the settings' largest answer body is dropped.
//
// Kinds: 134 and 142 compact level-1 snapshots, 144 and 145 raw 1904-byte
// snapshots, 139 a time-share packet, 146 and 147 53-byte trades; any other
// kind is ignored. Logs carry sizes only.
//
// Stateless apart from a per-thread decompression buffer; any thread.

#include <quote/comm/answer_unpack.h>
#include <quote/comm/push_records.h>
#include <quote/comm/quote_records.h>
#include <quote/orvex_global.h>

#include <QVector>

#include <cstdint>

namespace Orvex {

// Where a decoded packet goes.
class ORVEX_EXPORT IPushSink {
 public:
  virtual ~IPushSink();
  virtual void pushQuotes(QVector<CurrStockDataEx>& quotes) = 0;
  // The coded minutes are the `codedLength` bytes behind `ans`.
  virtual void pushMinutes(const combzst_req* req, const combzst_ans* ans, int codedLength) = 0;
  virtual void pushTicks(const Push_TickB* ticks, int n) = 0;
};

// Decodes one packet into `sink`; false when nothing was delivered.
// `facts` gives the price decimals of the compact snapshots (may be null).
ORVEX_EXPORT bool DecodePushPacket(uint8_t kind, const char* data, int length, const IQuoteFacts* facts,
                                   IPushSink& sink);

}  // namespace Orvex
