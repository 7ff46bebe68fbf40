// Live bars: the first quote of a registered stock starts the loading of
// its series; every newer quote adds the bars up to the current one and
// patches the newest bar, the applied snapshot being the baseline of the
// volume and amount increments.
#include <QDebug>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/bar_time.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

constexpr int kSnapshot = sizeof(CurrStockDataEx);

// A minute bar's time with its date replaced.
long_short withDate(long_short time, int date) {
  const long_short packed = long_short(date / 10000 - 2004) << 11 | long_short(date % 10000);
  return packed << 16 | (time & 0xFFFF);
}

long_short withMinute(long_short time, int minute) { return (time & 0xFFFF0000u) | long_short(minute & 0xFFFF); }

bool isIndex(const tagCodeWithNkey& stock) {
  return testzs(stock.code, stock.setcode) || testzs_other(stock.code, stock.setcode);
}

double lotOf(CQuoteComm& comm, const tagCodeWithNkey& stock) {
  StkInfo record{};
  comm.GetStockCode(stock, record);
  const double lot = record.unit < 1 ? 1 : record.unit;
  return need_justcjl(stock.setcode, stock.code) ? lot : 1;
}

// What a snapshot says beyond prices: open interest and settlement on a
// futures-type market, the rising and falling counts of an index.
void takeCounts(AnalyData& bar, const CurrStockDataEx& quote, const tagCodeWithNkey& stock, bool futures) {
  if (futures) {
    bar.count = int32_t(quote.openInterest);
    bar.reference = quote.settle;
  } else if (isIndex(stock)) {
    bar.advancing = int16_t(quote.indexUpCount);
    bar.declining = int16_t(quote.indexDownCount);
  }
}

bool hasZeroPrice(const AnalyData& bar) {
  return IsDoubleZero(bar.open) || IsDoubleZero(bar.high) || IsDoubleZero(bar.low) || IsDoubleZero(bar.close);
}

void logDataError(const AnalyData& bar) {
  qDebug("CChartDataCache::UpdateData Data Error:[data.Open:%.2f],[data.High:%.2f],[data.Low:%.2f],[data.Close:%.2f]",
         bar.open, bar.high, bar.low, bar.close);
}

}  // namespace

void CChartDataCache::quoteChanged(QByteArray quotes) {
  const int n = quotes.size() / kSnapshot;
  std::unordered_map<long long, int> latest;
  latest.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    long long nkey = 0;
    std::memcpy(&nkey, quotes.constData() + i * kSnapshot, sizeof nkey);
    latest[nkey] = i;
  }
  for (auto it = keyData.begin(); !latest.empty() && it != keyData.end(); ++it) {
    const ChartReqKey& key = it->first;
    if (!it->second.bars.empty() || lastSnapshots.count(key))
      continue;
    const auto quote = latest.find(key.stock.nkey);
    if (quote == latest.end())
      continue;
    const bool sent = key.similarK ? RequestAnalyData(key, it->second.timeFrom, it->second.timeTo)
                                   : RequestAnalyData(key, 0);
    // Without a connection nothing went out: the next quote tries again.
    if (!sent && !pendingRequests.count(key))
      continue;
    CurrStockDataEx& stored = lastSnapshots[key];
    std::memcpy(static_cast<void*>(&stored), quotes.constData() + quote->second * kSnapshot, kSnapshot);
  }
  UpdateData();
}

void CChartDataCache::UpdateData() {
  if (!comm_)
    return;
  for (auto& [key, data] : keyData) {
    if (key.similarK || data.bars.empty())
      continue;
    auto stored = lastSnapshots.find(key);
    if (stored == lastSnapshots.end() || !comm_->IsMarketOpend(key.stock.setcode))
      continue;
    CurrStockDataEx now;
    if (!comm_->GetCurrStockDataEx(key.stock, now) || now.tickCount <= stored->second.tickCount ||
        IsDoubleZero(now.openPrice) || IsDoubleZero(now.nowPrice))
      continue;
    updateKey(key, data, stored->second, now, comm_->GetMarketOpenDate(key.stock.setcode));
  }
}

