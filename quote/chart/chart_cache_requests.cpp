// The chart data cache's requests and the answers they bring: bars back
// from the newest (1366, or 1370 adjusted by the server), bars between two
// times (1367), relative-strength (20201) and breadth records (20202).
// Every count of an answer is read only as far as its body holds records.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "quote/chart/chart_data_cache.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

constexpr long long kDateScale = 1000000000LL;
constexpr long long kBar = sizeof(AnalyData);

// Copies the value out because offsets such as 33 or 47 need not suit the type's alignment. A
// field that does not lie wholly inside the data reads as 0, so a cut-off count means no records.
template <typename T>
T fieldAt(const char* data, long long length, long long offset) {
  T v{};
  if (offset >= 0 && offset + static_cast<long long>(sizeof v) <= length)
    std::memcpy(&v, data + offset, sizeof v);
  return v;
}

// Whether the i16 count at `at` is one the body holds whole: records of
// `size` bytes from `from`. An empty body holds none.
bool counted(const char* body, long long length, long long at, long long from, long long size) {
  // A body shorter than its head fails, while a full head with count 0 passes, so an answer
  // without bars still ends its load as a success.
  if (length < from)
    return false;
  const long long n = fieldAt<int16_t>(body, length, at);
  return n >= 0 && n * size <= length - from;
}

// A count of records of `size` bytes from `from`, cut to what the body holds.
long long fitting(long long count, long long length, long long from, long long size) {
  if (count <= 0 || from > length)
    return 0;
  return std::min(count, (length - from) / size);
}

// The caller bounds n with fitting first, as nothing here knows the body's length. The bytes are
// copied because a body offset of 2 or 49 need not be aligned for a bar.
std::vector<AnalyData> barsAt(const char* body, long long from, long long n) {
  std::vector<AnalyData> bars(size_t(std::max(n, 0LL)));
  if (n > 0)
    std::memcpy(static_cast<void*>(bars.data()), body + from, size_t(n * kBar));
  return bars;
}

// The sub-request a bar or record answer belongs to.
struct SubRequest {
  const char* payload = nullptr;
  long long length = 0;
  template <typename T>
  T at(long long offset) const {
    return fieldAt<T>(payload, length, offset);
  }
  QByteArray code() const {
    char text[33] = {};
    if (length >= 36)
      std::memcpy(text, payload + 4, 32);
    return QByteArray(text);
  }
};

SubRequest subRequestOf(CQuoteRequest& request) {
  SubRequest sub;
  const char* raw = request.request(0);
  if (!raw)
    return sub;
  tagReqHeader header;
  std::memcpy(&header, raw, sizeof header);
  sub.payload = raw + kRequestHeaderSize;
  sub.length = header.payloadLength;
  return sub;
}

}  // namespace

// Each key has one CPanelLoad, made on first use and reused for later loads. The load calls the
// function below for an attempt, and the null put into pendingRequests beforehand shows afterwards
// whether the first one was sent. start must therefore make that attempt before it returns.
bool CChartDataCache::sendBars(const ChartReqKey& key, std::function<CQuoteRequest*()> make) {
  CPanelLoad*& load = barLoads_[key];
  if (!load) {
    load = new CPanelLoad(this);
    connect(load, &CPanelLoad::finished, this, [this, key](bool loaded) { barsLoaded(key, loaded); });
  }
  failedKeys_.erase(key);
  pendingRequests[key] = nullptr;
  load->start([this, key, make = std::move(make)]() -> CQuoteRequest* {
    CQuoteRequest* request = make();
    if (!request)
      return nullptr;
    connect(request, &CQuoteRequest::response, this, &CChartDataCache::ProcessData);
    if (!comm_->SendRequest(request)) {
      delete request;
      return nullptr;
    }
    pendingRequests[key] = request;
    return request;
  });
  // Not even the first attempt went out (no link): nothing is pending.
  if (pendingRequests[key] == nullptr) {
    load->stop();
    pendingRequests.erase(key);
    return false;
  }
  return true;
}

