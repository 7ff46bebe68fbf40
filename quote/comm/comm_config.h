#pragma once
// What the quote connections and the communicator read of the quote-analysis
// configuration, and what the communicator asks of the quote-analysis
// context at the end of its start-up. The context installs both; until
// then (and in tests) a plain record stands in for the configuration.
//
// Threads: read from the connection, probe and send threads at any time;
// every implementation answers from any thread (the configuration store
// hands out its proxy settings as a snapshot and its flags atomically).

#include <quote/comm/socket_proxy.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/block_records.h>
#include <quote/facade/user_records.h>
#include <quote/orvex_global.h>
#include <quote/services/pinyin.h>

#include <QDir>
#include <QMap>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

namespace Orvex {

class ORVEX_EXPORT ICommConfig {
 public:
  virtual ~ICommConfig();
  // The proxy every quote link and probe goes through (a snapshot).
  virtual ProxyInfo getProxyInfo() const = 0;
  // File name of the outside communication plug-in; empty for none.
  virtual QString CommunicationDllName() const = 0;
  // Whether a connection keeps reconnecting to the best server.
  virtual bool isAutoSwitchServer() const = 0;
  // Sent as "campainid" with the authorization.
  virtual QString getCampaignId() const = 0;
  // Local ex-rights: bars are asked for with type 1366, else 1370.
  virtual bool isLocalTQ() const = 0;
  // Reloads the quote-related configuration at the end of every start-up.
  virtual bool loadQuoteConfig() = 0;
  // The market numbers whose code lists the start-up fetches.
  virtual QVector<short> getSupportMarket() const = 0;
  // The configured id text of a market ("SH"); empty when not configured.
  virtual QString GetMarketId(short setcode) const = 0;
  // The futures item of a product code; its code is the invalid stock
  // when none is configured.
  virtual QHMarketConfigItem getQHConfig(const tagCode& product) const = 0;
  // Stores the server's block definitions (GBK text, NUL-terminated) as of
  // a date (yyyymmdd).
  virtual bool saveRemoteBlock(int date, const char* text) = 0;
  virtual int getBlockUpdateDate() const = 0;
  virtual bool IsUpdateBlock() const = 0;
  // Whether pushed quotes may come through the push library.
  virtual bool isOpenPush() const = 0;
  // The folder of the stock text files: the configured stock-text path
  // taken from the per-user home folder; empty when none is configured or
  // it is no folder.
  virtual QString stockTextFolder() const = 0;
};

// The seam over any store with these members (the configuration store):
// CommConfigOf<CConfig> forwards each call to the store, which must
// outlive it.
template <class Config>
class CommConfigOf : public ICommConfig {
 public:
  explicit CommConfigOf(Config& config) : config_(config) {}
  ProxyInfo getProxyInfo() const override { return config_.getProxyInfo(); }
  QString CommunicationDllName() const override { return config_.CommunicationDllName(); }
  bool isAutoSwitchServer() const override { return config_.isAutoSwitchServer(); }
  QString getCampaignId() const override { return config_.getCampaignId(); }
  bool isLocalTQ() const override { return config_.isLocalTQ(); }
  bool loadQuoteConfig() override { return config_.loadQuoteConfig(); }
  QVector<short> getSupportMarket() const override { return config_.getSupportMarket(); }
  QString GetMarketId(short setcode) const override { return config_.GetMarketId(setcode); }
  QHMarketConfigItem getQHConfig(const tagCode& product) const override { return config_.getQHConfig(product); }
  bool saveRemoteBlock(int date, const char* text) override { return config_.saveRemoteBlock(date, text); }
  int getBlockUpdateDate() const override { return config_.getBlockUpdateDate(); }
  bool IsUpdateBlock() const override { return config_.IsUpdateBlock(); }
  bool isOpenPush() const override { return config_.isOpenPush(); }
  QString stockTextFolder() const override {
    const QString path = config_.getStockTxtPath();
    QDir folder = config_.applicationHomePath();
    return !path.isEmpty() && folder.cd(path) ? folder.absolutePath() : QString();
  }

 private:
  Config& config_;
};

// Plain values, changeable from any thread: the stand-in until the context
// installs the store, and what tests fill. Automatic switching is on and
// local ex-rights off, as in a fresh configuration; markets 0 (SZ) and 1
// (SH) are supported; no futures item, no block date. Saved block texts
// are kept in memory.
class ORVEX_EXPORT CCommConfigValues : public ICommConfig {
 public:
  ProxyInfo getProxyInfo() const override;
  QString CommunicationDllName() const override;
  bool isAutoSwitchServer() const override { return autoSwitch_; }
  QString getCampaignId() const override;
  bool isLocalTQ() const override { return localTQ_; }
  bool loadQuoteConfig() override;
  QVector<short> getSupportMarket() const override;
  QString GetMarketId(short setcode) const override;
  QHMarketConfigItem getQHConfig(const tagCode& product) const override;
  bool saveRemoteBlock(int date, const char* text) override;
  int getBlockUpdateDate() const override { return blockDate_; }
  bool IsUpdateBlock() const override { return blockUpdated_; }
  bool isOpenPush() const override { return openPush_; }
  QString stockTextFolder() const override;

  void setOpenPush(bool on) { openPush_ = on; }
  void setStockTextFolder(const QString& folder);
  void setProxyInfo(const ProxyInfo& proxy);
  void setCommunicationDllName(const QString& name);
  void setAutoSwitchServer(bool on) { autoSwitch_ = on; }
  void setCampaignId(const QString& id);
  void setLocalTQ(bool on) { localTQ_ = on; }
  int loadQuoteConfigCalls() const { return reloads_; }
  void setMarkets(const QMap<short, QString>& idsByMarket);
  // Futures items by product code (market and upper-case letters).
  void setQHConfig(const QHMarketConfigItem& item);
  void setBlockState(int date, bool updated);
  QByteArray savedBlock() const;

 private:
  mutable std::mutex mutex_;
  ProxyInfo proxy_;
  QString dllName_;
  QString campaignId_;
  std::atomic<bool> autoSwitch_{true};
  std::atomic<bool> localTQ_{false};
  std::atomic<int> reloads_{0};
  QMap<short, QString> markets_{{0, "SZ"}, {1, "SH"}};
  QVector<QHMarketConfigItem> futures_;
  QByteArray savedBlock_;
  std::atomic<int> blockDate_{0};
  std::atomic<bool> blockUpdated_{false};
  std::atomic<bool> openPush_{false};
  QString stockTextFolder_;
};

// The configuration in use; never null (a CCommConfigValues until one is
// installed). Holders keep what they got alive while they use it.
ORVEX_EXPORT std::shared_ptr<ICommConfig> commConfig();
// Installs the configuration; null puts fresh plain values back.
ORVEX_EXPORT void setCommConfig(std::shared_ptr<ICommConfig> config);

// The configuration's proxy settings as the socket takes them.
ORVEX_EXPORT SocketProxy ToSocketProxy(const ProxyInfo& info);

// What the communicator asks of the quote-analysis context.
class ORVEX_EXPORT ICommContext {
 public:
  virtual ~ICommContext();
  // Registers the formula data provider with the formula engine.
  virtual void InitializeCalcInterface() = 0;
  // Makes the stock current (from any thread). Nothing by default.
  virtual void visitStock(const tagCodeWithMultiNames& stock);
  // The pinyin table for names' spellings; an empty one by default.
  virtual const PinyinTable& pinyinTable() const;
};

}  // namespace Orvex
