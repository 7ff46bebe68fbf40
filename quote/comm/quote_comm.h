#pragma once
// The quote communicator: the one object through which the quote-analysis
// library talks to the quote servers. It owns the built-in level-1
// connection, a level-2 connection when the user's level is 2, and the
// connection of the outside communication plug-in when the configuration
// names one that loads; the request queue and its send thread; the market
// and heartbeat timers. After the connection of the requested level comes
// up it authorizes the user and starts the market refresh.
//
// It is also the quote caches (CQuoteCaches): every answer updates them on
// its receive thread before it reaches its request, and the market answer
// drives the start-up chain (markets, code lists page by page, base data,
// capital changes, block definitions) to NormalEnd. And it is the store of
// the user's blocks and watch list (CBlockStore), whose member changes it
// announces with zxgChanged, and the local history store (CQuoteHistory):
// once LoadDB opened it, the answers' bars, money flow and fund history go
// there unless a store was set.
//
// Threads: construction, Connect, Disconnect, SetAuthorize, the timers and
// onAuthorize run on the thread that owns it (the GUI thread); Disconnect
// must never run on a connection or the send thread. The handler calls
// come on connection threads. SendRequest and the request builders may be
// called on any thread. Signals are emitted on the thread of the event;
// receivers connect with the automatic type.

#include <quote/comm/block_store.h>
#include <quote/comm/comm_config.h>
#include <quote/comm/drop_tally.h>
#include <quote/comm/history_store.h>
#include <quote/comm/protocol_communication.h>
#include <quote/comm/push_holds.h>
#include <quote/comm/push_records.h>
#include <quote/comm/quote_caches.h>
#include <quote/comm/quote_history.h>
#include <quote/comm/quote_records.h>
#include <quote/comm/quote_request.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/period.h>
#include <quote/facade/system_records.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QVector>

#include <concurrentqueue/blockingconcurrentqueue.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

class QTimer;

