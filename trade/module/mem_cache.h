#pragma once
// CMemCache: the trade module's one object behind three services.
//  - The answer cache of the trader (mem_cache.cpp): gateway answers of the
//    cacheable function ids, kept a few seconds under a key made of the
//    request's customer id and body text, and the today positions (410503)
//    and today orders (410510) filed by position key from those answers.
//  - The trade-history store (history_store.cpp): "zotrade.db" in the home
//    (0600), the history-trade answers (411513) fetched month by month and
//    page by page, and the span of dates fetched per account.
//  - The trade-mark query service (trade_query.cpp): queries of group
//    "Global", topic "TradeQuery", answered on topic "TradeQuery" of the
//    group named by the query's "screenId". A query of a screen without a
//    logged-in account waits for the next login. The account's today orders
//    are asked again (410510, past the cache) after every cancel answer
//    and on a "TradeNotify" notice; once they are filed, every screen that
//    asked for a security's orders or fills gets them anew.
//
// Threads: the answer entries and both today maps are used under the
// recursive cache lock from any thread (look-ups on the sending thread,
// stores on the gateway's answer threads). Everything else runs on the
// object's thread (the GUI thread): the bus slot and the answers of its own
// requests are queued to it.

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "trade/session/trader_cache.h"

namespace LocalCommunication {
class EndPoint;
}
namespace QelmTrade {
class IResponse;
class ILoginSession;
}
class CSQLite3DB;
class QTimer;

// One stored answer.
struct CCacheITEM {
  int32_t validity = 0;   // seconds after storing during which it serves
  int64_t timeStored = 0; // seconds since the epoch, set by setCache
  std::string body;       // the answer body text
};

bool isSameMonth(const QString& a, const QString& b);

class CMemCache : public QObject, public zocomm::TraderCache {
 public:
  // The process-wide object, made on the first call (with the four
  // cacheable ids) on the calling thread; never destroyed, as the trader
  // that uses it may be torn down by the exit handlers (the trader's end
  // releases it).
  static CMemCache* GetInstance();

  // `ids`: the cacheable function ids separated by "|".
  explicit CMemCache(const QString& ids);
  ~CMemCache() override;

  // Opens the history store and starts the bus service.
  void Init() override;
  // Frees every entry, closes the store, stops the bus service. The today
  // maps stay.
  void Release() override;

  // --- answer cache ---
  bool needCache(const std::string& funcid) override;
  // A copy of the entry, taken under the lock; an expired entry is removed
  // and misses.
  std::pair<bool, CCacheITEM> getCache(const std::string& key);
  // Takes `item`, stamps it, replaces an entry of the same key and files the
  // answer's rows when the key's body names 410503 or 410510.
  void setCache(const std::string& key, CCacheITEM* item);
  bool delCache(const std::string& key);
  void cacheTodPosition(const std::string& body);
  void cacheTodEntrust(const std::string& body);
  static QString getLongFundid(const QString& fundid, const QString& orgid, const QString& kind);
  size_t entryCount();
  // Filed rows (JSON texts) by position key; copies taken under the lock.
  std::map<QString, QString> todayPositions();
  std::map<QString, std::map<QString, QString>> todayOrders();

  // The trader's road (zocomm::TraderCache).
  bool getCache(const std::string& key, std::string& body) override;
  void setCache(const std::string& key, const std::string& body, int validitySeconds) override;

  // --- trade-history store ---
  bool InitSqLiteDb();
  bool storeOpen() const;
  QString storePath() const;
  void checkDBCache(const QString& funcid, const QString& custid, const QString& fundid,
                    const QString& stkcode, const QString& start, const QString& end,
                    const QString& screenId);
  int sendHisTradeRTS(const QString& date, const QString& poststr, const QString& screenId);
  void cacheHisTrade(const QelmTrade::IResponse* answer);
  // The rows of an answer body (a JSON text with a "data" array).
  void cacheHisTrade(const std::string& body);
  // Designed without effect: nothing calls them.
  bool insertHisBs2db(const std::list<std::string>& rows);
  QString getHisBsDetailFromdb(const QString& a, const QString& b, const QString& c);
  bool updateHisMngTable(const QString& funcid, const QString& custid, const QString& fundid,
                         const QString& earliest, const QString& latest);
  bool insertHisMngTable(const QString& funcid, const QString& custid, const QString& fundid,
                         const QString& earliest, const QString& latest);
  QJsonArray getHisBsFromdb(const QString& stkcode, const QString& start, const QString& end);
  // Slot of the answers of this object's requests (411513 and 410413).
  void OnMessage(const QelmTrade::IResponse* answer);

