// Trading hours of markets and stocks, from the market records, the stocks'
// code-list records and, for futures contracts, the configured sections.
// Sections are eight minutes of the day: open and close of up to four
// sections, an unused one with open equal to close. Arithmetic wraps at
// midnight.
#include "quote/comm/comm_config.h"
#include "quote/comm/quote_caches.h"

#include "formula/kernel/quote_time.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"

#include <QReadLocker>

#include <chrono>
#include <cstring>
#include <ctime>

namespace Orvex {

namespace {

constexpr int kMinutesPerDay = 1440;

// Bar length in minutes of the minute periods; 0 for the others.
int barMinutes(int period) {
  switch (period) {
    case PERIOD_MIN5:
      return 5;
    case PERIOD_MIN15:
      return 15;
    case PERIOD_MIN30:
      return 30;
    case PERIOD_MIN60:
      return 60;
    case PERIOD_MIN1:
    case PERIOD_TIMESHARE:
      return 1;
    default:
      return 0;
  }
}

// Base bar length of a custom period; 0 for an unknown base.
int customBase(const CustomPeriod& p) {
  switch (p.period) {
    case 0:
      return 5;
    case 1:
      return 15;
    case 2:
      return 30;
    case 3:
      return 60;
    default:
      return 0;
  }
}

// A custom period has at least one base bar per bar.
long long factorOf(const CustomPeriod& p) { return p.factor < 1 ? 1 : p.factor; }

// Minutes open per day. For 570-690 and 780-900 that is 120 + 120 = 240; unused sections add
// nothing.
int tradingMinutes(const short* s) {
  int total = 0;
  for (int k = 0; k < 4; ++k) total += TimeSpan(s[2 * k + 1], s[2 * k]);
  return total;
}

// The futures lookup code: digits dropped (as zero bytes), letters upper case.
tagCode productCode(const tagCodeWithNkey& stock) {
  // Copies the leading bytes of the stock, which relies on tagCodeWithNkey starting with the
  // fields of tagCode.
  tagCode code;
  std::memcpy(&code, &stock, sizeof code);
  // Digits are zeroed where they stand and the rest is not closed up: rb2405 becomes RB and four
  // zero bytes. The loop ends at a zero found in the input, not at one it has just written.
  for (char& c : code.code) {
    if (c == 0) break;
    if (c >= '0' && c <= '9')
      c = 0;
    else if (c >= 'a' && c <= 'z')
      c = char(c - 32);
  }
  return code;
}

bool configuredSections(const tagCodeWithNkey& stock, short* out) {
  const QHMarketConfigItem item = commConfig()->getQHConfig(productCode(stock));
  const tagCodeWithMultiNames invalid = invalidStockRecord();
  // An item without sections counts as not configured.
  if (item.code == static_cast<const tagCode&>(invalid) || item.times.isEmpty()) return false;
  const int k = item.times.size();
  // A short list is filled up with its last value, which makes the remaining sections empty: 540,
  // 690, 780, 900 is followed by four more 900s. Values past the eighth are ignored.
  for (int i = 0; i < 8; ++i) out[i] = item.times[i < k ? i : k - 1];
  return true;
}

}  // namespace

// A market without a record counts as not open.
bool CQuoteCaches::IsMarketOpend(short market) const {
  QReadLocker lock(&marketLock_);
  auto it = markets_.find(market);
  return it != markets_.end() && it->second.info.byesterday == 0;
}

int CQuoteCaches::GetMarketOpenDate(short market) const {
  QReadLocker lock(&marketLock_);
  auto it = markets_.find(market);
  return it == markets_.end() ? -1 : it->second.info.infdate;
}

// The caller provides room for all eight values; they are left untouched when the market is
// unknown.
bool CQuoteCaches::GetMarketOpenClose(short market, short* sections) const {
  QReadLocker lock(&marketLock_);
  auto it = markets_.find(market);
  if (it == markets_.end()) return false;
  std::memcpy(sections, it->second.info.sections, sizeof it->second.info.sections);
  return true;
}

// Tries the configured sections for futures, then the stock's own record, then its market. A stock
// record without sections has already been copied when the market is asked, so the output means
// nothing if this returns false.
bool CQuoteCaches::GetStockOpenClose(const tagCodeWithNkey& stock, short* sections) const {
  if (IsQHMarket(stock.setcode) && configuredSections(stock, sections)) return true;
  {
    QReadLocker lock(&stockLock_);
    if (const StockCacheData* e = find(stock.nkey)) {
      std::memcpy(sections, e->codeRecord.fz, sizeof e->codeRecord.fz);
      if (GetCPTSectNum(sections) > 0) return true;
    }
  }  // never both locks at once
  return GetMarketOpenClose(stock.setcode, sections);
}

bool CQuoteCaches::sections(const tagCodeWithNkey& stock, short* out) const { return GetStockOpenClose(stock, out); }

int CQuoteCaches::GetMinuteByMarket(const tagCodeWithNkey& stock, Period period, short n) const {
  short s[8];
  if (!sections(stock, s)) return 0;
  return ::GetMinuteByMarket(s, short(period), n);
}

int CQuoteCaches::GetMinuteByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period, short n) const {
  short s[8];
  if (!sections(stock, s)) return 0;
  // Trading minutes from the first open to bar n; the loop spends them section by section. With
  // 570-690 and 780-900, 25 five-minute bars are 125 minutes: 120 use up the morning and 5 remain,
  // giving 785. Exactly 120 gives the afternoon open, 780, and anything past the end gives the
  // last close.
  long long c = n * customBase(period) * factorOf(period);
  for (int k = 0; k < 4; ++k) {
    const int open = s[2 * k];
    const int length = TimeSpan(s[2 * k + 1], open);
    if (c < length) return int((open + c) % kMinutesPerDay);
    c -= length;
  }
  return s[7];
}