namespace Orvex {

using long_short = uint32_t;  // the packed bar time

class ORVEX_EXPORT CQuoteComm : public QObject,
                               public IProtocolHandler,
                               public CQuoteCaches,
                               public CBlockStore,
                               public CQuoteHistory {
  Q_OBJECT
 public:
  using Connection = std::shared_ptr<IProtocolCommunication>;
  using RequestRef = std::shared_ptr<CQuoteRequest>;

  CQuoteComm();
  ~CQuoteComm() override;
  CQuoteComm(const CQuoteComm&) = delete;
  CQuoteComm& operator=(const CQuoteComm&) = delete;

  // Starts the communication with the servers of type 1 and 2 (others are
  // ignored) at `level` (1 or 2), stopping a running one first. False,
  // with nothing started, when no server of type 1 or 2 was given.
  bool Connect(QVector<QuoteServerInfo> servers, int level);
  // Stops everything: timers, send thread, connections, plug-in; queued
  // and pending requests are deleted without `response`. Always true.
  bool Disconnect();
  bool SetAuthorize(const QString& id);
  bool Authorize();
  // Not owned; asked for the formula engine at the end of every start-up,
  // for the first stock to show and for the pinyin table.
  void setContext(ICommContext* context) { context_ = context; }
  // The local stores in `folder`: "history" (CQuoteHistory) and the user
  // blocks' "block" (CBlockStore); false, both closed, when one can be
  // neither opened nor made afresh. A damaged store is set aside and made
  // afresh (a damaged "block" is announced by storeSetAside).
  bool LoadDB(const QDir& folder);
  // Closes "history", then "block"; stops at the first that fails.
  bool CloseAllDB();
  bool SaveDB();
  // Where bars, money flow, fund history and the stock text files go in
  // place of the local history store; none: the local history store while
  // it is open, else nothing is kept.
  void setHistoryStore(std::shared_ptr<IHistoryStore> store);

  bool IsConnected() const;
  bool IsPushConnected() const;
  bool IsInitialized() const { return initialized_; }
  Connection GetCurrentCommunication() const;
  // Level 1 or 2: that built-in connection; any other level: level 2 while
  // it is up, else level 1 while it is up, else none.
  Connection GetDefaultCommunication(int level) const;
  QuoteServerInfo GetConnectionInfo() const;
  // Whether `comm` is GetDefaultCommunication(0) now (holds no reference).
  bool IsDefaultCommunication(const IProtocolCommunication* comm) const;
  // Bit set of the levels up (1, 2), every connection counted.
  int connectedLevels() const { return connectedLevels_; }
  // 2 while a level-2 connection is up, else 1.
  int QuoteType() const { return (connectedLevels_ & 2) ? 2 : 1; }

  bool UpdateMarket();
  bool HeartBeat();
  void NormalEnd();
  void UpdateAllQuote() { NormalEnd(); }
  bool IsStartupRunning() const { return startupRunning_; }

  // The start-up chain after the market answer (startup_chain.cpp): the
  // next stale market's code list, or the rebuilt lists and the base data;
  // base data and capital changes in batches; the block definitions when
  // they are due; then NormalEnd. Each step runs when the answer of the
  // step before arrives; only the answer of the step's own request moves
  // the chain on (startup_retry.cpp). A step that ends without a usable
  // answer is sent again (CommSettings: startupRetries, startupRetryPause,
  // startupStepTimeout); when the retries are spent the chain fails:
  // startupRunning is cleared, the caches keep what was complete, and a
  // start-up reports complete(false) while a running system's refresh only
  // logs a warning. The next market refresh goes on where a failed or cut
  // chain stopped.
  void UpdateCodeList();
  void UpdateBase();
  void UpdateGbbq();
  bool IsNeedUpdateBlock() const;
  void UpdateBlockXml();
  // Price decimals: 3 for the kinds quoted in thousandths, else as given.
  static short ModifyPrecise(short market, const char* code, short decimals);
  static constexpr int kBaseBatch = 500;
  static constexpr int kCapitalBatch = 200;

  // The send path. SendRequest queues a request (false for null, for one
  // without sub-requests and when the queue cannot take it; the caller
  // keeps it then). From true on the communicator owns it; call it on the
  // thread that created the request.
  bool SendRequest(CQuoteRequest* request);
  // The pending request filed under `id`; the reference keeps it alive.
  RequestRef GetRequest(unsigned id) const;
  // Takes the request out of the pending maps; it is deleted once the
  // last reference is gone.
  void FreeRequest(CQuoteRequest* request);
  int pendingCount() const;
  // A connection dropped the answer to `requestId` (it failed a check, or
  // its body did not inflate); 0 names a push. For the start-up chain's
  // step this is a failed attempt; any other pending request ends at once
  // with empty answers, so its creator hears of the failure. Every drop is
  // counted (CDropTally). Any thread.
  void AnswerDropped(uint32_t requestId);
  // A push from the push channel that could not be read, or one taken
  // whole: they decide whether the pushes count as degraded.
  void PushDropped();
  void PushTaken();
  // Pushes keep failing: the link is up but its quotes do not arrive.
  bool IsPushDegraded() const { return drops_.degraded(); }
  const CDropTally& drops() const { return drops_; }

  static long long GetNKey(short setcode, const char* code) { return Orvex::GetNKey(setcode, code); }
  static long long GetNKey(const tagCode& stock) { return Orvex::GetNKey(stock); }

  // IProtocolHandler, on the reporting connection's thread.
  void onConnected(IProtocolCommunication* comm) override;
  void onDisconnected(IProtocolCommunication* comm, const char* reason) override;
  void onConnectionDegeneration(IProtocolCommunication* comm) override;
  void onError(IProtocolCommunication* comm, const char* text) override;
  void handleData(IProtocolCommunication* comm, const tagAnsHeader* answer) override;

  // The request catalogue (request_catalogue.cpp). Each builder returns a
  // new request, owned by the caller until SendRequest, or null while no
  // connection is up. Counts are the entries the caller's arrays hold; a
  // negative count or a null array copies none.
  CQuoteRequest* GetMultiQuote(short n, const tagCode* codes);
  CQuoteRequest* GetMultiQuote(short domain, short sortField, short start, short count, short direction);
  CQuoteRequest* GetMultiQuoteExCode(short domain, short sortField, short start, short count, short direction);
  CQuoteRequest* GetMultiQuoteEx(short domain, short sortField, short start, short count, short direction,
                                 short n, const short* fields);
  CQuoteRequest* GetBlockMemberQuoteEx(const char* block, short sortField, short start, short count,
                                       short direction, short n, const short* fields);
  CQuoteRequest* GetMultiQuoteWithCalcData(short n, const tagCode* codes);
  // The steps of the start-up refresh send themselves: true when queued.
  bool GetStockInfo(short market, short start);
  bool GetHostMoreInfo();
  bool DownloadBase(short n, tagCode* codes);
  bool DownloadGbbq(short n, tagCode* codes);
  bool DownloadBlockXml();
  bool DownloadAverageFile();
  CQuoteRequest* GetPreDownInfo();
  CQuoteRequest* GetFundCodeList();
  CQuoteRequest* GetBondCodeList();
  CQuoteRequest* GetFormularCodelist();

  // Push (push_relay.cpp). Subscriptions are counted per stock and
  // subscriber (a panel, a board, the chart cache, the bus relay): each
  // subscriber holds a stock once however often it subscribes, a stock is
  // pushed while any subscriber holds it, and an unsubscription ends only
  // the caller's own hold (one it does not hold changes nothing). A
  // subscriber's holds end when it is destroyed. The communicator keeps the
  // holds across lost links, level changes and Disconnect, and hands the
  // stocks held to the connection that serves: the plug-in's when it takes
  // them, else the default one; an unsubscription goes where the stock's
  // subscription went. A subscription of a stock held already brings its
  // cached snapshot through quoteChanged at once. False for no keys, key 0
  // or no subscriber, and when the connection asked refused; holds made
  // without a connection wait for one. Any thread; the subscriber is only
  // an identity.
  //
  // The relays run on the push threads: PushHQ caches the snapshots of
  // cached stocks and emits quoteChanged with all of them; PushTick emits
  // tickChanged; PushMinute saves the minutes and answers the request
  // waiting for them (the coded minutes are the codedLength bytes behind
  // `ans`).
  bool PushSubscribe(const QObject* subscriber, QVector<long long> keys);
  bool PushSubscribe(const QObject* subscriber, long long key);
  bool PushUnSubscribe(const QObject* subscriber, QVector<long long> keys);
  bool PushUnSubscribe(const QObject* subscriber, long long key);
  void PushUnSubscribeAll(const QObject* subscriber);
  // How many subscribers hold the stock; every stock held, ascending.
  int PushHolders(long long key) const;
  QVector<long long> PushSubscribedKeys() const;
  void PushHQ(QVector<CurrStockDataEx> quotes);
  void PushTick(const Push_TickB* ticks, int n);
  void PushMinute(const combzst_req* req, const combzst_ans* ans, int codedLength);

  // The cache and history reads of the same names stay visible.
  using CQuoteCaches::GetCDP;
  using CQuoteCaches::GetMinuteData;
  using CQuoteHistory::GetAnalyData;
  using CQuoteHistory::GetHisFundData;
  using CQuoteHistory::GetTickData;
  CQuoteRequest* GetMinuteData(long long key, int days);
  CQuoteRequest* GetHisMinuteData(const tagCode& stock, int date);
  CQuoteRequest* GetMmld(const tagCode& stock);
  CQuoteRequest* GetLead(const tagCode& stock);
  CQuoteRequest* GetCDP(const tagCode& stock);
  CQuoteRequest* GetPriceVolTable(const tagCode& stock);
  CQuoteRequest* GetHisPriceVolTable(const tagCode& stock, int date);
  CQuoteRequest* GetTickData(const tagCode& stock, short start, short count);
  CQuoteRequest* GetHisTickData(const tagCode& stock, int date, short start, short count);
  CQuoteRequest* GetAnalyData(const tagCode& stock, short start, short count, short period, short multiplier);
  CQuoteRequest* GetAnalyData(const tagCode& stock, long_short from, long_short to, short period,
                              short multiplier);
  CQuoteRequest* GetHisFundData(const tagCode& stock, short p1, short p2, short p3, short p4);
  CQuoteRequest* GetAuctionData(const tagCode& stock);
  CQuoteRequest* GetAuctionDataEx(const tagCode& stock);
  CQuoteRequest* GetKcbData(const tagCode& stock);
  CQuoteRequest* GetKcbDataEx(const tagCode& stock);
  CQuoteRequest* GetMoneyFlow(const tagCode& stock);
  CQuoteRequest* GetLevelData(const tagCode& stock);
  CQuoteRequest* GetStrategyRPS(const tagCode& stock, Period period, long long from, long long to);
  CQuoteRequest* GetStrategyGSK(long long from, long long to, int p1);

  // Level 2 only.
  CQuoteRequest* Get1000MMPData(const tagCode& stock);
  CQuoteRequest* GetMMPTick(const tagCode& stock, double price);
  CQuoteRequest* GetMMPTickEx(const tagCode& stock, double price, int count);
  CQuoteRequest* GetDetailCJTick(const tagCode& stock, int start);
  CQuoteRequest* GetDetailOrder(const tagCode& stock, int start);

  CQuoteRequest* GetAllMoneyFlow(const tagCode& stock, short p1, int p2, int p3);
  CQuoteRequest* GetOneMoneyFlow(const tagCode& stock, short p1, int p2, int p3);
  CQuoteRequest* GetXdayMoneyFlow(const tagCode& stock, short p1, int p2, int p3);
  CQuoteRequest* GetHisMoneyFlow(const tagCode& stock, short period, int start, int count);
  CQuoteRequest* GetHisMoneyFlow(const tagCode& stock, short period, long_short from, long_short to,
                                 int start, int count);
  CQuoteRequest* GetHisXdayMoney(const tagCode& stock, short p1, long_short from, int p2);
  CQuoteRequest* GetServerCalcData(unsigned char market, const char* code, short p1, int p2, int p3);
  CQuoteRequest* GetServerCalcHisData(unsigned char market, const char* code, long from, long to,
                                      short p1, int p2, int p3);
  CQuoteRequest* GetBigVolData(int p1);
  CQuoteRequest* GetZHSort(int p1, int p2);
  CQuoteRequest* GetFundZHSort(int p1, int p2);
  CQuoteRequest* GetCloudCalcSort(int p1);
  CQuoteRequest* GetStrategyZB(short domain, short column, short start, short count, short direction);

  CQuoteRequest* GetAllYjReq(const char* code, int p1, short p2, int p3);
  CQuoteRequest* GetAllYjReq(int p1, short p2, int p3);
  CQuoteRequest* GetAllYjReq(short p1, short p2);
  CQuoteRequest* GetFormularlistReq(short p1, short p2);
  CQuoteRequest* GetZBXGReq(short p1, unsigned long long p2, short p3, short p4);
  CQuoteRequest* GetDayBkUpDownReq(unsigned long long p1, short p2, short p3);
  CQuoteRequest* AddFormularGroup(const char* a, const char* b, short n, const tagCode_old* codes);
  CQuoteRequest* ModifyFormularGroup(const char* a, const char* b, const char* c);
  CQuoteRequest* DeleteFormularGroup(const char* a, const char* b, short n, const tagCode_old* codes);
  CQuoteRequest* GetStrategyCenterList(const char* id, int p1);
  CQuoteRequest* GetStrategyCenterProfit(const char* id, int p1, int p2);
  CQuoteRequest* GetStrategyCenterSuccess(const char* id);
  CQuoteRequest* GetStrategyOneKey(const char* id, int p1);
  CQuoteRequest* GetStrategyOneKeyProfit(const char* id, int p1, int p2);
  CQuoteRequest* GetStrategyOneKeyResult(const char* id, int p1, int p2);
  CQuoteRequest* GetStrategyPool(const char* id, int p1, int p2);
  CQuoteRequest* GetBigDataCXQN(const char* id, int p1);
  CQuoteRequest* GetBigDataJHJJ(const char* id, int p1);
  CQuoteRequest* GetBigDataZTZY(const char* id, int p1);
  CQuoteRequest* GetStrategyCenterJRTC(const char* id, int p1);
  CQuoteRequest* GetStrategyCenterDQCC(const char* id);
  CQuoteRequest* GetStrategyCenterCLNG(const char* id, int rows);
  CQuoteRequest* GetStrategyHisSingleReq(const char* a, const char* b, const tagCode& stock);
  CQuoteRequest* GetStrategyRMQLDTXGData(int p1, int n, const char codes[][32]);
  CQuoteRequest* GetStrategyJZTZData(int p1, const char* id);
  CQuoteRequest* GetZdfSection();
  CQuoteRequest* GetZdfResult(int p1);
  CQuoteRequest* GetZdfPrfit();
  CQuoteRequest* GetZdfZdt();
  CQuoteRequest* GetZOZBZTResult();
  CQuoteRequest* GetZdtResult(short p1);
  CQuoteRequest* CommonJsonRequest(const char* text, int length);

 public slots:
  void onAuthorize();

 signals:
  void connected();
  void disconnected(QString reason);
  void complete(bool success);
  void sourceTypeChanged(int type);
  void pushServerStateUpdate();
  void initializeProgress(QString describe, int total, int step);
  void quoteChanged(QByteArray quotes);
  void tickChanged(QByteArray tickData);
  // Bars of a stock and period reached the local history store (an answer
  // of bars by date range); on the receive thread.
  void historyChanged(qint64 key, short period);
  void authorized(bool success, QString reason);
  void zxgChanged(int domain, QVector<int64_t> vecKeys);
  // The user-block database at `path` was damaged: it now lies at
  // `keptAs` and a new one started from the packaged database.
  void storeSetAside(QString path, QString keptAs);

 private:
  friend class CommTestAccess;  // tests and fuzzers file requests directly

  // The answer dispatch (quote_dispatch.cpp).
  void dispatchPushed(const tagAnsHeader* answer);
  bool answersRequest(const tagAnsHeader* answer, CQuoteRequest& request);
  // The start-up chain's outstanding request (startup_retry.cpp).
  struct ChainStep {
    uint32_t requestId = 0;
    int level = 0;
    QByteArray payload;  // of its one sub-request, the request type first
    int attempt = 0;     // earlier sendings of the same step
    std::chrono::steady_clock::time_point due;  // its answer's deadline, or when it goes again
    bool waiting = false;                       // failed, to be sent again at `due`
  };
  // Queues a step of the chain; outside a running chain a plain request.
  bool sendStep(CQuoteRequest* request);
  // The step, taken out, when `requestId` is the one it awaits.
  std::optional<ChainStep> claimStep(uint32_t requestId);
  void stepFailed(ChainStep step, const char* why);
  void chainFailed(const ChainStep& step);
  // The send thread's turn: time-outs and the pauses before a retry.
  void sweepSteps();
  // A lost link: the step counts as a failed attempt when the chain, run
  // again on the next link, reaches it.
  void interruptSteps();
  void dropSteps();

  void dispatchAnswer(const tagAnsHeader* answer, CQuoteRequest& request, QByteArray& stored,
                      const ChainStep* step);
  void updateSnapshots(const tagAnsHeader* answer, bool signal);
  void onMinutes(const tagAnsHeader* answer);
  std::shared_ptr<IHistoryStore> historyStore() const;
  // The start-up chain's answers (startup_chain.cpp).
  // Each takes the answer into the caches; `step` (null for an answer to
  // some other request) moves the chain on.
  void onMarketAnswer(const tagAnsHeader* answer, const ChainStep* step);
  void onCodeListPage(const tagAnsHeader* answer, CQuoteRequest& request, QByteArray& stored,
                      const ChainStep* step);
  CodeEntry codeEntryOf(const char* record, int type, short market);
  void onBaseData(const tagAnsHeader* answer, const ChainStep* step);
  void onCapitalChanges(const tagAnsHeader* answer, const ChainStep* step);
  void onBlockText(const tagAnsHeader* answer, const ChainStep* step);

  void SendThread();
  bool waitForConnection();
  void fileRequest(const RequestRef& request);
  void expireRequests();
  bool isBuiltin(IProtocolCommunication* comm) const;
  void loadPlugin(int level);
  CQuoteRequest* NewRequest(int level) const;
  bool SendOwned(CQuoteRequest* request);
  template <typename Fill>
  CQuoteRequest* Single(int level, int16_t type, long long size, Fill fill);
  CQuoteRequest* SplitCodes(int16_t type, short n, const tagCode* codes);

  std::string macAddress_;
  std::string cpuId_;
  QString authorizeId_;
  std::atomic<ICommContext*> context_{nullptr};
  mutable std::mutex historyLock_;
  std::shared_ptr<IHistoryStore> history_;
  std::atomic<bool> firstEnd_{true};  // the first NormalEnd shows a stock
  // A link came up again after the start-up: its refresh ends in
  // complete(true) even when the markets did not change.
  std::atomic<bool> relinked_{false};
  CDropTally drops_;

  moodycamel::BlockingConcurrentQueue<CQuoteRequest*> requestQueue_;
  mutable std::shared_mutex requestLock_;  // the two maps only
  std::map<CQuoteRequest*, std::chrono::steady_clock::time_point> sentTimes_;
  std::map<uint32_t, RequestRef> pendingById_;

  std::atomic<int> requestedLevel_{0};
  std::atomic<int> connectedLevels_{0};
  std::atomic<int> builtinLevels_{0};
  std::atomic<bool> stopped_{true};
  std::atomic<bool> initialized_{false};
  std::atomic<bool> startupRunning_{false};
  // Set once a chain went past the market answer, cleared by NormalEnd: a
  // failed or cut chain is taken up again by the next refresh.
  std::atomic<bool> chainPending_{false};
  std::mutex chainLock_;  // the two steps only
  std::optional<ChainStep> step_;
  std::optional<ChainStep> interrupted_;
  std::mutex levelWaitLock_;  // with levelCv_: the send thread's wait for a link
  std::condition_variable levelCv_;
  std::thread sendThread_;

  // Written by Connect and Disconnect; copied by other threads.
  mutable std::recursive_mutex connectionLock_;
  Connection level1Connection_;
  Connection level2Connection_;
  Connection currentConnection_;
  QLibrary pluginLibrary_;

  QTimer* heartBeatTimer_ = nullptr;
  QTimer* marketTimer_ = nullptr;

  // Push subscriptions (push_relay.cpp).
  bool pushChange(const QObject* subscriber, const QVector<long long>& keys, bool subscribe);
  // Hands held stocks to a connection, the plug-in first; none up: to the
  // level-1 connection, which sends them when its link comes. False when
  // the connection refused.
  bool placePush(const QVector<long long>& keys);
  bool endPush(const QVector<long long>& keys);
  void watchSubscriber(const QObject* subscriber);
  void followDefaultConnection();
  // The cached snapshots of `joined` out through quoteChanged.
  void sendHeldSnapshots(const QVector<long long>& joined);
  mutable std::recursive_mutex pushLock_;  // the three members below and the calls they cause
  CPushHolds holds_;
  std::map<long long, Connection> carriers_;  // absent: waiting for a connection
  std::map<const QObject*, QMetaObject::Connection> watched_;
};

}  // namespace Orvex
