#pragma once
// The quote-analysis context: the one process-wide object (Instance) through
// which every panel, chart, grid and tool of the library reaches shared
// state. It owns the configuration store, the link to the quote
// communicator, the chart data cache and the formula catalogue; it holds the
// skin engine, the pinyin table, the per-market K-line indicator layouts
// (kept by the configuration store), the keyboard command table, the current
// stock with the visit history, and the library's bus endpoint.
//
// Life: built with defaults, Initialize once at start-up, Connect,
// InitializeCalcInterface when the communicator's start-up chain ends,
// Disconnect and UnInitialize at shutdown. Other instances than Instance()
// exist only in tests, built with fakes.
//
// Threads: the GUI thread, with these exceptions: DebugMode is atomic; the
// pinyin table and the invalid stock are read-only after Initialize;
// InitializeCalcInterface, visitStock and setCurrentStock may be called from
// any thread and then run later on the context's thread; the relay maps are
// guarded by their own lock; the bus services run on bus threads and read
// the current stock under its own lock.
//
// Failure: Initialize returns false with errorMsg set; nothing throws.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/config.h>
#include <quote/orvex_global.h>
#include <quote/services/context/command_table.h>
#include <quote/services/context/context_hooks.h>
#include <quote/services/context/context_records.h>
#include <quote/services/context/quote_link.h>
#include <quote/services/pinyin.h>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

#include "common/platform/credential_store.h"

namespace LocalCommunication { class EndPoint; }
namespace OrvexSkin { class CSkinImplement; }

namespace Orvex {

class ORVEX_EXPORT COrvexGlobal : public QObject {
  Q_OBJECT
 public:
  // One market slot of the K-line indicator layouts.
  using kline_zb_item = MarketIndicators;

  // What a context is built with; empty members take the defaults.
  struct Parts {
    // Default: createQuoteLink, over a communicator that reads this
    // context's configuration.
    std::unique_ptr<IQuoteLink> quotes;
    // Default: the system's credential store, made by Initialize.
    std::unique_ptr<orvex::platform::CredentialStore> credentials;
    ContextHooks hooks;
  };

  static COrvexGlobal& Instance();
  explicit COrvexGlobal(Parts parts = {});
  ~COrvexGlobal() override;
  COrvexGlobal(const COrvexGlobal&) = delete;
  COrvexGlobal& operator=(const COrvexGlobal&) = delete;

  // Pinyin table, debug flag, skin, bus endpoint, configuration (through
  // `hook`, which may be null), local quote cache, chart data cache. False
  // with errorMsg "加载配置文件失败" (the file it refused and why
  // in brackets after it, where one was) or "加载缓存数据失败" (translated).
  bool Initialize(EncryptionFunc hook);
  QString errorMsg() const { return errorMsg_; }
  // Hands `authorize` to the communicator and connects it to every
  // configured quote server at `level` (1 or 2). Always true.
  bool Connect(const QString& authorize, int level);
  bool Disconnect();
  bool IsInitialized() const;
  bool UnInitialize();
  // Writes the user's configuration files now, when the configuration
  // loaded and UnInitialize has not run yet; a write ahead of the shutdown
  // (an exit() on another thread) leaves UnInitialize's own to follow.
  void SaveConfig();

  // Creates the formula catalogue once, registers the formula data provider,
  // reloads the formula sets 0, 1, 2, 3 and 10 and starts the formula
  // editor. Always true.
  bool InitializeCalcInterface();
  ISelfFace* SelfFace() const { return selfFace_.load(); }
  bool PopupFormularDlg();
  void ModifyFormular(short set, const char* name);

  CConfig& config() { return config_; }
  const CConfig& config() const { return config_; }
  // The quote communicator (contexts built with a test link have none).
  CQuoteComm& communication();
  IQuoteLink& quoteLink() { return *quotes_; }
  const IQuoteLink& quoteLink() const { return *quotes_; }
  OrvexSkin::CSkinImplement* skin() const { return skin_; }
  CChartDataCache* ChartCache() const { return chartCache_; }
  QString RouterName() const { return routerName_; }
  LocalCommunication::EndPoint* endpoint() const { return endpoint_.get(); }
  const PinyinTable& pytable() const { return pytable_; }

  // Market slots 0 to 24 (BigIndexofSetCode), assistants 0 to 15; unchecked.
  int& zbWinNum(int market) { return config_.zbWinNum(market); }
  IndicatorEntry& zbMain(int market) { return config_.zbMain(market); }
  IndicatorEntry& zbFav(int market, int i) { return config_.zbFav(market, i); }
  QString& systemIndex() { return systemIndex_; }
  CostDistributionInfo& cbInfo() { return cbInfo_; }
  int& RecentNum() { return config_.RecentNum(); }
  int& ShowNum() { return showNum_; }
  int& SkShowNum() { return skShowNum_; }
  int& SkMatchNum() { return skMatchNum_; }
  qint64& HqCalcStartDate() { return hqCalcStartDate_; }
  qint64& HqCalcEndDate() { return hqCalcEndDate_; }
  std::atomic<bool>& DebugMode() { return debugMode_; }
  bool& GuestMode() { return guestMode_; }

  const QVector<CmdTable>& CommandTable() const { return commands_; }
  // The first command whose text equals `text` ignoring case; null if none.
  const CmdTable* CommandTableSearch(const QString& text) const;