  // --- trade-mark query service ---
  void onModuleMessage(QByteArray topic, QByteArray message, QByteArray group);
  void sendMsg(const QString& stkcode, const QString& start, const QString& end, const QString& screenId);
  bool getOrderAccFromRTS(const QString& custid);
  void CancelOrderFromRTS(const QString& custid, const QString& ordersno, const QString& orderdate,
                          const QString& screenId, const QString& objectId);
  // Today's orders of the account again, from the gateway: the cached
  // answers of 410510 go first. False when nothing could be sent.
  bool refreshOrdersFromRTS(const QString& custid);
  // Whether an answer of today's orders was asked for and not yet come.
  bool ordersRefreshing() const { return refreshing_ > 0; }
  bool getStkAssetFromRTS(const std::string& custid);

  // Designed without effect: nothing calls them.
  QString getStkAsset(const std::string& custid, const std::string& stkcode);
  QString getOrderAcc(const std::string& custid, const std::string& stkcode);
  bool Cache2File();
  std::map<std::string, CCacheITEM*> file2Cache();
  void CacheInterceptHandle(const std::string& key, const std::string& body);

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  static constexpr size_t kColumns = 11;
  // One trade in column order; a null text where the answer had no field.
  using TradeRow = std::array<QByteArray, kColumns>;
  void storeTrades(const std::vector<TradeRow>& rows);
  struct Span {
    QString start, end;
  };

  // Files each row of an answer body's "data" under its position key.
  template <typename File>
  void fileRows(const std::string& body, File file);

  // History walk.
  void startWalk(const Span& span, const QString& screenId);
  void finishWalk(const QString& screenId);
  void onHistoryAnswer(const QelmTrade::IResponse* answer, const QString& screenId);
  QelmTrade::ILoginSession* screenSession(const QString& screenId, QString* custid = nullptr);
  bool runStatement(const char* sql, std::initializer_list<QString> values);

  // Query service.
  void publish(const QString& screenId, const QByteArray& message);
  void answerOrders(const QString& cmd, const QString& key, const QString& stkcode, const QString& screenId);
  void answerCancel(const QelmTrade::IResponse* answer, const QString& screenId, const QString& objectId);
  // The screens' last order and fill queries answered again.
  void republishOrders();
  // Drops every cached answer of `funcid`.
  void dropCached(const char* funcid);
  void publishNotSent(const QString& ordersno, const QString& screenId, const QString& objectId);

  std::recursive_mutex lock_;
  std::map<std::string, std::unique_ptr<CCacheITEM>> entries_;
  std::map<QString, QString> positions_;
  std::map<QString, std::map<QString, QString>> orders_;
  QStringList cacheable_;
  std::unique_ptr<CSQLite3DB> db_;
  LocalCommunication::EndPoint* endpoint_ = nullptr;
  QString fetchStart_, fetchEnd_, fetchMonth_;
  QString pendingCode_, pendingStart_, pendingEnd_;
  // The later part of a query that needs both sides of the stored span:
  // walked when the earlier part is done.
  std::list<Span> queuedWalks_;
  int walkMonths_ = 0;
  QString lastPoststr_;
  // (screen, command) to the securities asked for, for republishOrders.
  std::map<std::pair<QString, QString>, std::set<QString>> watchers_;
  int refreshing_ = 0;
  // Queries of screens without a logged-in account yet (charts restored
  // before the login), by (screen, command, security): asked again when an
  // account logs in, a few times a second apart until the screen has one.
  std::map<std::tuple<QString, QString, QString>, QByteArray> waiting_;
  QTimer* retry_ = nullptr;
  int retries_ = 0;
  void retryWaiting();
};