void CChartDataCache::barsLoaded(const ChartReqKey& key, bool loaded) {
  // Until this entry goes, both RequestAnalyData forms refuse the key, so a finished load has to
  // clear it whether or not it succeeded.
  pendingRequests.erase(key);
  if (loaded)
    return;
  // Nothing is drawn from bars that never came; the next quote asks again.
  failedKeys_.insert(key);
  lastSnapshots.erase(key);
  announce(key, kLoadFailed);
}

bool CChartDataCache::BarsFailed(short setcode, const char* code, Period period) const {
  return failedKeys_.count(key(setcode, code, ChartCacheBasePeriod(period))) != 0;
}

// start counts bars back from the newest, so passing the number already held asks for the next
// older ones. A false answer can also mean that a load of the key is still under way.
bool CChartDataCache::RequestAnalyData(const ChartReqKey& key, short start) {
  if (!comm_ || pendingRequests.count(key))
    return false;
  const short count = short(std::clamp(context_.RecentNum(), 0, int(SHRT_MAX)));
  CQuoteComm* comm = comm_;
  return sendBars(key, [comm, key, start, count] {
    return comm->GetAnalyData(key.stock, start, count, short(key.period), 1);
  });
}

bool CChartDataCache::RequestAnalyData(const ChartReqKey& key, long_short from, long_short to) {
  if (!comm_ || pendingRequests.count(key))
    return false;
  CQuoteComm* comm = comm_;
  return sendBars(key, [comm, key, from, to] { return comm->GetAnalyData(key.stock, from, to, short(key.period), 1); });
}

// The start of a bar request is 16 bits wide: a series never grows past
// what it can address, and no start ever wraps.
bool CChartDataCache::requestOlder(const ChartReqKey& key, size_t bars) {
  // With 32767 bars held one more request can go out; with 32768 the cast would give -32768.
  if (bars > size_t(SHRT_MAX))
    return false;
  return RequestAnalyData(key, short(bars));
}

void CChartDataCache::sendRecords(CQuoteRequest* request) {
  if (!request)
    return;
  connect(request, &CQuoteRequest::response, this, &CChartDataCache::ProcessData);
  if (!comm_->SendRequest(request))
    delete request;
}

void CChartDataCache::RequestRpsData(const ChartReqKey& key, long_short from, long_short to) {
  if (!comm_ || IsQHMarket(key.stock.setcode) || key.period != PERIOD_DAY)
    return;
  sendRecords(comm_->GetStrategyRPS(key.stock, key.period, from * kDateScale, to * kDateScale));
}

void CChartDataCache::RequestGskData(const ChartReqKey& key, long_short from, long_short to,
                                     int group) {
  if (!comm_ || group == -1)
    return;
  sendRecords(comm_->GetStrategyGSK(from * kDateScale, to * kDateScale, group));
}

// Covers just the bars of one chunk, so each part of a long series brings its own records. Both
// pointers must be valid; the callers here return earlier when a chunk is empty.
void CChartDataCache::requestRecords(const ChartReqKey& key, const AnalyData* first,
                                     const AnalyData* last) {
  RequestRpsData(key, first->time, last->time);
  RequestGskData(key, first->time, last->time, GetGskType(key.stock.setcode, key.stock.code));
}

// _TQData works on a contiguous buffer, which a deque cannot offer, hence the copy. Both adjusted
// series are rebuilt whole each time, and the series must hold at least one bar, as the last index
// passed is m - 1.
void CChartDataCache::adjust(const ChartReqKey& key, ChartData& data) const {
  const long m = long(data.bars.size());
  std::vector<AnalyData> copy(data.bars.begin(), data.bars.end());
  _TQData(key.stock, copy.data(), 0, m - 1, m, 1, short(key.period));
  data.forwardBars.assign(copy.begin(), copy.end());
  // Starts again from the raw bars; otherwise the backward adjustment would be applied on top of
  // the forward one.
  copy.assign(data.bars.begin(), data.bars.end());
  _TQData(key.stock, copy.data(), 0, m - 1, m, 2, short(key.period));
  data.backwardBars.assign(copy.begin(), copy.end());
}