  // The dialog classes layouts may create by class name. A dialog's source
  // registers its class from a static initialiser, before any context
  // exists, so the list lives apart from the instance.
  static QVector<const QMetaObject*>& layoutDialogClasses();
  template <class T>
  static bool registerDialog() {
    return registerDialogClass(&T::staticMetaObject);
  }
  // Appends the class unless it is listed; true when appended.
  static bool registerDialogClass(const QMetaObject* meta);

  // Makes the stock current and moves it to the end of the history; the
  // invalid stock changes nothing.
  void visitStock(const tagCodeWithMultiNames& stock);
  QVector<tagCodeWithMultiNames> visitHistory() const { return history_; }
  void setCurrentStock(const tagCodeWithMultiNames& stock);
  const tagCodeWithMultiNames& currentStock() const { return current_; }
  const tagCodeWithMultiNames& invalidStock() const { return invalid_; }

  // Bus messages (group "Global"): formula-change notices on
  // "FormularNotify", re-announced as "SelfIndexChanged" (a pick),
  // "SelfIndexModified" (a formula stored again) and "SelfIndexStored" (one
  // added or deleted); "SubcribeStock" and "UnSubcribeStock" on the other
  // topics, counted per stock, subscribing pushed quotes on the first and
  // ending them with the last. Messages that are not JSON objects, unknown
  // types and commands are ignored.
  void onModuleMessage(QByteArray topic, QByteArray msg, QByteArray group);
  // The services "StockInfo" and "CurrentStock" (compact JSON answers; an
  // empty answer for other names and for a request that is no object).
  QByteArray serviceCallback(const QByteArray& name, const QByteArray& payload);
  // Snapshots (1904 bytes each): a subscribed stock's strictly newer one is
  // held and published on its stock's topic.
  void quoteChanged(QByteArray quotes);
  void PushTradeQuote(const CurrStockDataEx& quote);

 signals:
  // The K-line chart filled the cost-distribution record (cbInfo): 5 after
  // a change of stock or period, 4 after any other reload of its bars, 6
  // after the cursor moved. GUI thread.
  void cbInfoChanged(int message);
  // A store of the user's own data (the user blocks at Initialize or later,
  // the user formulas when the formula store meets the damage) was damaged
  // and made afresh: `keptAs` is where the damaged file now lies and
  // `message` tells the user so (translated). Emitted once per file kept.
  void userStoreSetAside(QString keptAs, QString message);
  // A formula notice changed the catalogue (a formula stored again, added
  // or deleted), as published on "SelfIndexModified" or "SelfIndexStored":
  // for the context's own windows, which hear nothing it publishes. GUI
  // thread.
  void formulaStoreChanged();

 private:
  class StockDirectory;
  class CommContext;

  void loadPinyinTable();
  void logStart() const;
  void takeSkin(const QString& appDir);
  void openEndpoint();
  bool onContextThread(const std::function<void()>& later);
  bool busIsInProcess() const;
  void publish(const QByteArray& topic, const QByteArray& msg);
  void formulaNotice(const QJsonObject& notice, const QByteArray& msg);
  void deleteFormulaGroup(ISelfFace& face, short set, const QJsonValue& group);
  void relayCommand(const QJsonObject& command);
  QByteArray stockInfo(const QByteArray& payload) const;
  QByteArray currentStockInfo() const;
  // The notices of damaged stores (store_notices.cpp).
  void blockSetAside(const QString& path, const QString& keptAs);
  void formulasSetAside(const QString& path, const QString& keptAs);
  void listenToFormulaStore();
  void stopListeningToFormulaStore();
  static int formulaStoreMessage(unsigned msg, long wparam, long lparam);

  QString errorMsg_;
  QString routerName_;
  std::unique_ptr<LocalCommunication::EndPoint> endpoint_;
  std::atomic<bool> debugMode_{false};
  bool guestMode_ = false;
  CConfig config_;
  OrvexSkin::CSkinImplement* skin_ = nullptr;
  std::unique_ptr<CommContext> commContext_;
  std::shared_ptr<ICommConfig> commConfig_;  // installed while the link has a communicator
  std::unique_ptr<IQuoteLink> quotes_;
  std::unique_ptr<orvex::platform::CredentialStore> credentials_;
  std::unique_ptr<StockDirectory> directory_;
  ContextHooks hooks_;
  CChartDataCache* chartCache_ = nullptr;
  std::atomic<ISelfFace*> selfFace_{nullptr};
  PinyinTable pytable_;
  QString systemIndex_;
  CostDistributionInfo cbInfo_;
  int showNum_ = 180;
  int skShowNum_ = 45;
  int skMatchNum_ = 60;
  qint64 hqCalcStartDate_ = -1;
  qint64 hqCalcEndDate_ = -1;
  QVector<CmdTable> commands_;
  const tagCodeWithMultiNames invalid_;
  QVector<tagCodeWithMultiNames> history_;
  mutable QMutex currentLock_;  // written on the context's thread, read by the services
  tagCodeWithMultiNames current_;
  bool configLoaded_ = false;

  // The quote relay: subscription counts and last relayed snapshots by key.
  mutable QRecursiveMutex relayLock_;
  QMap<qint64, int> relayCounts_;
  QMap<qint64, CurrStockDataEx> relayQuotes_;
};

}  // namespace Orvex
