#pragma once
// What the communicator has learnt from the quote servers, in memory: per
// market the server's market record, per stock its kinds, names, search
// keys, code-list record, latest snapshot, minutes, base data, capital
// changes and CDP values; the code lists derived from them; the server
// clock; and the trading-hours answers computed from all of these.
//
// Threads: any thread reads; the receive threads write. The stock cache
// and its derived lists sit under one read-write lock, the market
// cache under another; no operation holds both, nor takes one it holds
// again. Every lookup copies out
// (a key is never inserted by a lookup); every operation that fills a list
// clears it first. Unknown stocks are reported by the result (false, 0, 2
// decimals, an empty list or the invalid stock), never as an error.

#include <quote/comm/answer_unpack.h>
#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/chart_records.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <map>

namespace Orvex {

class ORVEX_EXPORT CQuoteCaches : public IQuoteFacts {
 public:
  struct StockCacheData {
    StockCodeType kinds{};
    tagCodeWithMultiNames stock{};
    QStringList searchKeys;  // code, names, then the pinyin spellings
    int16_t baseVersion = 0;
    int16_t capitalVersion = 0;
    bool pendingRemoval = false;
    bool baseFresh = false;
    bool capitalFresh = false;
    StkInfo codeRecord{};
    CurrStockDataEx snapshot{};
    QVector<MinuteData> minutes;
    BaseInfo baseInfo{};
    QVector<CWDATA> capitalChanges;
    CDPInfo cdp{};
  };

  struct MarketCacheData {
    HostMoreInfo info{};
    int32_t codeListStamp[2] = {0, 0};  // infdate and infhms the code list was completed for
    int32_t stockCount = 0;
  };

  // One stock of a code-list page, names already cleaned.
  struct CodeEntry {
    StockCodeType kinds{};
    tagCodeWithMultiNames stock{};
    QStringList searchKeys;
    StkInfo record{};
  };

  CQuoteCaches();
  ~CQuoteCaches() override;
  CQuoteCaches(const CQuoteCaches&) = delete;
  CQuoteCaches& operator=(const CQuoteCaches&) = delete;

  // Single-stock lookups.
  bool GetStock(long long key, tagCodeWithMultiNames& out) const;
  bool GetStock(long long key, tagCodeWithNkey& out) const;
  bool GetStockCode(const tagCodeWithNkey& stock, StkInfo& out) const;
  short GetPrecise(const tagCodeWithNkey& stock) const override;
  bool GetBaseInfo(const tagCodeWithNkey& stock, BaseInfo& out) const;
  bool GetCDP(const tagCodeWithNkey& stock, CDPInfo& out) const;
  bool GetCurrStockDataEx(const tagCodeWithNkey& stock, CurrStockDataEx& out) const;
  bool GetCurrStockDataEx(long long key, CurrStockDataEx& out) const;
  bool GetCurrStockDataEx(const tagCode& stock, CurrStockDataEx& out) const;
  void GetMinuteData(const tagCodeWithNkey& stock, QVector<MinuteData>& out) const;
  void GetGpCwData(const tagCodeWithNkey& stock, QVector<CWDATA>& out) const;
  // The last min(n, max) of the stock's n capital changes; how many.
  int GetGpCwData(const tagCodeWithNkey& stock, CWDATA* out, int max) const;
  // Replaces the snapshot of a cached stock; nothing for another.
  void SetCurrStockDataEx(const tagCodeWithNkey& stock, const CurrStockDataEx& quote);
  // Replaces the minutes of a cached stock; false for another.
  bool SaveMinuteData(const tagCodeWithNkey& stock, const QVector<MinuteData>& minutes);

  // Lists. -1: every cached stock; else the market's stock count.
  int GetStockNum(short market) const;
  void GetAllStockCode(QVector<tagCode>& out) const;
  void GetAllStockCode(QVector<tagCodeWithNkey>& out) const;
  void GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const;
  void FilterStockCode(short market, QVector<tagCodeWithNkey>& out) const;
  void FilterStockCode(short market, QVector<tagCodeWithMultiNames>& out) const;
  void FilterStockCode(const StockCodeType& kinds, QVector<tagCodeWithNkey>& out) const;
  void FilterStockCode(const StockCodeType& kinds, QVector<tagCodeWithMultiNames>& out) const;
  // A futures market's whole list, else the stocks sharing a kind with it.
  void FilterStockCode(const tagCodeWithNkey& stock, QVector<tagCodeWithNkey>& out) const;
  void FilterStockCode(const QString& code, QVector<tagCodeWithMultiNames>& out) const;
  bool FilterStockCode(const QString& code, tagCodeWithMultiNames& out) const;
  // The keyboard-wizard search: stocks of the kinds whose search keys hold
  // `text` (ignoring case), in key order, relevance = where it was found.
  void MatchStockCode(const QString& text, const StockCodeType& kinds, QVector<tagCodeWithRelate>& out) const;
  // Empties the market cache, then the stock cache and its lists. True.
  bool ClearDB();
  // Empties the market cache alone.
  void clearMarkets();

