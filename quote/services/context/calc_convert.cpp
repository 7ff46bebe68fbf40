// Quote records into the formula engine's records: bars, ticks, the
// snapshot record and the stock-facts record. Only the designed offsets
// are written; the rest of the caller's record stays as it was.
#include <QLocale>
#include <cstring>

#include "formula/kernel/calc_environ.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/data_source.h"
#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Copies bytes instead of writing through a cast pointer, because offsets such as 100 and 140 are
// not aligned for 8-byte values. T sets the stored width, so callers name it explicitly.
template <typename T>
void put(void* record, int at, T v) {
  std::memcpy(static_cast<char*>(record) + at, &v, sizeof v);
}

template <typename T>
T get(const void* record, int at) {
  T v;
  std::memcpy(&v, static_cast<const char*>(record) + at, sizeof v);
  return v;
}

// True for the kinds whose bar time is converted as a plain date; for the others bars() converts a
// date with a time of day.
bool isDayType(short period) {
  return (period >= 4 && period <= 6) || (period >= 9 && period <= 20);
}

void bars(const char* code, short setcode, short kind, const AnalyData* in, tag_HISDAT* out,
          int n) {
  // Asked once, since all n bars belong to one stock; only an index gets advance and decline
  // counts, others get 0.
  const bool index = testzs_server(code, setcode);
  for (int i = 0; i < n; ++i) {
    const AnalyData& b = in[i];
    tag_HISDAT h;
    std::memcpy(&h, out + i, sizeof h);  // llReserved stays the caller's
    h.llTime = isDayType(kind) ? Date2QuoteTime(int(b.time)) : LongShort2QuoteTime(b.time, false);
    h.dOpen = b.open;
    h.dHigh = b.high;
    h.dLow = b.low;
    h.dClose = b.close;
    h.dAmount = b.amount;
    h.dVolume = b.volume;
    h.dRefValue = b.reference;
    h.fReserved1 = 0;
    h.nAdvance = index ? b.advancing : 0;
    h.fReserved2 = 0;
    h.nDecline = index ? b.declining : 0;
    std::memcpy(out + i, &h, sizeof h);
  }
}

// 18-byte ticks into 36-byte records dated `base`.
void ticks(const char* in, char* out, int n, long long base) {
  for (int i = 0; i < n; ++i, in += 18, out += 36) {
    const int minute = get<int16_t>(in, 0);
    // The time of day is added as hours * 10^7 and minutes * 10^5: minute 570 is 9:30 and adds
    // 90000000 + 3000000 = 93000000 to base.
    put<int64_t>(out, 0, base + (minute / 60) * 10000000LL + (minute % 60) * 100000LL);
    // The price comes in thousandths, 12340 being 12.34; the division is done in single precision
    // before widening.
    put<double>(out, 8, double(float(get<int32_t>(in, 4)) / 1000.0f));
    put<double>(out, 16, double(get<int32_t>(in, 8)));
    put<double>(out, 24, 0.0);
    put<int32_t>(out, 32, get<int16_t>(in, 16));
  }
}

void snapshot(const char* code, short setcode, const CurrStockDataEx& q, void* out) {
  const char* s = reinterpret_cast<const char*>(&q);
  // Byte offsets as {target, source}: {8, 32} copies the double at 32 of the quote to 8 of the
  // record.
  const int plain[][2] = {{8, 32},   {16, 40},  {24, 48},  {32, 56},  {40, 64}, {48, 152},
                          {56, 160}, {64, 168}, {72, 184}, {80, 192}, {88, 88}};
  for (const auto& [to, from] : plain)
    put<double>(out, to, get<double>(s, from));
  put<int32_t>(out, 96, get<int32_t>(s, 24));
  put<int32_t>(out, 436, get<int32_t>(s, 28));
  // The record has two layouts from byte 112 on: an index fills 112 to 179 with separate fields,
  // another stock fills 112 to 431 with one block. Both leave the integer at 436 intact.
  if (testzs_server(code, setcode)) {
    put<double>(out, 112, get<double>(s, 1880));
    put<double>(out, 120, get<double>(s, 1872));
    for (int i = 0; i < 3; ++i)
      put<int32_t>(out, 128 + 4 * i, get<int32_t>(s, 1888 + 4 * i));
    for (int i = 0; i < 3; ++i)
      put<double>(out, 140 + 8 * i, get<double>(s, 272 + 8 * i));
    for (int i = 0; i < 2; ++i)
      put<double>(out, 164 + 8 * i, get<double>(s, 432 + 8 * i));
    return;
  }
  std::memcpy(static_cast<char*>(out) + 112, s + 272,
              320);  // bid and ask prices and volumes, ten each
  put<int64_t>(out, 100, 0);
}

