#pragma once
// The formula data provider: the data callback the formula engine calls for
// bars, today's minutes, snapshots, stock facts, share capital, money flow
// and trading sections of a stock, and the routines it is built from, which
// charts, grids and tools call too. Everything comes from the quote
// communicator's caches and local history of the context that registered
// the provider (SetCalcDataSource); nothing here sends a request. Without a
// source, or with a context that has no communicator, requests find
// nothing.
//
// Threads: the thread of the asking kernel (the GUI thread or the report
// grid's workers); no lock of its own. A source must stay alive while
// kernels may call; the context clears itself when it goes.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/chart_records.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>
#include <quote/services/combine_analy.h>

#include <QString>
#include <cstdint>
#include <vector>

namespace Orvex {

class COrvexGlobal;

// The data callback (a DataIoFunc). Kinds: 0-11 bars of that period as the
// engine's 88-byte bars (newest n, oldest first; a count without a
// buffer); 21 today's minutes as 88-byte bars as well (price as open, high,
// low and close, average as reference; a count without a buffer); 103
// share capital pairs per date; 104 snapshot record; 105 stock facts; 164-
// 166 money-flow records of the period of the environment in `extra`; 303
// trading sections; 310 and 311 (only with a 32-bit 4, the day period,
// behind `extra`) the chart cache's relative-strength records of the stock,
// 312 its breadth records of the stock's market group, the newest n (none
// without a chart cache). -1 for a null code or market -1 (but for
// kinds 106-112 and 120) and for 123, 124; 0 for any other kind.
ORVEX_EXPORT int CalcCallBackFunc(const char* code, short setcode, short kind, void* buffer, int n,
                                  int64_t from, int64_t to, char adjust, void* extra);

// The context whose communicator and configuration the provider reads;
// null: none. ClearCalcDataSource forgets `context` if it is the source.
ORVEX_EXPORT void SetCalcDataSource(COrvexGlobal* context);
ORVEX_EXPORT void ClearCalcDataSource(COrvexGlobal* context);

// Converts n source records of a kind into the engine's records: bar kinds
// 0-11 and 21 from 80-byte bars, 100 from 18-byte ticks (`base` the date's
// QuoteTime), 104 from a snapshot, 105 from a stock (tagCodeWithNkey).
// False for a null source or destination or n < 1; true, writing nothing,
// for other kinds.
ORVEX_EXPORT bool RawData2CalcData(const char* code, short setcode, short kind, const void* source,
                                   void* destination, int n, long long base);

// Ex-rights adjustment of bars[first..last] in place from the stock's
// capital changes: mode 1 forward (older prices lowered), 2 backward
// (newer prices raised); prices rounded to cents. Returns n.
ORVEX_EXPORT long _TQData(const tagCodeWithNkey& stock, AnalyData* bars, long first, long last,
                          long n, short mode, short period);

// Share capital (10,000-share units) after each date from the stock's
// capital changes; the defaults where none applies.
ORVEX_EXPORT void ReadLTGB_ZGB(const tagCodeWithNkey& stock, const long* dates, double* floating,
                               double* total, int n, double floatingDefault, double totalDefault);
// The summed capital of an index's configured constituents.
ORVEX_EXPORT void GetzsGb_Ltgb(const tagCodeWithNkey& index, double& total, double& floating);

ORVEX_EXPORT double SetDoubleArray(double* p, double v, int n);
// No structured-fund pairs are known: null for every stock.
ORVEX_EXPORT const FundBCode* GetFundBCode(const tagCode& stock);
ORVEX_EXPORT bool isDrawFormular(short set);

// One record of a local relative-strength file (not interpreted here).
struct RpsFileRecord {
  char bytes[12];
};
static_assert(sizeof(RpsFileRecord) == 12, "RpsFileRecord layout");
// Reads "rps/<days>/<market><code>.dat" (or "rpsMA/...") of the user
// folder, <market> the market's short code (GetSetStr; that of market 0
// outside 0-24); a code that is not plain letters and digits is refused.
ORVEX_EXPORT void GetRpsData(const char* code, short setcode, int days, int maFlag,
                             std::vector<RpsFileRecord>& out);

// Whether the local day bars cover [from, to] (yyyymmdd), a weekend gap of
// one or two days at either end excused.
ORVEX_EXPORT bool TestLocalKLine(const tagCodeWithNkey& stock, int from, int to);
ORVEX_EXPORT bool TestGetSectionsData(const tagCodeWithNkey& stock, int readFrom, int to, int from,
                                      int readTo);
ORVEX_EXPORT void GetSectionData(const tagCodeWithNkey& stock, int from, int to,
                                 std::vector<AnalyData>& out);
// The index of the bar of `date`, searching back from the newest; -1.
ORVEX_EXPORT int IsDayWork(int date, const std::vector<AnalyData>& bars);

// The source's trading hours, for CombineAnaly.
class ORVEX_EXPORT CCalcHours {
 public:
  int GetMinuteIdxByMarket(const tagCodeWithNkey& stock, Period period, short minute) const;
  int GetMinuteByMarket(const tagCodeWithNkey& stock, Period period, short n) const;
  int GetMinuteByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period, short n) const;
};

// Combining bars into a period over the source's trading hours (see
// combine_analy.h); `out` may be `first`.
template <class It, class Out>
int CombineAnaly(const tagCodeWithNkey& stock, It first, It last, Out out, Period period,
                 int step) {
  return CombineAnalyWith(CCalcHours(), stock, first, last, out, period, step);
}
template <class It>
int GetCombineAnalyCount(const tagCodeWithNkey& stock, It first, It last, Period period, int step) {
  return CombineAnalyCountWith(CCalcHours(), stock, first, last, period, step);
}
template <class It, class Out>
int CombineMoneyflow(const tagCodeWithNkey& stock, It first, It last, Out out, Period period) {
  return CombineMoneyflowWith(CCalcHours(), stock, first, last, out, period);
}

}  // namespace Orvex
