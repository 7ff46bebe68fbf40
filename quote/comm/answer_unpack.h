#pragma once
// Decoding the compact forms of the quote servers into the fixed records:
// the variable-length number, one unpacker per record kind and the answer
// buffer helper. Prices travel as differences from a base, scaled by the
// stock's price decimals d: the scale s is 10^d for d >= 3, else 100.
//
// Every unpacker reads from `buf` and never at or past `end`. Those that
// take a position counter add what they consumed to it. A count n <= 0
// fills nothing and consumes nothing. When the bytes end before the last
// item the unpacker returns false and leaves `pos` as it was; the records
// written so far are not to be used.
//
// Stateless, any thread. The snapshot unpackers ask `facts` (the quote
// caches) for price decimals and the server clock; null facts mean 2
// decimals and server time 0.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QByteArray>

namespace Orvex {

struct tagAnsHeader;

// What the snapshot unpackers need to know beyond the bytes.
class ORVEX_EXPORT IQuoteFacts {
 public:
  virtual ~IQuoteFacts();
  // Price decimals of a stock; 2 for one the caches do not know.
  virtual short GetPrecise(const tagCodeWithNkey& stock) const = 0;
  // The server clock now, seconds since the epoch.
  virtual long long GetServerTime() const = 0;
};

// One variable-length number into out: the bytes consumed, or 0 (out 0)
// when the number does not end before `end`.
ORVEX_EXPORT short BufToDouble(double& out, const char* buf, const char* end);

// The price scale of d decimals.
ORVEX_EXPORT double PriceScale(int decimals);

// One compact snapshot into out (zeroed by the caller: fields not named by
// the format keep their value). longCode: the code takes 32 bytes, else 6.
ORVEX_EXPORT bool CurrStockData_rtn(const char* buf, const char* end, CurrStockDataEx* out, int& pos, bool extended,
                                    bool longCode, const IQuoteFacts* facts);
// The extended form: a snapshot, then rise speed and the flag word.
ORVEX_EXPORT bool CurrStockDataEx_rtn(const char* buf, const char* end, CurrStockDataEx* out, int& pos, bool longCode,
                                      const IQuoteFacts* facts);
// n minutes; date and minute are left to the caller.
ORVEX_EXPORT bool MinuteData_rtn(const char* buf, const char* end, MinuteData* out, char decimals, const char* code,
                                 short setcode, short n, int& pos);
// n minutes, each after its raw 64-bit QuoteTime.
ORVEX_EXPORT bool MinuteDataWithWexaTime_rtn(const char* buf, const char* end, MinuteData* out, char decimals,
                                             const char* code, short setcode, short n, int& pos);
// The buy and sell volumes of n minutes.
ORVEX_EXPORT bool MmldStruc_rtn(const char* buf, const char* end, MinuteData* out, short n, int& pos);
// Open interest, or for a server-computed index the lead line, of n minutes.
ORVEX_EXPORT bool VolInStock_rtn(const char* buf, const char* end, MinuteData* out, const char* code, short setcode,
                                 short n, int& pos);
ORVEX_EXPORT bool CdpStruc_rtn(const char* buf, const char* end, char decimals, CDPInfo& out);
// n price-volume rows; prices in thousandths for up to 2 decimals.
ORVEX_EXPORT bool PriceVolTable_rtn(const char* buf, const char* end, PriceVolTable* out, char decimals, short n,
                                    int& pos);
// n ticks; withCount: each carries the change of open interest.
ORVEX_EXPORT bool TickData_rtn(const char* buf, const char* end, TickData_new* out, char decimals, short n, int& pos,
                               bool withCount);
ORVEX_EXPORT bool BigBspData_rtn(const char* buf, const char* end, PRICE_VOLSTRUCT* out, char decimals, short n,
                                 int& pos);
ORVEX_EXPORT bool Bsp1Data_rtn(const char* buf, const char* end, TICK_BSP* out, char decimals, short n, int& pos);
// n bars, prices in thousandths whatever the stock's decimals.
ORVEX_EXPORT bool AnalyData_rtn4(short setcode, const char* code, const char* buf, const char* end, AnalyData* out,
                                 short n, int& pos);
ORVEX_EXPORT bool simhq_rtn(const char* buf, const char* end, tagCodeWithNkey& stock, simhq_Info& out, int& pos,
                            const IQuoteFacts* facts);

// Grows `buffer` to at least 37 + bodyLength bytes (new bytes zero, never
// shrinking), detaches it, writes bodyLength into both length fields of
// the answer header at its start and returns that header. The caller
// writes the new body behind the 37 header bytes.
ORVEX_EXPORT tagAnsHeader* ResizeBuff(QByteArray& buffer, int bodyLength);

}  // namespace Orvex