  // Trading hours (minutes of the day; see the .cpp for the rules).
  bool IsMarketOpend(short market) const;
  int GetMarketOpenDate(short market) const;  // -1 when unknown
  bool GetMarketOpenClose(short market, short* sections) const;
  bool GetStockOpenClose(const tagCodeWithNkey& stock, short* sections) const;
  int GetMinuteByMarket(const tagCodeWithNkey& stock, Period period, short n) const;
  int GetMinuteByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period, short n) const;
  int GetStandMinute(const tagCodeWithNkey& stock, short minute) const;
  int GetMinuteIdxByMarket(const tagCodeWithNkey& stock, Period period, short minute) const;
  int GetMinuteIdxByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period, short minute) const;
  bool GetMinuteSelection(const tagCodeWithNkey& stock, short& open, short& close, short minute) const;
  int GetMinuteCountByMarket(const tagCodeWithNkey& stock, Period period) const;
  int GetMinuteCountByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period) const;
  // The server clock: 0 until a market answer set it.
  long long GetServerTime() const override;
  int GetServerDate() const;  // yyyymmdd, local

  // Writers of the answer dispatch (receive threads), one record each.
  // A snapshot whose key is 0 or not cached changes nothing (false).
  bool updateSnapshot(const CurrStockDataEx& quote);
  void clearSnapshots();
  bool setCdp(long long key, const CDPInfo& cdp);
  // Base data of a cached stock, now as fresh as its code record says.
  bool setBaseInfo(long long key, const BaseInfo& base);
  bool setCapitalChanges(long long key, const CWDATA* records, int n);

  // The code-list refresh.
  // Takes the market records of a market answer; true when one of a
  // supported market is new or differs in its date or time stamp.
  bool updateMarkets(const HostMoreInfo* records, int n, const QVector<short>& supported);
  void setServerClock(const HostMoreInfo& record);
  // The first market (ascending) whose code list is stale.
  bool staleMarket(short& market, int& stockCount) const;
  bool marketData(short market, MarketCacheData& out) const;
  // The market's list is complete for its current record.
  void stampMarket(short market);
  void markPending(short market);
  void storeCodeEntry(const CodeEntry& entry);
  // Removes the stocks still pending; how many.
  int removePending();
  // Rebuilds the sorted lists and the base and capital queues.
  void rebuildLists();
  // The next batch of at most `max` queue entries from the queue's
  // position, which then moves on; false when the queue is done.
  bool nextBaseBatch(int max, QVector<tagCode>& batch, int& total, int& reached);
  bool nextCapitalBatch(int max, QVector<tagCode>& batch, int& total, int& reached);

 private:
  const StockCacheData* find(long long key) const;  // stockLock held
  bool sections(const tagCodeWithNkey& stock, short* out) const;
  bool nextBatch(const QVector<tagCode>& queue, std::atomic<int>& position, int max, QVector<tagCode>& batch,
                 int& total, int& reached);
  template <class Record>
  void filterByKinds(const StockCodeType& kinds, QVector<Record>& out) const;
  template <class Record>
  void marketList(short market, QVector<Record>& out) const;

  mutable QReadWriteLock stockLock_{QReadWriteLock::NonRecursive};
  std::map<long long, StockCacheData> stocks_;
  QVector<tagCodeWithMultiNames> allStocks_;
  QMap<short, QVector<tagCodeWithMultiNames>> marketStocks_;
  QHash<QByteArray, QVector<tagCodeWithMultiNames>> codeStocks_;
  QVector<tagCode> baseQueue_;
  QVector<tagCode> capitalQueue_;
  std::atomic<int> basePosition_{0};
  std::atomic<int> capitalPosition_{0};

  mutable QReadWriteLock marketLock_{QReadWriteLock::NonRecursive};
  std::map<short, MarketCacheData> markets_;

  // Written by the receive thread of a market answer, read anywhere.
  std::atomic<long long> serverTime_{0};
  std::atomic<long long> serverTimeTaken_{0};  // steady clock, nanoseconds
  std::atomic<bool> clockSet_{false};
};

}  // namespace Orvex
