#include "quote/comm/answer_unpack.h"

#include "quote/comm/compact_reader.h"
#include "quote/comm/wire_protocol.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"

#include <cmath>
#include <cstring>

namespace Orvex {

using detail::CompactReader;
using detail::roundToInt32;
using detail::truncated;

IQuoteFacts::~IQuoteFacts() = default;

namespace {

// The price decimals of the stock whose key the caller has already made.
short preciseOf(const IQuoteFacts* facts, short setcode, const char* code, long long nkey) {
  if (!facts) return 2;
  tagCodeWithNkey stock{};
  stock.setcode = int8_t(setcode);
  std::memcpy(stock.code, code, strnlen(code, sizeof stock.code));
  stock.nkey = nkey;
  return facts->GetPrecise(stock);
}

// The server clock as a QuoteTime. A snapshot answer carries many records
// stamped with the same second, so the last conversion is kept per thread.
int64_t serverQuoteTime(const IQuoteFacts* facts) {
  const time_t now = time_t(facts ? facts->GetServerTime() : 0);
  thread_local time_t last = -1;
  thread_local int64_t lastValue = 0;
  if (now != last) {
    lastValue = Time_t2QuoteTime(now);
    last = now;
  }
  return lastValue;
}

// Commits what a reader consumed to the caller's counter.
bool finish(const CompactReader& r, const char* start, int& pos) {
  if (!r.ok()) return false;
  pos += int(r.consumedSince(start));
  return true;
}

struct SnapshotKind {
  bool futures;      // futures-type market
  bool serverIndex;  // an index whose values the server computes
  bool extraIndex;
};

void readSnapshotBody(CompactReader& r, CurrStockDataEx& q, double s, const SnapshotKind& kind, bool extended) {
  q.tickCount = r.raw<uint16_t>();
  q.nowPrice = r.number() / s;
  const double now = q.nowPrice;
  q.preClosePrice = r.number() / s + now;
  q.openPrice = r.number() / s + now;
  q.highPrice = r.number() / s + now;
  q.lowPrice = r.number() / s + now;
  q.limitUpPrice = r.number() / s + now;
  if (kind.serverIndex)
    q.lead = r.number() / 100;
  else
    q.limitDownPrice = r.number() / s + now;
  q.volume = r.number();
  q.nowVol = r.number();
  q.amount = r.raw<double>();
  q.inSide = r.number();
  q.outSide = r.number();
  q.priceDiff = r.number() / s;

  if (kind.futures) {
    q.openInterest = r.number();
    q.buyPriceArray[0] = r.number() / s + now;
    q.sellPriceArray[0] = r.number() / s + now;
    q.preOpenInterest = r.number();
    q.preYield = r.number() / s + q.preClosePrice;
    for (int i = 0; i < 3; ++i) {
      q.buyVolumeArray[i] = r.number();
      q.sellVolumeArray[i] = r.number();
    }
    q.buyPriceCount = q.sellPriceCount = 3;
    if (extended) {
      // The extension's four volumes go to the level-4 and level-5 slots.
      q.extPrice1 = r.number() / s + now;
      q.extPrice2 = r.number() / s + now;
      q.buyVolumeArray[3] = r.number();
      q.sellVolumeArray[3] = r.number();
      q.extPrice3 = r.number() / s + now;
      q.settle = r.number() / s + now;
      q.buyVolumeArray[4] = r.number();
      q.sellVolumeArray[4] = r.number();
      q.buyPriceCount = q.sellPriceCount = 5;
    }
  } else {
    q.yieldIndex = kind.serverIndex ? r.number() / s + now : r.number() / 100;
    const bool plain = !kind.serverIndex || kind.extraIndex;
    for (int i = 0; i < 3; ++i) {
      if (plain) {
        q.buyPriceArray[i] = r.number() / s + now;
        q.sellPriceArray[i] = r.number() / s + now;
      } else {
        q.buyPriceArray[i] = r.number() * 10000;
        q.sellPriceArray[i] = i == 2 ? r.number() / s : r.number() * 10000;
      }
      q.buyVolumeArray[i] = r.number();
      q.sellVolumeArray[i] = r.number();
    }
    q.buyPriceCount = q.sellPriceCount = 3;
    for (int i = 3; i < 5; ++i) {
      if (extended) {
        q.buyPriceArray[i] = r.number() / s + now;
        q.sellPriceArray[i] = r.number() / s + now;
        q.buyVolumeArray[i] = r.number();
        q.sellVolumeArray[i] = r.number();
      } else {
        q.buyPriceArray[i] = q.sellPriceArray[i] = q.buyVolumeArray[i] = q.sellVolumeArray[i] = 0;
      }
    }
    if (extended) q.buyPriceCount = q.sellPriceCount = 5;
  }
  q.inOutFlag = r.raw<uint16_t>() & 3;
}

// The snapshot with its identity; the reader stands behind it afterwards.
void readSnapshot(CompactReader& r, CurrStockDataEx& q, bool extended, bool longCode, const IQuoteFacts* facts) {
  const short setcode = r.raw<int8_t>();
  char code[33] = {};
  r.bytes(code, longCode ? 32 : 6);
  if (!r.ok()) return;
  const long long nkey = GetNKey(setcode, code);
  q.nkey = nkey;
  const double s = PriceScale(preciseOf(facts, setcode, code, nkey));
  q.quoteTime = serverQuoteTime(facts);
  const SnapshotKind kind{IsFuturesMarket(setcode), testzs_server(code, setcode), testzs_other(code, setcode)};
  readSnapshotBody(r, q, s, kind, extended);
}

// The running price and average of the minute forms.
struct MinuteRun {
  double price = 0;
  double average = 0;
  bool first = true;
};

void readMinuteValues(CompactReader& r, MinuteData& m, MinuteRun& run, double s, bool serverIndex) {
  run.price += r.number() / s;
  m.price = run.price;
  run.average = (run.first ? run.price : run.average) + r.number() / s / 1000;
  run.first = false;
  m.average = run.average;
  const double volume = r.number();
  m.volume = roundToInt32(serverIndex ? volume * 100 : volume);
  m.amount = r.number();
}

}  // namespace

short BufToDouble(double& out, const char* buf, const char* end) {
  CompactReader r(buf, end);
  out = r.number();
  return r.ok() ? short(r.consumedSince(buf)) : 0;
}

double PriceScale(int decimals) { return decimals >= 3 ? std::pow(10.0, decimals) : 100.0; }

bool CurrStockData_rtn(const char* buf, const char* end, CurrStockDataEx* out, int& pos, bool extended, bool longCode,
                       const IQuoteFacts* facts) {
  CompactReader r(buf, end);
  readSnapshot(r, *out, extended, longCode, facts);
  return finish(r, buf, pos);
}

bool CurrStockDataEx_rtn(const char* buf, const char* end, CurrStockDataEx* out, int& pos, bool longCode,
                         const IQuoteFacts* facts) {
  CompactReader r(buf, end);
  readSnapshot(r, *out, true, longCode, facts);
  r.skip(1);
  for (int i = 0; i < 3; ++i) r.number();
  out->zengsu = r.raw<int16_t>() / 100.0;
  out->extFlag = r.raw<uint16_t>();
  return finish(r, buf, pos);
}

bool MinuteData_rtn(const char* buf, const char* end, MinuteData* out, char decimals, const char* code, short setcode,
                    short n, int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  const double s = PriceScale(decimals);
  const bool index = testzs_server(code, setcode);
  MinuteRun run;
  for (short i = 0; i < n && r.ok(); ++i) readMinuteValues(r, out[i], run, s, index);
  return finish(r, buf, pos);
}

bool MinuteDataWithWexaTime_rtn(const char* buf, const char* end, MinuteData* out, char decimals, const char* code,
                                short setcode, short n, int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  const double s = PriceScale(decimals);
  const bool index = testzs_server(code, setcode);
  MinuteRun run;
  for (short i = 0; i < n && r.ok(); ++i) {
    const int64_t time = r.raw<int64_t>();
    out[i].date = GetDateFromQuoteTime(time);
    out[i].minute = int16_t(GetMinutesFromQuoteTime(time));
    readMinuteValues(r, out[i], run, s, index);
  }
  return finish(r, buf, pos);
}

bool MmldStruc_rtn(const char* buf, const char* end, MinuteData* out, short n, int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  for (short i = 0; i < n && r.ok(); ++i) {
    out[i].buyVol = roundToInt32(r.number());
    out[i].sellVol = roundToInt32(r.number());
  }
  return finish(r, buf, pos);
}

bool VolInStock_rtn(const char* buf, const char* end, MinuteData* out, const char* code, short setcode, short n,
                    int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  const bool index = testzs_server(code, setcode);
  double lead = 0;
  for (short i = 0; i < n && r.ok(); ++i) {
    if (index) {
      lead += r.number() / 10000;
      out[i].lead = lead;
    } else {
      out[i].holdVol = roundToInt32(r.number());
    }
  }
  return finish(r, buf, pos);
}

bool CdpStruc_rtn(const char* buf, const char* end, char decimals, CDPInfo& out) {
  CompactReader r(buf, end);
  const double s = PriceScale(decimals);
  CDPInfo cdp{};
  // Packed fields: assigned one by one, never bound to references.
  for (int i = 0; i < 5; ++i) cdp.values[i] = r.number() / s;
  cdp.flag = r.raw<uint8_t>();
  for (int i = 0; i < 3; ++i) cdp.more[i] = r.number() / s;
  if (!r.ok()) return false;
  out = cdp;
  return true;
}

bool PriceVolTable_rtn(const char* buf, const char* end, PriceVolTable* out, char decimals, short n, int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  double base = 0;
  for (short i = 0; i < n && r.ok(); ++i) {
    const double x = base + r.number();
    out[i].price = decimals < 3 ? x * 10 : x;
    base = truncated(x);
    out[i].volume = roundToInt32(r.number());
    out[i].inVol = roundToInt32(r.number());
    out[i].outVol = roundToInt32(r.number());
  }
  return finish(r, buf, pos);
}

bool TickData_rtn(const char* buf, const char* end, TickData_new* out, char decimals, short n, int& pos,
                  bool withCount) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  double base = 0;
  for (short i = 0; i < n && r.ok(); ++i) {
    TickData_new& t = out[i];
    t.minute = r.raw<int16_t>();
    t.milSec = r.raw<int16_t>();
    const double x = base + r.number();
    t.nowPrice = decimals < 3 ? x * 10 : x;
    base = truncated(x);
    t.nowVol = r.number();
    if (withCount) t.volInStockDif = roundToInt32(r.number());
    t.inOutFlag = r.raw<uint16_t>();
  }
  return finish(r, buf, pos);
}