void CChartDataCache::updateKey(const ChartReqKey& key, ChartData& data, CurrStockDataEx& stored,
                                const CurrStockDataEx& now, int tradingDate) {
  if (stored.tickCount == 0 || IsDoubleZero(stored.openPrice))
    stored = now;
  const size_t m0 = data.bars.size();
  const tagCodeWithNkey& stock = key.stock;
  const bool futures = IsQHMarket(stock.setcode);
  if (key.period == PERIOD_MIN1 || key.period == PERIOD_MIN5)
    appendMinuteBars(key, data, now);
  else if (key.period == PERIOD_DAY && !appendDayBar(key, data, stored, now, tradingDate))
    return;

  AnalyData& bar = data.bars.back();
  if (key.period >= PERIOD_MIN5 && key.period <= PERIOD_MIN60) {
    const int index = comm_->GetMinuteIdxByMarket(stock, key.period, short(BarMinute(bar.time)));
    bar.time = withMinute(bar.time, comm_->GetMinuteByMarket(stock, key.period, short(index)));
  }
  bar.close = GetNowPrice(now, futures);
  bar.high = std::max(bar.high, bar.close);
  bar.low = std::min(bar.low, bar.close);
  bar.amount += now.amount - stored.amount;
  bar.volume += (now.volume - stored.volume) * lotOf(*comm_, stock);
  takeCounts(bar, now, stock, futures);
  stored = now;
  if (hasZeroPrice(bar)) {
    logDataError(bar);
    return;
  }
  if (data.bars.size() == m0 && !data.forwardBars.empty())
    data.forwardBars.back() = data.bars.back();
  else
    data.forwardBars.insert(data.forwardBars.end(), data.bars.begin() + long(m0), data.bars.end());
  announce(key, 0);
}

// Filler bars of periods 7 and 0 up to the bar that holds the quote's
// minute; a session of a new day starts again from its first bar.
void CChartDataCache::appendMinuteBars(const ChartReqKey& key, ChartData& data,
                                       const CurrStockDataEx& now) {
  const tagCodeWithNkey& stock = key.stock;
  const int minute = comm_->GetStandMinute(stock, short(GetMinutesFromQuoteTime(now.quoteTime)));
  const AnalyData last = data.bars.back();
  const int lastMinute = BarMinute(last.time);
  int from = comm_->GetMinuteIdxByMarket(stock, key.period, short(lastMinute));
  const int end = comm_->GetMinuteIdxByMarket(stock, key.period, short(minute));
  if (end + 1 < from) {
    qDebug("K线维护跨天: 最后一根K线分钟:%d,idx:%d,当前分钟:%d,end_idx:%d", lastMinute, from, minute, end);
    from = -1;
  }
  AnalyData filler = last;
  filler.time = withDate(last.time, GetDateFromQuoteTime(now.quoteTime));
  filler.open = filler.high = filler.low = now.nowPrice;
  filler.amount = filler.volume = filler.reference = 0;
  filler.count = 0;
  filler.advancing = filler.declining = 0;
  for (int i = from + 1; i <= end; ++i) {
    filler.time = withMinute(filler.time, comm_->GetMinuteByMarket(stock, key.period, short(i)));
    data.bars.push_back(filler);
  }
}

// The bar of a new trading date, built from the applied snapshot. False
// when it has a zero price: nothing is appended and the key waits for the
// next quote.
bool CChartDataCache::appendDayBar(const ChartReqKey& key, ChartData& data, CurrStockDataEx& stored,
                                   const CurrStockDataEx& now, int tradingDate) {
  if (tradingDate == -1 || int(data.bars.back().time) >= tradingDate)
    return true;
  const tagCodeWithNkey& stock = key.stock;
  const bool futures = IsQHMarket(stock.setcode);
  AnalyData bar;
  // The fields a plain stock's bar does not use start at 0, as in the bars
  // the server sends, not at the unset pattern.
  bar.count = 0;
  bar.reference = 0;
  bar.advancing = bar.declining = 0;
  bar.time = uint32_t(tradingDate);
  bar.open = IsDoubleZero(stored.openPrice) ? stored.preClosePrice : stored.openPrice;
  bar.high = stored.highPrice;
  bar.low = stored.lowPrice;
  bar.close = GetNowPrice(stored, futures);
  bar.amount = stored.amount;
  bar.volume = stored.volume * lotOf(*comm_, stock);
  takeCounts(bar, stored, stock, futures);
  if (hasZeroPrice(bar)) {
    logDataError(bar);
    stored = now;
    return false;
  }
  data.bars.push_back(bar);
  return true;
}

}  // namespace Orvex
