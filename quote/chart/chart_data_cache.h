#pragma once
// The process-wide store of chart bars. Charts, chart objects and the
// formula data provider register the (stock, period) series they need;
// the cache asks the quote communicator for the bars in chunks once the
// first quote of the stock arrives, keeps the raw series with its forward-
// and backward-adjusted copies, fetches the relative-strength and breadth
// records covering the bars, keeps the newest bars current from pushed
// quotes, and announces every change with dataCached.
//
// Owner: the quote-analysis context, which makes one in Initialize and
// deletes it in UnInitialize (COrvexGlobal::ChartCache).
//
// Threads: the GUI thread; answers and quotes reach it queued. The
// relative-strength and breadth records are also read by the formula data
// provider on the report grid's worker threads, so those two maps are
// guarded by a lock of their own.
//
// Failure: operations answer false for a refused period, market -1, an
// unknown key or a negative count, and change nothing then. Without a
// connection no request goes out and nothing is marked pending.

#include <quote/chart/chart_cache_records.h>
#include <quote/comm/quote_records.h>
#include <quote/facade/chart_records.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "formula/kernel/formular_c.h"

namespace Orvex {

class COrvexGlobal;
class CPanelLoad;
class CQuoteComm;
class CQuoteRequest;
class IQuoteLink;

class ORVEX_EXPORT CChartDataCache : public QObject {
  Q_OBJECT
 public:
  // Listens to the communicator of `context` (none for a context without
  // one: then nothing is ever requested).
  explicit CChartDataCache(COrvexGlobal& context);
  // Unsubscribes the stocks of every key in one call.
  ~CChartDataCache() override;

  // Registers a series of a kept period (21 shares the one-minute series).
  // A new key subscribes its stock to pushed quotes and waits for the first
  // quote; a known key counts one more user and is announced at once.
  bool AddDataType(short setcode, const char* code, Period period);
  // A formula's series: market and code of `info` unless its market is -1
  // (then `stock`'s), its period unless -1 (then `period`).
  bool AddDataType(const CalcDataInfo& info, const tagCode& stock, Period period);
  // A similar-K series: the bars between two bar times, the period as given.
  bool AddDataType(short setcode, const char* code, Period period, long_short from, long_short to);
  // One user less; the key and its bars stay until Cleanup.
  bool DelDataType(short setcode, const char* code, Period period, bool similarK);
  bool DelDataType(const CalcDataInfo& info, const tagCode& stock, Period period);
  // Erases the keys nobody uses and unsubscribes their stocks in one call.
  bool Cleanup();

  // Raises the wanted length of a series and asks for more bars; true when
  // it raised it. The custom form wants factor x count base bars and also
  // asks when the length is already that.
  bool RequestCacheLength(short setcode, const char* code, Period period, int count);
  bool RequestCacheLength(short setcode, const char* code, CustomPeriod period, int count);
  // Empties every series and the applied quotes and loads the bars anew:
  // at once for a stock whose quote the communicator holds, else on the
  // stock's next quote.
  bool ResetCache();
  bool LoadData() { return false; }

  // Copies a series: adjust 1 forward-adjusted, 2 backward-adjusted, else
  // raw. True when `out` is not empty.
  bool GetCacheData(short setcode, const char* code, Period period, int adjust, bool similarK,
                    std::vector<AnalyData>& out);
  // Bars of a custom period, combined from its base period's series.
  bool GetCacheData(short setcode, const char* code, CustomPeriod period, int adjust,
                    std::vector<AnalyData>& out);
  // The stock's relative-strength records of `period` (as given), oldest
  // first; any thread.
  bool GetRpsData(short setcode, const char* code, Period period, std::vector<rps_zb>& out) const;
  // The breadth records of the stock's market group; `out` stays as it was
  // when there are none. Any thread.
  bool GetGskData(short setcode, const char* code, std::vector<market_gsk>& out) const;

 signals:
  // type 0: the bars of a key changed; 1: relative-strength records of
  // (setcode, code, period) arrived; 2: breadth records of the group in
  // `period` arrived (setcode -1, empty code); 3 (kLoadFailed): the bars of
  // a key could not be loaded (see BarsFailed).
  void dataCached(short setcode, QString code, Period period, int type);

 public:
  static constexpr int kLoadFailed = 3;
  // The bars of the key are loaded by the panels' rule (CPanelLoad): an
  // empty, damaged or missing answer is asked again; true once the tries
  // are spent, until the stock's next quote starts a load again.
  bool BarsFailed(short setcode, const char* code, Period period) const;

 private:
  friend class ChartCacheTestAccess;

  ChartReqKey key(short setcode, const char* code, Period period) const;
  bool addKey(const ChartReqKey& key, short setcode, const char* code, long_short from,
              long_short to);
  bool delKey(const ChartReqKey& key);
  ChartData* find(const ChartReqKey& key);

  // Requests (chart_cache_requests.cpp).
  bool RequestAnalyData(const ChartReqKey& key, short start);
  bool RequestAnalyData(const ChartReqKey& key, long_short from, long_short to);
  bool requestOlder(const ChartReqKey& key, size_t bars);
  // Loads bars of `key` with the request `make` builds.
  bool sendBars(const ChartReqKey& key, std::function<CQuoteRequest*()> make);
  void barsLoaded(const ChartReqKey& key, bool loaded);
  void RequestRpsData(const ChartReqKey& key, long_short from, long_short to);
  void RequestGskData(const ChartReqKey& key, long_short from, long_short to, int group);
  void sendRecords(CQuoteRequest* request);
  void requestRecords(const ChartReqKey& key, const AnalyData* first, const AnalyData* last);
  void ProcessData();
  void onBars(const ChartReqKey& key, const char* body, long long length);
  void onAdjustedBars(const ChartReqKey& key, const char* body, long long length);
  void onSpan(const ChartReqKey& key, const char* body, long long length);
  void onRps(const ChartReqKey& key, const char* body, long long length);
  void onGsk(int group, const char* body, long long length);
  void adjust(const ChartReqKey& key, ChartData& data) const;
  void announce(const ChartReqKey& key, int type);
  void disconnected();

  // Live bars (chart_cache_live.cpp).
  void quoteChanged(QByteArray quotes);
  void UpdateData();
  void updateKey(const ChartReqKey& key, ChartData& data, CurrStockDataEx& stored,
                 const CurrStockDataEx& now, int tradingDate);
  void appendMinuteBars(const ChartReqKey& key, ChartData& data, const CurrStockDataEx& now);
  bool appendDayBar(const ChartReqKey& key, ChartData& data, CurrStockDataEx& stored,
                    const CurrStockDataEx& now, int tradingDate);

  COrvexGlobal& context_;
  const IQuoteLink& quotes_;
  CQuoteComm* comm_;  // null: nothing is requested

  std::map<ChartReqKey, ChartData> keyData;
  std::map<ChartReqKey, CQuoteRequest*> pendingRequests;  // not owned, never read
  std::map<ChartReqKey, CPanelLoad*> barLoads_;           // children of the cache
  std::set<ChartReqKey> failedKeys_;
  std::map<ChartReqKey, CurrStockDataEx> lastSnapshots;
  mutable std::mutex recordsLock_;  // rpsData and gskData
  std::map<ChartReqKey, std::map<long long, rps_zb>> rpsData;
  std::map<int, std::vector<market_gsk>> gskData;
};

}  // namespace Orvex