bool BigBspData_rtn(const char* buf, const char* end, PRICE_VOLSTRUCT* out, char decimals, short n, int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  const double s = PriceScale(decimals);
  for (short i = 0; i < n && r.ok(); ++i) {
    out[i].price = r.number() / s;
    out[i].volume = roundToInt32(r.number());
  }
  return finish(r, buf, pos);
}

bool Bsp1Data_rtn(const char* buf, const char* end, TICK_BSP* out, char decimals, short n, int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  const double s = PriceScale(decimals);
  for (short i = 0; i < n && r.ok(); ++i) {
    TICK_BSP& t = out[i];
    t.time = int16_t(r.raw<uint16_t>());
    t.price = r.number() / s;
    t.volume = r.number();
    t.count = roundToInt32(r.number());
    for (int level = 0; level < 3; ++level) {
      t.buyPrice[level] = r.number() / s;
      t.buyVolume[level] = roundToInt32(r.number());
      t.sellPrice[level] = r.number() / s;
      t.sellVolume[level] = roundToInt32(r.number());
    }
    t.flag = r.raw<uint8_t>();
  }
  return finish(r, buf, pos);
}

bool AnalyData_rtn4(short setcode, const char* code, const char* buf, const char* end, AnalyData* out, short n,
                    int& pos) {
  if (n <= 0) return true;
  CompactReader r(buf, end);
  const bool index = testzs_server(code, setcode);
  const bool futures = IsFuturesMarket(setcode);
  double close = 0;
  for (short i = 0; i < n && r.ok(); ++i) {
    AnalyData& bar = out[i];
    bar.time = r.raw<uint32_t>();
    bar.open = close + r.number() / 1000;
    bar.close = bar.open + r.number() / 1000;
    bar.high = bar.open + r.number() / 1000;
    bar.low = bar.open + r.number() / 1000;
    bar.volume = r.number();
    bar.amount = r.raw<float>();
    if (index) {
      bar.advancing = r.raw<int16_t>();
      bar.declining = r.raw<int16_t>();
    } else if (futures) {
      bar.reference = close + r.number() / 1000;
    } else {
      bar.reference = 0;
    }
    close = bar.close;
  }
  return finish(r, buf, pos);
}

