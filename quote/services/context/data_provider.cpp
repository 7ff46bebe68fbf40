// The formula engine's data callback: one small reader per request kind.
#include "quote/services/context/data_provider.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "formula/kernel/calc_environ.h"
#include "formula/kernel/minute_record.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/context_hooks.h"
#include "quote/services/context/data_source.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Loaded by current() on whichever thread a kernel runs. The atomic covers the pointer alone, not
// the life of the context behind it.
std::atomic<COrvexGlobal*> g_source{nullptr};

// A QuoteTime holds the date above nine digits of time: 20240105093000000 / 1000000000 gives
// 20240105. A plain date such as 20240105 is below 100000000, so dateOf returns it unchanged.
constexpr int64_t kDateScale = 1000000000LL;

// A range bound as the engine gives it (QuoteTime) or as a date.
int dateOf(int64_t v) { return v >= 100000000LL ? int(v / kDateScale) : int(v); }

// Bars are read from the local history in the base period and combined.
short basePeriodOf(short kind) {
  // Kinds 1 to 3 are built from period 0, and 5, 6, 10 and 11 from day bars (4). The others, such
  // as 7, 8 and 9, are their own base, so combines() is false for them.
  switch (kind) {
    case 1:
    case 2:
    case 3:
      return 0;
    case 5:
    case 6:
    case 10:
    case 11:
      return 4;
    default:
      return kind;
  }
}

bool combines(short kind) { return basePeriodOf(kind) != kind; }

tagCodeWithNkey stockOf(const char* code, short setcode) {
  tagCodeWithNkey stock{};
  stock.setcode = int8_t(setcode);
  if (code)
    std::memcpy(stock.code, code, strnlen(code, sizeof stock.code));
  // The key is computed from the market and the code, so both must be filled in first.
  stock.nkey = GetNKey(stock.setcode, stock.code);
  return stock;
}

// Today's bar from the snapshot: the last bar updated when it is dated
// today, else a new bar behind it (the caller keeps a spare slot).
void todaysBar(CQuoteComm& comm, const tagCodeWithNkey& stock, AnalyData* bars, int& count) {
  CurrStockDataEx q{};
  // No snapshot yet (key 0) says nothing of today: no bar of zeros.
  if (!comm.GetCurrStockDataEx(stock, q) || q.nkey == 0 || IsStockClosed(q) ||
      IsStockClosed(stock, q))
    return;
  const int today = comm.GetServerDate();
  StkInfo record{};
  comm.GetStockCode(stock, record);
  // The snapshot's volume is multiplied by the stock's unit; a unit of 0, as when no stock record
  // was found, counts as 1 so that the volume is not wiped out.
  const double volume = q.volume * (record.unit > 0 ? record.unit : 1);
  // A history that already runs past the server's date is left as it is, since a bar appended for
  // today would break the ascending order.
  if (count > 0 && int(bars[count - 1].time) > today)
    return;
  if (count > 0 && int(bars[count - 1].time) == today) {
    AnalyData& b = bars[count - 1];
    b.close = q.nowPrice;
    b.open = q.openPrice;
    // The day's range can only widen: a stored high of 10.5 against a snapshot high of 10.3 stays
    // 10.5. The unary plus hands std::max and std::min plain values instead of references to the
    // record's fields.
    b.high = std::max(+b.high, +q.highPrice);
    b.low = std::min(+b.low, +q.lowPrice);
    b.amount = q.amount;
    b.volume = volume;
    b.reference = q.preClosePrice;
    return;
  }
  AnalyData& b = bars[count++];
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  b.time = uint32_t(today);
  b.open = q.openPrice;
  b.high = q.highPrice;
  b.low = q.lowPrice;
  b.close = q.nowPrice;
  b.amount = q.amount;
  b.volume = volume;
  b.reference = q.preClosePrice;
}