// A per-share figure: single-precision quotients stored as doubles.
double ratio(float a, float b) { return b != 0 ? double(a / b) : 0.0; }

// The local records start out initialised, so the code below reads defined values even without a
// communicator.
void stockFacts(const tagCodeWithNkey& stock, void* out) {
  const provider::Source source = provider::current();
  tagCodeWithMultiNames names{};
  StkInfo record{};
  CDPInfo cdp{};
  BaseInfo base{};
  if (source.comm) {
    source.comm->GetStock(stock.nkey, names);
    source.comm->GetStockCode(stock, record);
    source.comm->GetCDP(stock, cdp);
    source.comm->GetBaseInfo(stock, base);
  }
  // The name for the user's locale, whole characters within 32 bytes.
  const QByteArray name = GetStockNameByLocale(names, QLocale()).toUtf8();
  int length = 0;
  // Takes one whole UTF-8 character per round; bytes of the form 10xxxxxx continue the character
  // before them. Of three-byte characters ten fit, 30 bytes, since the eleventh would end at 33.
  // The limit of 31 leaves room for the terminating zero.
  while (length < name.size() && length < 31) {
    int next = length + 1;
    while (next < name.size() && (uchar(name[next]) & 0xC0) == 0x80)
      ++next;
    if (next > 31)
      break;
    length = next;
  }
  char text[32] = {};
  std::memcpy(text, name.constData(), size_t(length));
  std::memcpy(out, text, sizeof text);

  put<int64_t>(out, 32, record.unit);
  put<int64_t>(out, 40, int64_t(record.volBase));
  put<double>(out, 48, cdp.values[0]);
  put<double>(out, 56, cdp.values[1]);
  // values[2] is skipped, and the caller's bytes at 64 to 71 stay as they were.
  put<double>(out, 72, cdp.values[3]);
  put<double>(out, 80, cdp.values[4]);
  // Going through int8_t keeps the sign: a flag byte of 0xFF becomes -1.
  put<int64_t>(out, 88, int64_t(int8_t(cdp.flag)));
  for (int i = 0; i < 3; ++i)
    put<double>(out, 96 + 8 * i, cdp.more[i]);

  auto f = [&](int at) { return get<float>(&base, at); };
  put<double>(out, 120, f(33));
  put<int64_t>(out, 128, get<int32_t>(&base, 45));
  put<int32_t>(out, 136, 0);
  // Reads the floats at offsets 49 to 157; the first seven, up to 73, are scaled by 10000 and the
  // rest by 1000.
  for (int i = 0; i < 28; ++i)
    put<double>(out, 140 + 8 * i, double(f(49 + 4 * i)) * (i < 7 ? 10000 : 1000));
  put<double>(out, 364, f(161));
  // A percentage: 30 over 120 gives 25. The threshold keeps zero, tiny and negative divisors out.
  put<double>(out, 372, f(109) > 0.001f ? double(f(153) / f(109) * 100.0f) : 0.0);
  // f(49) is scaled by 10000 above, but f(105), f(109) and f(157) by 1000, so ten times f(49)
  // brings both to one unit: f(157) = 3000 and f(49) = 1000 give 3000 / 10000 = 0.3.
  const float perShare = f(49) * 10;
  const double shares[4] = {ratio(f(157), perShare),
                            ratio(f(165) != 0 ? f(153) * 12 / f(165) : 0, perShare),
                            ratio(f(105), perShare), ratio(f(109), perShare)};
  // With perShare at 1 or below all four figures are 0.
  for (int i = 0; i < 4; ++i)
    put<double>(out, 380 + 8 * i, perShare > 1 ? shares[i] : 0.0);
  put<double>(out, 412, f(77) > 0.001f ? double(f(109) / f(77)) : 0.0);
}

}  // namespace

// The kind decides what source and destination point to, so a wrong kind misreads both. Kinds 104
// and 105 convert a single record whatever n is, and only 100 uses base. A kind outside the list
// writes nothing and still returns true.
bool RawData2CalcData(const char* code, short setcode, short kind, const void* source,
                      void* destination, int n, long long base) {
  if (!source || !destination || n < 1)
    return false;
  if ((kind >= 0 && kind <= 11) || kind == 21) {
    bars(code, setcode, kind, static_cast<const AnalyData*>(source),
         static_cast<tag_HISDAT*>(destination), n);
  } else if (kind == 100) {
    ticks(static_cast<const char*>(source), static_cast<char*>(destination), n, base);
  } else if (kind == 104) {
    snapshot(code, setcode, *static_cast<const CurrStockDataEx*>(source), destination);
  } else if (kind == 105) {
    stockFacts(*static_cast<const tagCodeWithNkey*>(source), destination);
  }
  return true;
}

}  // namespace Orvex