void CChartDataCache::announce(const ChartReqKey& key, int type) {
  emit dataCached(key.stock.setcode, QString::fromLatin1(key.stock.code), key.period, type);
}

// Answers to bar and record requests alike arrive here. The type in the answer's header picks the
// handler, while stock and period are read back from the request that was sent, so the slot relies
// on sender() being that request.
void CChartDataCache::ProcessData() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  const char* answer = request->answer(0);
  const SubRequest sub = subRequestOf(*request);
  if (!answer || !sub.payload || request->answerSize(0) < kAnswerHeaderSize)
    return;
  const long long length = request->answerSize(0) - kAnswerHeaderSize;
  const int type = fieldAt<int32_t>(answer, kAnswerHeaderSize, 33);
  const char* body = answer + kAnswerHeaderSize;
  const QByteArray code = sub.code();
  const short market = sub.at<int16_t>(2);
  switch (type) {
    case 1366:
    case 1370:
    case 1367: {
      ChartReqKey k = key(market, code.constData(), Period(sub.at<int16_t>(36)));
      k.similarK = type == 1367 ? 1 : 0;
      auto load = barLoads_.find(k);
      // Only the answer the key's load awaits: a superseded attempt's is late.
      if (load == barLoads_.end() || !load->second->owns(request))
        break;
      // A 1370 answer gives one count for three series, so a count of 100 needs room for 300 bars
      // after the 2-byte head.
      const bool whole = type == 1367   ? counted(body, length, 47, 49, kBar)
                         : type == 1370 ? counted(body, length, 0, 2, 3 * kBar)
                                        : counted(body, length, 0, 2, kBar);
      if (!whole) {
        load->second->failed(length == 0 ? "empty answer" : "count does not fit its body");
        break;
      }
      // Ended before the answer asks for the next part, which is a load of its own.
      load->second->succeeded();
      if (type == 1366)
        onBars(k, body, length);
      else if (type == 1370)
        onAdjustedBars(k, body, length);
      else
        onSpan(k, body, length);
      break;
    }
    case 20201:
      onRps(key(market, code.constData(), Period(sub.at<int32_t>(36))), body, length);
      break;
    case 20202:
      onGsk(sub.at<int32_t>(18), body, length);
      break;
    default:
      break;
  }
}

// Puts a chunk of older bars in front of those held and keeps asking until the wanted length is
// reached. With a RecentNum of 500 and 1200 bars wanted, the starts are 0, 500 and 1000, giving
// 1500 bars if each answer is full. An answer without bars ends the chain.
void CChartDataCache::onBars(const ChartReqKey& key, const char* body, long long length) {
  const long long n = fitting(fieldAt<int16_t>(body, length, 0), length, 2, kBar);
  if (n <= 0)
    return;
  const std::vector<AnalyData> chunk = barsAt(body, 2, n);
  // An answer for a key erased meanwhile makes it anew, unused.
  ChartData& data = keyData.try_emplace(key, context_.RecentNum()).first->second;
  data.bars.insert(data.bars.begin(), chunk.begin(), chunk.end());
  requestRecords(key, &chunk.front(), &chunk.back());
  adjust(key, data);
  // A negative wanted length counts as 0; converted directly to size_t it would become huge and
  // never be reached.
  if (data.bars.size() < size_t(std::max(data.cacheLength.load(), 0LL)))
    requestOlder(key, data.bars.size());
  announce(key, 0);
}

// The body holds n raw, n forward-adjusted and n backward-adjusted bars in that order, so adjust
// is not called. With n = 200 the forward part is bars 200 to 399 and the backward part 400 to
// 599.
void CChartDataCache::onAdjustedBars(const ChartReqKey& key, const char* body, long long length) {
  const long long n = fitting(fieldAt<int16_t>(body, length, 0), length, 2, 3 * kBar);
  if (n <= 0)
    return;
  const std::vector<AnalyData> all = barsAt(body, 2, 3 * n);
  requestRecords(key, &all[0], &all[size_t(n - 1)]);
  ChartData& data = keyData.try_emplace(key, context_.RecentNum()).first->second;
  data.bars.insert(data.bars.begin(), all.begin(), all.begin() + n);
  data.forwardBars.insert(data.forwardBars.begin(), all.begin() + n, all.begin() + 2 * n);
  data.backwardBars.insert(data.backwardBars.begin(), all.begin() + 2 * n, all.end());
  announce(key, 0);
  const size_t m = data.bars.size();
  if (m > 0 && m < size_t(std::max(data.cacheLength.load(), 0LL)))
    requestOlder(key, m);
}