// Reads base-period bars, narrows them to the range, adds today's bar for kind 4, adjusts,
// combines and converts the newest ones. The order matters, as each step works in place on the
// result of the one before.
int barsOf(CQuoteComm& comm, const tagCodeWithNkey& stock, const char* code, short setcode,
           short kind, void* buffer, int n, int64_t from, int64_t to, char adjust) {
  const short base = basePeriodOf(kind);
  if (!buffer || n < 0) {
    std::vector<AnalyData> all;
    comm.GetAnalyData(stock, base, all, 1);
    return CombineAnalyCountWith(comm, stock, all.begin(), all.end(), Period(base), 1);
  }
  // One slot more than n, because todaysBar may append a bar behind n stored ones.
  std::vector<AnalyData> bars(size_t(n) + 1);
  std::memset(static_cast<void*>(bars.data()), 0, bars.size() * sizeof(AnalyData));
  int count = n > 0 ? comm.GetAnalyData(stock, base, bars.data(), n, 1) : 0;
  const int first = dateOf(from), last = dateOf(to);
  if (from < to) {
    // The stable form keeps the bars in range oldest first as they move to the front, which the
    // later steps rely on. Both end dates are included.
    const auto kept =
        std::stable_partition(bars.begin(), bars.begin() + count, [&](const AnalyData& b) {
          const int d = provider::barDate(b, base);
          return d >= first && d <= last;
        });
    count = int(kept - bars.begin());
  }
  // No range (0, 0) reaches today.
  if (kind == 4 && (to <= 0 || comm.GetMarketOpenDate(setcode) <= last))
    todaysBar(comm, stock, bars.data(), count);
  // Adjustment comes after today's bar is added and before combining, so a combined bar that spans
  // a capital change is made from prices on one scale.
  if (adjust != 0 && count > 0)
    _TQData(stock, bars.data(), 0, count - 1, count, adjust, combines(kind) ? base : kind);
  if (combines(kind))
    count = CombineAnalyWith(comm, stock, bars.begin(), bars.begin() + count, bars.begin(),
                             Period(kind), 1);
  // With n = 5 and today's bar appended to 5 stored ones, count is 6 and m is 5, so conversion
  // starts at index 1 and the oldest bar drops out.
  const int m = std::min(n, count);
  if (m < 1)
    return 0;
  return RawData2CalcData(code, setcode, kind, bars.data() + (count - m), buffer, m, 0) ? m : 0;
}

// Today's minutes as the engine's bars, the newest n.
int minutesOf(CQuoteComm& comm, const tagCodeWithNkey& stock, void* buffer, int n) {
  QVector<MinuteData> minutes;
  comm.GetMinuteData(stock, minutes);
  if (!buffer || n < 0)
    return minutes.size();
  const int m = std::min(n, minutes.size());
  const int today = comm.GetServerDate();
  auto* out = static_cast<tag_HISDAT*>(buffer);
  for (int i = 0; i < m; ++i) {
    const MinuteData& minute = minutes[minutes.size() - m + i];
    ::MinuteData record;
    // The two MinuteData types are distinct, and the bytewise copy relies on their sharing one
    // layout; a field changed in one must be changed in the other.
    std::memcpy(&record, &minute, sizeof record);
    tag_HISDAT bar = minuteToBar(record);
    // Time and amount are set from the source minute after the conversion, replacing what
    // minuteToBar put there. A minute without a date is taken as the server's current day.
    bar.llTime = Minutes2QuoteTime(minute.date > 0 ? int(minute.date) : today, minute.minute);
    bar.dAmount = minute.amount;
    std::memcpy(out + i, &bar, sizeof bar);
  }
  return m;
}

// Writes pairs of doubles, total capital first and floating second. With `extra`, an array of n
// 64-bit dates, there is one pair per date and the buffer must hold 2 * n doubles; without it, a
// single pair for the date of `from`. The result is 1 however many pairs were written.
int capitalOf(CQuoteComm& comm, const tagCodeWithNkey& stock, void* buffer, int n, int64_t from,
              void* extra) {
  if (stock.code[0] == '\0')
    return 0;
  if (!buffer)
    return 0;
  BaseInfo base{};
  comm.GetBaseInfo(stock, base);
  // Converts units of 10,000 shares: a capital of 50 becomes 500000, or 5000 for the codes
  // testzs_other accepts, where the factor is 100.
  const double scale = 10000.0 / (testzs_other(stock.code, stock.setcode) ? 100 : 1);
  const int count = extra ? std::max(n, 0) : 1;
  const size_t size = static_cast<size_t>(count);
  std::vector<long> dates(size);
  for (int i = 0; i < count; ++i)
    dates[size_t(i)] =
        extra ? long(static_cast<const int64_t*>(extra)[i]) : long(from / kDateScale);
  std::vector<double> floating(size), total(size);
  // The stock's present capital serves as the default for dates to which no capital change
  // applies.
  ReadLTGB_ZGB(stock, dates.data(), floating.data(), total.data(), count,
               base.circulatingA(), base.totalShares());
  auto* out = static_cast<double*>(buffer);
  for (int i = 0; i < count; ++i) {
    out[2 * i] = total[size_t(i)] * scale;
    out[2 * i + 1] = floating[size_t(i)] * scale;
  }
  return 1;
}

int moneyFlowOf(CQuoteComm& comm, const tagCodeWithNkey& stock, short kind, void* buffer, int n,
                void* extra) {
  // For these kinds `extra` is the calling kernel's environment, which supplies the period;
  // without one, day records are read.
  const short period = extra ? static_cast<const ICalcEnviron*>(extra)->nPeriod : short(PERIOD_DAY);
  std::vector<tagMONEY_FLOW> flows;
  if (kind == 164)
    comm.GetMoneyFlowData(stock, period, flows);
  else if (kind == 165)
    comm.GetMoneyFlowDataVol(stock, period, flows);
  else
    comm.GetMoneyFlowTickCount(stock, period, flows);
  if (!buffer || n < 0)
    return int(flows.size());
  const int m = std::min(n, int(flows.size()));
  // The newest m records are the tail of the list: with 8 held and m = 3, copying starts at index
  // 5.
  if (m > 0)
    std::memcpy(buffer, flows.data() + (flows.size() - size_t(m)),
                sizeof(tagMONEY_FLOW) * size_t(m));
  return m;
}

