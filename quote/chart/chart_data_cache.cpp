// Registration, clean-up and reads of the chart data cache; the binding
// that makes it the context's cache.
#include "quote/chart/chart_data_cache.h"

#include <algorithm>
#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/context_hooks.h"
#include "quote/comm/panel_load.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/quote_link.h"

namespace Orvex {

namespace {

CChartDataCache* makeCache(COrvexGlobal& context) { return new CChartDataCache(context); }
void deleteCache(CChartDataCache* cache) { delete cache; }

// Copies the newest records, still in their stored order, and returns how many. With 10 held and a
// count of 3, records 7 to 9 are copied. A null buffer or a negative count copies nothing and
// returns the number held, so a caller can size its buffer.
template <class Record>
int newest(const std::vector<Record>& held, void* buffer, int count) {
  if (!buffer || count < 0)
    return int(held.size());
  const int m = std::min(count, int(held.size()));
  if (m > 0)
    std::memcpy(buffer, held.data() + (held.size() - size_t(m)), sizeof(Record) * size_t(m));
  return m;
}

// Kind 312 reads the breadth records; any other kind gets the day relative-strength records. They
// are first copied into a local vector under the cache's lock, so filling the caller's buffer
// needs no lock. With nothing held the result is 0.
int cachedRecords(const CChartDataCache& cache, short kind, short setcode, const char* code,
                  void* buffer, int count) {
  if (kind == 312) {
    std::vector<market_gsk> held;
    cache.GetGskData(setcode, code, held);
    return newest(held, buffer, count);
  }
  std::vector<rps_zb> held;
  cache.GetRpsData(setcode, code, PERIOD_DAY, held);
  return newest(held, buffer, count);
}

// The library's chart cache is the context's default.
const bool kBound = [] {
  // Runs for its effect while the library's statics are initialised, so the binding is set without
  // an explicit call.
  SetChartCacheBinding({&makeCache, &deleteCache, &cachedRecords});
  return true;
}();

}  // namespace

CChartDataCache::CChartDataCache(COrvexGlobal& context)
    : context_(context), quotes_(context.quoteLink()), comm_(context.quoteLink().communicator()) {
  if (comm_) {
    connect(comm_, &CQuoteComm::quoteChanged, this, &CChartDataCache::quoteChanged);
    connect(comm_, &CQuoteComm::disconnected, this, &CChartDataCache::disconnected);
  }
}

CChartDataCache::~CChartDataCache() {
  QVector<long long> keys;
  for (const auto& entry : keyData)
    keys.append(entry.first.stock.nkey);
  if (comm_ && !keys.isEmpty())
    comm_->PushUnSubscribe(this, keys);
}

ChartReqKey CChartDataCache::key(short setcode, const char* code, Period period) const {
  return ChartReqKey(quotes_, setcode, code, period);
}

// Never makes a key. The pointer stays valid while other keys come and go, as map nodes do not
// move, until this key is erased.
ChartData* CChartDataCache::find(const ChartReqKey& key) {
  auto it = keyData.find(key);
  return it == keyData.end() ? nullptr : &it->second;
}

bool CChartDataCache::addKey(const ChartReqKey& key, short setcode, const char* code,
                             long_short from, long_short to) {
  // A known key is not loaded again and keeps the span it was first given; the signal tells the
  // new user that bars may already be there to read.
  if (ChartData* known = find(key)) {
    ++known->refCount;
    emit dataCached(setcode, QString::fromLatin1(code ? code : ""), key.period, 0);
    return true;
  }
  // try_emplace builds the series in its node, because its atomic members cannot be copied or
  // moved.
  ChartData& data = keyData.try_emplace(key, context_.RecentNum()).first->second;
  data.refCount = 1;
  data.timeFrom = from;
  data.timeTo = to;
  if (comm_)
    comm_->PushSubscribe(this, key.stock.nkey);
  return true;
}

bool CChartDataCache::AddDataType(short setcode, const char* code, Period period) {
  if (setcode == -1 || !IsChartCachePeriod(period))
    return false;
  return addKey(key(setcode, code, ChartCacheBasePeriod(period)), setcode, code, 0, 0);
}

namespace {

// The series a formula names: its own stock and period unless -1.
struct Need {
  short setcode;
  const char* code;
  Period period;
};
// Market and code are taken together from one source, the period on its own: a market of -1 with a
// period set reads the stock's own code at that other period. The code pointer is borrowed, not
// copied.
Need needOf(const CalcDataInfo& info, const tagCode& stock, Period period) {
  const bool own = info.nSetCode == -1;
  return {own ? short(stock.setcode) : info.nSetCode, own ? stock.code : info.szCode,
          info.nPeriod == -1 ? period : Period(info.nPeriod)};
}

}  // namespace

bool CChartDataCache::AddDataType(const CalcDataInfo& info, const tagCode& stock, Period period) {
  const Need need = needOf(info, stock, period);
  char code[sizeof info.szCode + 1] = {};
  // The same number of bytes is read whichever source was chosen, so stock.code must be at least
  // as long as szCode. The extra zero byte ends a code that fills the field.
  std::memcpy(code, need.code, sizeof info.szCode);
  return AddDataType(need.setcode, code, need.period);
}

bool CChartDataCache::AddDataType(short setcode, const char* code, Period period, long_short from,
                                  long_short to) {
  if (setcode == -1)
    return false;
  ChartReqKey k = key(setcode, code, period);
  k.similarK = 1;
  return addKey(k, setcode, code, from, to);
}

bool CChartDataCache::delKey(const ChartReqKey& key) {
  ChartData* data = find(key);
  if (!data)
    return false;
  --data->refCount;
  return true;
}

bool CChartDataCache::DelDataType(short setcode, const char* code, Period period, bool similarK) {
  if (!IsChartCachePeriod(period))
    return false;
  ChartReqKey k = key(setcode, code, ChartCacheBasePeriod(period));
  k.similarK = similarK ? 1 : 0;
  return delKey(k);
}

bool CChartDataCache::DelDataType(const CalcDataInfo& info, const tagCode& stock, Period period) {
  const Need need = needOf(info, stock, period);
  char code[sizeof info.szCode + 1] = {};
  std::memcpy(code, need.code, sizeof info.szCode);
  return DelDataType(need.setcode, code, need.period, false);
}

bool CChartDataCache::Cleanup() {
  QVector<long long> unused;
  for (auto it = keyData.begin(); it != keyData.end();) {
    if (it->second.refCount > 0) {
      ++it;
      continue;
    }
    pendingRequests.erase(it->first);
    lastSnapshots.erase(it->first);
    failedKeys_.erase(it->first);
    if (auto load = barLoads_.find(it->first); load != barLoads_.end()) {
      // Deleting the load drops its connection too, and an answer that still arrives finds no load
      // in ProcessData and is ignored.
      delete load->second;
      barLoads_.erase(load);
    }
    {
      std::lock_guard<std::mutex> lock(recordsLock_);
      rpsData.erase(it->first);
    }
    unused.append(it->first.stock.nkey);
    it = keyData.erase(it);
  }
  // The cache holds a stock once for all its keys: only stocks no key
  // still reads go.
  for (const auto& entry : keyData)
    unused.removeAll(entry.first.stock.nkey);
  if (comm_ && !unused.isEmpty())
    comm_->PushUnSubscribe(this, unused);
  return true;
}

// Registrations, wanted lengths and the relative-strength and breadth records stay as they are.
bool CChartDataCache::ResetCache() {
  for (auto& entry : keyData) {
    entry.second.bars.clear();
    entry.second.forwardBars.clear();
    entry.second.backwardBars.clear();
  }
  lastSnapshots.clear();
  failedKeys_.clear();
  // A stock whose quote is known loads now: after a reconnect its quote
  // may have come before the reset, and no other need come.
  if (!comm_)
    return true;
  for (auto& [key, data] : keyData) {
    CurrStockDataEx now;
    if (!comm_->GetCurrStockDataEx(key.stock, now))
      continue;
    // A refused request still counts when a load of the key is under way, since its answer can
    // fill the emptied series. Otherwise no snapshot is stored, and the load is left to the next
    // quote.
    const bool sent = key.similarK ? RequestAnalyData(key, data.timeFrom, data.timeTo) : RequestAnalyData(key, 0);
    if (sent || pendingRequests.count(key))
      lastSnapshots[key] = now;
  }
  return true;
}

bool CChartDataCache::RequestCacheLength(short setcode, const char* code, Period period, int count) {
  if (count < 0 || !IsChartCachePeriod(period))
    return false;
  const ChartReqKey k = key(setcode, code, ChartCacheBasePeriod(period));
  ChartData* data = find(k);
  if (!data || data->cacheLength >= count)
    return false;
  data->cacheLength.exchange(count);
  // The result is not needed: if a load is already running, its handler reads the raised length
  // and goes on asking. With 500 bars held and 800 wanted, the request starts at 500.
  requestOlder(k, data->bars.size());
  return true;
}

// A refused period, an unknown key and a registered series without bars all answer false with out
// empty.
bool CChartDataCache::GetCacheData(short setcode, const char* code, Period period, int adjust,
                                   bool similarK, std::vector<AnalyData>& out) {
  out.clear();
  if (!IsChartCachePeriod(period))
    return false;
  ChartReqKey k = key(setcode, code, ChartCacheBasePeriod(period));
  k.similarK = similarK ? 1 : 0;
  const ChartData* data = find(k);
  if (!data)
    return false;
  const std::deque<AnalyData>& series =
      adjust == 1 ? data->forwardBars : adjust == 2 ? data->backwardBars : data->bars;
  out.assign(series.begin(), series.end());
  return !out.empty();
}

bool CChartDataCache::GetRpsData(short setcode, const char* code, Period period,
                                 std::vector<rps_zb>& out) const {
  out.clear();
  // Built before the lock is taken, so the code lookup does not hold up other threads.
  const ChartReqKey k = key(setcode, code, period);
  std::lock_guard<std::mutex> lock(recordsLock_);
  auto it = rpsData.find(k);
  if (it == rpsData.end())
    return false;
  out.reserve(it->second.size());
  for (const auto& entry : it->second)
    out.push_back(entry.second);
  return !out.empty();
}

// Stocks of one group get the same records. They are copied under the lock, as onGsk may be
// resizing the vector on another thread.
bool CChartDataCache::GetGskData(short setcode, const char* code,
                                 std::vector<market_gsk>& out) const {
  const int group = GetGskType(setcode, code);
  if (group == -1)
    return false;
  std::lock_guard<std::mutex> lock(recordsLock_);
  auto it = gskData.find(group);
  if (it == gskData.end())
    return false;
  if (&out != &it->second)
    out = it->second;
  return !out.empty();
}

}  // namespace Orvex