// Bars between two times, continued while the server says more follow. A
// continuation starts at the last bar held, so bars the series already
// holds are not appended twice.
void CChartDataCache::onSpan(const ChartReqKey& key, const char* body, long long length) {
  constexpr long long kHead = 49;
  const long long n = fitting(fieldAt<int16_t>(body, length, 47), length, kHead, kBar);
  if (n <= 0)
    return;
  const std::vector<AnalyData> chunk = barsAt(body, kHead, n);
  ChartData& data = keyData.try_emplace(key, context_.RecentNum()).first->second;
  // If the series ends at time 105 and the chunk holds 105, 106 and 107, only 106 and 107 are
  // appended.
  auto fresh = chunk.begin();
  if (!data.bars.empty())
    fresh = std::find_if(chunk.begin(), chunk.end(),
                         [&](const AnalyData& bar) { return bar.time > data.bars.back().time; });
  // An answer that brings no later bar ends the chain even if it says more follow; asking again
  // from the same last bar could go on without end.
  if (fresh == chunk.end())
    return;
  data.bars.insert(data.bars.end(), fresh, chunk.end());
  requestRecords(key, &chunk.front(), &chunk.back());
  adjust(key, data);
  if (fieldAt<uint8_t>(body, length, 46) != 0)
    RequestAnalyData(key, data.bars.back().time, fieldAt<uint32_t>(body, length, 42));
  announce(key, 0);
}

void CChartDataCache::onRps(const ChartReqKey& key, const char* body, long long length) {
  const long long d = fieldAt<int32_t>(body, length, 0);
  if (d <= 0)
    return;
  // The d entries of 4 bytes before the record count are skipped: with d = 3 the count lies at 16
  // and the records start at 20.
  const long long countAt = 4 + 4 * d;
  const long long k = fitting(fieldAt<int32_t>(body, length, countAt), length, countAt + 4,
                           sizeof(rps_zb));
  if (k <= 0)
    return;
  {
    // The lock ends before the announcement: a directly connected slot that calls GetRpsData would
    // otherwise block on the mutex its own thread holds.
    std::lock_guard<std::mutex> lock(recordsLock_);
    auto& byTime = rpsData[key];
    for (long long i = 0; i < k; ++i) {
      rps_zb record;
      std::memcpy(&record, body + countAt + 4 + i * long(sizeof record), sizeof record);
      byTime[record.time] = record;
    }
  }
  announce(key, 1);
}

void CChartDataCache::onGsk(int group, const char* body, long long length) {
  const long long k = fitting(fieldAt<int32_t>(body, length, 0), length, 4, sizeof(market_gsk));
  if (k <= 0)
    return;
  {
    std::lock_guard<std::mutex> lock(recordsLock_);
    std::vector<market_gsk>& records = gskData[group];
    const size_t before = records.size();
    records.resize(before + size_t(k));
    std::memcpy(records.data() + before, body + 4, size_t(k) * sizeof(market_gsk));
    // Answers need not arrive in order of time, so the group is sorted after each append; records
    // of equal time keep their order of arrival.
    std::stable_sort(records.begin(), records.end());
  }
  emit dataCached(-1, QString(), Period(group), 2);
}

// Clearing the entries lets the keys be requested again after a reconnect, since a pending key is
// refused. The loads are stopped but kept, and sendBars starts them again.
void CChartDataCache::disconnected() {
  pendingRequests.clear();
  for (auto& entry : barLoads_)
    entry.second->stop();
}

}  // namespace Orvex
