#pragma once
// Wire messages of the market-data service into the API's records. Every
// function fills a record the caller zero-filled; keys and decimals come
// from the caller (they need the facade's tables).

#include "marketdata/client/market_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace station::message {
class PBDeepMarketData;
class MDEntryLastPrice;
class SubHq;
class TimeChart_TimeChatRow;
class KLine;
}  // namespace station::message

namespace repository::message {
class CurrStockDataEx;
class StkInfo;
class HostmoreAns;
class AuctionRow;
class PBPriceVolTable;
class PBTickData;
class PBKcbDataEx;
}  // namespace repository::message

namespace quorin {

// × 10000 to the nearest count, halves away from zero (10.29 gives 102900,
// not the 102899 of its double's product); 0, the records' "no price", for
// NaN, the infinities and counts beyond 32 bits, never a clamped price.
int32_t priceTimes10000(double value);
// × 1000 as a whole count, still a double (1.001 gives 1001, not
// 1000.9999999999999); NaN and values beyond 64 bits as multiplied.
double priceTimes1000(double value);
// The leading decimal number of a text (after blanks and a sign); 0 for none.
long long leadingNumber(const std::string& text);
// At most width - 1 bytes of `text`, so the field keeps a closing NUL.
void copyText(char* field, std::size_t width, const std::string& text);

// An answer buffer of `header` bytes and `rows` rows of `rowSize`, zeroed.
struct AnswerBuffer {
  AnswerBuffer(std::size_t header, std::size_t rowSize, std::size_t rows);
  template <class T>
  T* as() {
    return reinterpret_cast<T*>(bytes.get());
  }
  std::unique_ptr<char[]> bytes;
  std::size_t size;
};

void toDeepMarket(const station::message::PBDeepMarketData& m, int decimal, HQAPI::ST_HQStockDataField& out);
void toLastPrice(const station::message::MDEntryLastPrice& m, HQAPI::ST_HQLastPriceField& out);
void toSnapshot(const station::message::SubHq& m, HQAPI::ST_HQSnapshotField& out);
void toStockDataEx(const repository::message::CurrStockDataEx& m, uint64_t key, HQAPI::ST_HQStockDataExField& out);
void toMinute(const station::message::TimeChart_TimeChatRow& m, HQAPI::ST_HQMinuteField& out);
// `answerForm`: the row of a code-chain answer (name in GBK, trading
// sections padded with the last one); otherwise the code table's form.
void toStkInfo(const repository::message::StkInfo& m, uint64_t key, bool answerForm,
               HQAPI::StkInfoWithMultiNames& out);
void toMarketInfo(const repository::message::HostmoreAns& m, int16_t market, HQAPI::ST_HQMarketInfoField& out);
void toAuction(const repository::message::AuctionRow& m, HQAPI::ST_HQAuctionField& out);
void toPriceVol(const repository::message::PBPriceVolTable& m, HQAPI::ST_HQPriceVolField& out);
void toTick(const repository::message::PBTickData& m, HQAPI::ST_HQTickField& out);
void toKcb(const repository::message::PBKcbDataEx& m, uint64_t key, HQAPI::ST_HQKcbField& out);
// "stkcode:…\r\ndate:…\r\n…holdvol:…\r\n" for the log.
std::string klineText(const station::message::KLine& m);

}  // namespace quorin