// Relative strength is kept for the day period only: the caller names it
// with a 32-bit 4 behind `extra`.
bool dayPeriodAsked(const void* extra) {
  // Stays 0 when `extra` is null, which is not the day period, so such a request is refused.
  int32_t period = 0;
  if (extra)
    std::memcpy(&period, extra, sizeof period);
  return period == PERIOD_DAY;
}

int chartRecordsOf(const provider::Source& source, short kind, short setcode, const char* code,
                   void* buffer, int n) {
  const CChartDataCache* cache = source.context ? source.context->ChartCache() : nullptr;
  const ChartCacheBinding& binding = chartCacheBinding();
  if (!cache || !binding.records)
    return 0;
  return binding.records(*cache, kind, setcode, code, buffer, n);
}

}  // namespace

namespace provider {

// The pointer is loaded once, so the context and communicator returned belong together even if the
// source is switched meanwhile. A request should take one Source and pass it on.
Source current() {
  Source s;
  s.context = g_source.load();
  if (s.context)
    s.comm = s.context->quoteLink().communicator();
  return s;
}

int barDate(const AnalyData& bar, short period) {
  const bool minutes = (period >= 0 && period <= 3) || period == 7 || period == 8;
  return minutes ? BarDate(bar.time) : int(bar.time);
}

}  // namespace provider

void SetCalcDataSource(COrvexGlobal* context) { g_source = context; }

void ClearCalcDataSource(COrvexGlobal* context) {
  // The exchange overwrites its first argument on failure, hence the local copy. If another
  // context has registered since, the comparison fails and that newer source stays in place.
  COrvexGlobal* expected = context;
  g_source.compare_exchange_strong(expected, nullptr);
}

int CCalcHours::GetMinuteIdxByMarket(const tagCodeWithNkey& stock, Period period,
                                     short minute) const {
  const provider::Source s = provider::current();
  // Without a communicator the answer is -1, which no valid index can equal; the GetMinuteByMarket
  // forms answer 0 instead.
  return s.comm ? s.comm->GetMinuteIdxByMarket(stock, period, minute) : -1;
}

int CCalcHours::GetMinuteByMarket(const tagCodeWithNkey& stock, Period period, short n) const {
  const provider::Source s = provider::current();
  return s.comm ? s.comm->GetMinuteByMarket(stock, period, n) : 0;
}

int CCalcHours::GetMinuteByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period,
                                  short n) const {
  const provider::Source s = provider::current();
  return s.comm ? s.comm->GetMinuteByMarket(stock, period, n) : 0;
}

// What `extra` points to depends on the kind: an array of dates for 103, an ICalcEnviron for 164
// to 166, a 32-bit period for 310 and 311. Passing the wrong one makes the reader misinterpret
// memory, as nothing here can check it.
int CalcCallBackFunc(const char* code, short setcode, short kind, void* buffer, int n, int64_t from,
                     int64_t to, char adjust, void* extra) {
  const bool needsStock = !((kind >= 106 && kind <= 112) || kind == 120);
  if (needsStock && (!code || setcode == -1))
    return -1;
  if (kind == 123 || kind == 124)
    return -1;
  const provider::Source source = provider::current();
  // The kinds that need no stock end here with 0, before a possibly null code is used. The -1
  // answers above come first and so do not depend on a source being set.
  if (!source.comm || !needsStock)
    return 0;
  CQuoteComm& comm = *source.comm;
  const tagCodeWithNkey stock = stockOf(code, setcode);
  if (kind >= 0 && kind <= 11)
    return barsOf(comm, stock, code, setcode, kind, buffer, n, from, to, adjust);
  switch (kind) {
    case 21:
      return minutesOf(comm, stock, buffer, n);
    case 103:
      return capitalOf(comm, stock, buffer, n, from, extra);
    case 104: {
      // Kinds 104 and 105 produce one record whatever n is; with a null buffer the conversion
      // fails and the answer is 0.
      CurrStockDataEx q{};
      comm.GetCurrStockDataEx(stock, q);
      return RawData2CalcData(code, setcode, 104, &q, buffer, 1, from) ? 1 : 0;
    }
    case 105:
      return RawData2CalcData(code, setcode, 105, &stock, buffer, 1, from) ? 1 : 0;
    case 164:
    case 165:
    case 166:
      return moneyFlowOf(comm, stock, kind, buffer, n, extra);
    case 303:
      return buffer && comm.GetStockOpenClose(stock, static_cast<short*>(buffer)) ? 1 : 0;
    case 310:
    case 311:
      if (!dayPeriodAsked(extra))
        return 0;
      return chartRecordsOf(source, kind, setcode, code, buffer, n);
    case 312:
      return chartRecordsOf(source, kind, setcode, code, buffer, n);
    default:
      return 0;
  }
}

}  // namespace Orvex