bool simhq_rtn(const char* buf, const char* end, tagCodeWithNkey& stock, simhq_Info& out, int& pos,
               const IQuoteFacts* facts) {
  CompactReader r(buf, end);
  tagCodeWithNkey s{};
  s.setcode = r.raw<int8_t>();
  r.bytes(s.code, 32);
  if (!r.ok()) return false;
  s.code[31] = 0;
  s.nkey = GetNKey(s.setcode, s.code);
  const double scale = PriceScale(facts ? facts->GetPrecise(s) : 2);
  simhq_Info info{};
  info.basePrice = r.number() / scale;
  for (int i = 0; i < 3; ++i) info.values[i] = r.number() / scale + info.basePrice;
  info.count = roundToInt32(r.number());
  info.last = r.raw<float>();
  if (!finish(r, buf, pos)) return false;
  stock = s;
  out = info;
  return true;
}

tagAnsHeader* ResizeBuff(QByteArray& buffer, int bodyLength) {
  const int size = kAnswerHeaderSize + bodyLength;
  if (buffer.size() < size) buffer.append(QByteArray(size - buffer.size(), '\0'));
  char* data = buffer.data();  // detaches
  const uint32_t length = uint32_t(bodyLength);
  std::memcpy(data + offsetof(tagAnsHeader, bodyLength), &length, sizeof length);
  std::memcpy(data + offsetof(tagAnsHeader, rawLength), &length, sizeof length);
  return reinterpret_cast<tagAnsHeader*>(data);
}

}  // namespace Orvex