int CQuoteCaches::GetStandMinute(const tagCodeWithNkey& stock, short t) const {
  short s[8];
  if (!sections(stock, s)) return -1;
  // The hour before the first open belongs to the first minute, so with an open of 570 a time of
  // 540 gives 571.
  const int pre = TimeSub(s[0], 60);
  if (isInTimePre(t, pre, s[0])) return TimeAdd(s[0], 1);
  for (int i = 0; i < 4; ++i) {
    const int open = s[2 * i];
    const int close = s[2 * i + 1];
    // Behind the fourth section the gap runs on to an hour before the open, so overnight times
    // fall to the last close.
    const int next = i < 3 ? s[2 * i + 2] : pre;
    // The first unused section ends the search. Where it repeats the last close, a time after
    // trading gets that close.
    if (open == close) return open;
    if (isInTimePre(t, open, close)) return TimeAdd(t, 1);
    if (isInTimePre(t, close, next)) return close;
  }
  return -1;
}

int CQuoteCaches::GetMinuteIdxByMarket(const tagCodeWithNkey& stock, Period period, short t) const {
  short s[8];
  if (!sections(stock, s)) return -1;
  return ::GetMinuteIdxByMarket(s, short(period), t);
}

int CQuoteCaches::GetMinuteIdxByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period, short t) const {
  short s[8];
  if (!sections(stock, s)) return -1;
  // Shortly before the open, or anywhere in an overnight gap under 15 minutes, the time already
  // belongs to the first bar.
  if (isInTimeSpan(t, s[7], s[0]) && (TimeSpan(s[0], s[7]) < 15 || TimeSpan(s[0], t) < 15)) return 0;
  int sum = 0;
  // The eight marks bound seven intervals: even j is a section, odd j the break after it. Whole
  // sections are added until the interval holding t is found.
  for (int j = 0; j < 7; ++j) {
    if (isInTimeSpan(t, s[j], s[j + 1])) {
      if (j % 2 == 0)
        sum += TimeSpan(t, s[j]);
      else
        --sum;  // in a break
      break;
    }
    if (j % 2 == 0) sum += TimeSpan(s[j + 1], s[j]);
  }
  if (period.period != 0) return 0;
  // Minute 30 of the day gives (30 - 1) / 5 = 5 with factor 1. At the open the sum is 0, and -1 /
  // 5 truncates to 0, so the index does not go negative.
  return int((sum - 1) / (factorOf(period) * 5));
}

// open and close are written only when a section holds t.
bool CQuoteCaches::GetMinuteSelection(const tagCodeWithNkey& stock, short& open, short& close, short t) const {
  short s[8];
  if (!sections(stock, s)) return false;
  for (int k = 0; k < 4; ++k) {
    if (!isInTimeSpan(t, s[2 * k], s[2 * k + 1])) continue;
    open = s[2 * k];
    close = s[2 * k + 1];
    return true;
  }
  return false;
}

int CQuoteCaches::GetMinuteCountByMarket(const tagCodeWithNkey& stock, Period period) const {
  const int length = barMinutes(period);
  // Periods that are not minute bars count as one bar, even for a stock without sections.
  if (length == 0) return 1;
  short s[8];
  if (!sections(stock, s)) return 0;
  // A last bar that is not full is dropped: 225 minutes make 3 bars of 60.
  return tradingMinutes(s) / length;
}

int CQuoteCaches::GetMinuteCountByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period) const {
  if (period.period != 0) return 1;
  short s[8];
  if (!sections(stock, s)) return 0;
  // Base 0 is five minutes, so factor 3 over 240 trading minutes gives 240 / 15 = 16 bars.
  return int(tradingMinutes(s) / (factorOf(period) * 5));
}

void CQuoteCaches::setServerClock(const HostMoreInfo& r) {
  // The server's wall clock, read as local time without daylight saving.
  std::tm tm{};
  tm.tm_year = r.da_year - 1900;
  tm.tm_mon = r.da_mon - 1;
  tm.tm_mday = r.da_day;
  tm.tm_hour = r.ti_hour;
  tm.tm_min = r.ti_min;
  tm.tm_sec = r.ti_sec;
  tm.tm_isdst = 0;
  serverTime_ = static_cast<long long>(std::mktime(&tm));
  // The steady clock marks the moment of taking, so later changes to this machine's wall clock do
  // not shift the server time.
  serverTimeTaken_ = std::chrono::steady_clock::now().time_since_epoch().count();
  // Set last, because GetServerTime uses the two values above once this is true.
  clockSet_ = true;
}

long long CQuoteCaches::GetServerTime() const {
  if (!clockSet_) return 0;
  const auto taken =
      std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(serverTimeTaken_.load()));
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - taken);
  return serverTime_ + elapsed.count();
}

int CQuoteCaches::GetServerDate() const {
  const long long t = GetServerTime();
  if (t == -1) return 0;
  const time_t seconds = time_t(t);
  std::tm tm{};
  // Converts with the same local zone that mktime used, which brings back the server's own
  // calendar day.
  localtime_r(&seconds, &tm);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

}  // namespace Orvex
