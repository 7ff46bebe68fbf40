#pragma once
// The quote-analysis configuration store: one per process, owned by the
// quote-analysis context, which installs the file transform hook, the stock
// directory and the skin engine, calls `load` at start-up and `save` at
// shutdown. It knows the installation folder ("config" of the application
// folder) and the user folders ("userdata" of the per-user home, and one
// folder per quote user), reads the XML files at start-up, keeps what they
// hold, and writes the per-user files back.
//
// Threads: built, loaded, saved and changed on the GUI thread. The quote
// communicator's threads read the flags (atomic), the proxy settings (a
// snapshot under a lock) and store and reload the blocks: the block tables
// are rebuilt aside and swapped under a lock, and tables that were swapped
// out are freed on the GUI thread's next event-loop turn, so pointers and
// references handed out by the block queries stay valid until the GUI
// thread returns to its event loop after a reload.

#include <QDir>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

#include "quote/facade/address_records.h"
#include "quote/facade/block_records.h"
#include "quote/facade/chart_records.h"
#include "quote/facade/config_settings.h"
#include "quote/facade/period.h"
#include "quote/facade/stock_directory.h"
#include "quote/facade/system_records.h"
#include "quote/facade/user_records.h"
#include "quote/orvex_global.h"

class QWidget;
class TiXmlDocument;
class TiXmlElement;
namespace OrvexSkin { class CSkinImplement; }
namespace orvex::platform { class CredentialStore; }

namespace Orvex {

namespace xmlio { enum class Parsed; }

// Transform applied to every configuration file: (decrypt, NUL-terminated
// data, UTF-8 path) -> NUL-terminated text, which the store copies at once
// and never frees (it stays the hook's).
using EncryptionFunc = const char* (*)(bool decrypt, const char* data, const char* path);

class ORVEX_EXPORT CConfig {
 public:
  CConfig();
  ~CConfig();
  CConfig(const CConfig&) = delete;
  CConfig& operator=(const CConfig&) = delete;

  // Collaborators (not owned; null removes). Without a credential store of
  // its own the store uses the system's (created on first need).
  void setEncryptionFunc(EncryptionFunc fn) { hook_ = fn; }
  void setStockDirectory(const IStockDirectory* directory) { stocks_ = directory; }
  void setSkinEngine(OrvexSkin::CSkinImplement* skin) { skin_ = skin; }
  void setCredentialStore(orvex::platform::CredentialStore* store) { credentials_ = store; }
  ConfigSettings& settings() { return settings_; }

  // Life cycle.
  bool load();
  // After a failed load: the file it refused and why ("<path>: <reason>"),
  // empty when no file was refused (a missing one, say).
  QString refusedFile() const { return refused_; }
  bool save();
  bool loadQuoteConfig();
  // The file through the transform hook; empty when missing. A folder or
  // a file that cannot be read also gives empty, with the reason in *error.
  QByteArray readEncryptedFile(const QString& path, QString* error = nullptr) const;
  bool writeEncryptedFile(const QString& path, const QByteArray& data) const;
  bool GetTjdFromXml() { return true; }
  // Runs the communication settings dialog modally; true when accepted.
  bool openConfigDialog(QWidget* parent = nullptr);

  // Folders.
  QDir systemConfigPath() const { return systemDir_; }
  QDir userConfigPath() const { return userDir_; }
  QDir sampleStrategyPath() const { return sampleStrategyDir_; }
  QDir applicationHomePath() const { return homeDir_; }

  // Users.
  QStringList getAllUser() const;
  QuoteUserInfo getCurrentUser() const;
  QString getCurrentUserName() const { return currentUser_; }
  void setCurrentUser(const QString& name);
  // False for a name that cannot be a folder name ("/", "\", "..", NUL, a
  // leading dot, or empty): nothing is stored or created then.
  bool addUser(const QuoteUserInfo& user);
  bool removeUser(const QString& name);
  static bool isValidUserName(const QByteArray& name);

  // Built-in tables.
  void creatGlobal();
  const QHash<int, QString>& getGPType() const { return categoryNames_; }
  QString getPeriodString(Period period) const { return periodNames_.value(period); }

  // Flags (atomic; reach "custom.xml" at its next save, open push never).
  bool isAutoConnect() const { return autoConnect_; }
  void setAutoConnect(bool on) { autoConnect_ = on; }
  bool isAutoSwitchServer() const { return autoSwitch_; }
  void setAutoSwitchServer(bool on) { autoSwitch_ = on; }
  bool isOpenPush() const { return openPush_; }
  void setOpenPush(bool on) { openPush_ = on; }

  // "system.xml" and "productid.xml".
  bool loadSystemConfig();
  bool loadCampaignConfig();
  void loadColunmConfig(const TiXmlElement* root, QHash<int, GridColumn>& target);
  void loadTimeTrendConfig(const TiXmlElement* root);
  bool loadTimeTrendConfigPrivate(const TiXmlElement* root, const char* section,
                                  QVector<ButtonInfo>& list);
  GridColumn getReportGridColumn(int gridId) const;
  QString getAppName() const { return appName_; }
  QString getAddrUrl() const { return addrUrl_; }
  QString getInfoUrl() const { return infoUrl_; }
  QString getInfoPopupUrl() const { return infoPopupUrl_; }
  QString getResearchUrl() const { return researchUrl_; }
  QString getResearchPopupUrl() const { return researchPopupUrl_; }
  QString getLineCodeUrl() const { return lineCodeUrl_; }
  QString getLineReportUrl() const { return lineReportUrl_; }
  int getPopupInterval() const { return popupInterval_; }
  QString getPopInfoUrl(int right) const { return popupUrlsByRight_.value(right); }
  QString getPopupUrl() const { return popupUrl_; }
  QString getPopupWebUrl() const { return popupWebUrl_; }
  QString getStockTxtPath() const { return stockTxtPath_; }
  const QVector<short>& getSupportMarket() const { return markets_; }
  QString GetMarketId(short setcode) const { return marketIds_.value(setcode); }
  QString GetMarketName(short setcode) const { return marketNames_.value(setcode); }
  short GetMarketById(const QString& text, QString& rest) const;
  const QVector<tagCodeWithNkey>& getAllStatusBarIndexCode() const { return statusIndexes_; }
  const QVector<QuoteServerInfo>& getAllQuoteServerInfo() const { return quoteServers_; }
  const QVector<TradeServerInfo>& getAllTradeServerInfo() const { return tradeServers_; }
  bool isLocalTQ() const { return localTQ_; }
  bool isHideZxg() const { return hideZxg_; }
  QString CommunicationDllName() const { return communicationDll_; }
  const QVector<ButtonInfo>& getTimeTrendK() const { return klineButtons_; }
  const QVector<ButtonInfo>& getTimeTrendZS() const { return minuteButtons_; }
  const QVector<ButtonInfo>& getCustomTrendK() const { return customKButtons_; }
  const QVector<ButtonInfo>& getCustomTrendZS() const { return customMinuteButtons_; }
  QString getCampaignId() const { return campaignId_; }
  QString getUserAgent() const { return userAgent_; }
  // The recent-visit count ("recentnum"); the context's setting.
  int& RecentNum() { return recentNum_; }

  // Address configuration.
  bool loadAddrConfig();
  bool loadRemoteAddrConfig();
  bool loadLocalAddrConfig();
  bool loadAddrConfig(const TiXmlElement* root);
  MenuItemConfig* LoadMenuConfig(const TiXmlElement* e, QHash<QString, MenuItemConfig*>& index);
  MenuItemConfig* getMenuConfig() const { return menuRoot_.get(); }
  MenuItemConfig* getMenuInfo(const QString& title) const { return menuIndex_.value(title); }
  WebFuncInfo getWebFunction(const QString& title) const { return webFunctions_.value(title); }
  QString getActiveUrl() const { return activeUrl_; }
  QString getNoticeUrl() const { return noticeUrl_; }
  RightInfo getRightInfo(int id) const { return rights_.value(id); }
  SpecialZB getSpecialZB(const QString& title) const { return specialZB_.value(title); }
  bool isSpecialZB(const QString& title) const { return specialZB_.contains(title); }
  const QStringList& getAllSpecialZBTitle() const { return specialTitles_; }

  // Blocks, fund configuration, futures items.
  bool saveRemoteBlock(int date, const char* gbkText);
  bool loadRemoteBlock();
  bool loadLocalBlock();
  bool loadBlock(const TiXmlElement* root);
  int getBlockUpdateDate() const { return blockDate_; }
  bool IsUpdateBlock() const { return blockUpdated_; }
  BlockData* getBlockData(qint64 key) const;
  BlockData* getIndustryBlockData(qint64 stockKey) const;
  QList<BlockData*> getAllRelateBlockData(qint64 stockKey) const;
  BlockData* findBlockData(const QString& text) const;
  QList<BlockData*> matchAllBlockData(const QString& text) const;
  const QHash<qint64, BlockData*>& getAllBlock() const;
  const QVector<BlockData>& getAllAreaBlock() const;
  const QVector<BlockData>& getAllIndustryBlock() const;
  const QVector<BlockData>& getAllConceptBlock() const;
  const QVector<BlockData>& getAllSystemBlock() const;
  bool loadZsCfgConfig();
  QVector<tagCodeWithMultiNames> getZsCfg(qint64 fundKey) const;
  QHMarketConfigItem getQHConfig(const tagCode& code) const;

  // "custom.xml": connection settings, users, proxy, dates.
  bool loadUserConfig();
  bool saveUserConfig();
  // A snapshot, consistent even while another thread replaces the record.
  ProxyInfo getProxyInfo() const;
  void setProxyInfo(const ProxyInfo& info);
  int getCurrentTradeServerIndex() const { return currentTradeServer_; }
  // The default record when the list has no entry at the current index.
  TradeServerInfo getCurrentTradeServer() const;
  // Ignored for an index outside the trade-server list.
  void setCurrentTradeServer(int index);
  int getLastDownloadDate() const { return lastDownloadDate_; }
  int getLastDownloadStartDate() const { return lastDownloadStartDate_; }
  void setLastDownloadDate(int date);
  void setLastDownloadStartDate(int date);

  // Per-user chart settings.
  bool loadUserSettingConfig();
  bool saveUserSettingConfig();
  bool loadKLineZBData();
  bool saveKLineZBData();
  bool loadUserDrawlineData();
  bool saveUserDrawLine();
  void loadZBZHConfig(const TiXmlElement* root);
  void saveZBZHConfig(TiXmlElement* root);
  void loadCustomPeriodConfig(const TiXmlElement* root);
  void saveCustomPeriodConfig(TiXmlElement* root);
  void saveColunmConfig(TiXmlElement* root);
  bool saveReportGridColumn(int gridId, const GridColumn& column);
  bool resetReportGridColumn(int gridId);
  QVector<ZBZHInfo>& getAllZbZh() { return zbzh_; }
  const QVector<CustomPeriod>& getAllCustomPeriod() const { return customPeriods_; }
  bool saveCustomPeriod(const CustomPeriod& period);
  QVector<DRAWLINE>& getAllDrawLineData() { return klineLines_; }
  QVector<DRAWLINE>& getAllDrawLineDataZST() { return minuteLines_; }
  // Per-market indicator windows (slots 0-24, assistants 0-15); the
  // context's settings, read and written by "UserSetting.xml".
  int& zbWinNum(int slot) { return indicators_[slot].winNum; }
  IndicatorEntry& zbMain(int slot) { return indicators_[slot].main; }
  IndicatorEntry& zbFav(int slot, int i) { return indicators_[slot].fav[i]; }

 private:
  struct BlockTables;

  void initFolders();
  QByteArray readFile(const QDir& dir, const char* name, QString* error = nullptr) const;
  // A configuration file read and parsed; a refused one is named in the
  // log with the reason.
  xmlio::Parsed parseFile(TiXmlDocument& doc, const QDir& dir, const char* name) const;
  // As parseFile for a file of the user's: a refused one is also set aside
  // ("<name>.damaged-<yyyyMMdd-HHmmss>", never deleted) and counts as Empty,
  // so the defaults stand in for it; one that cannot be moved stays
  // Malformed.
  xmlio::Parsed parseUserFile(TiXmlDocument& doc, const QDir& dir, const char* name) const;
  bool writeDocument(const QDir& dir, const char* name, const TiXmlDocument& doc) const;
  void seedBlockDatabase(const QDir& folder) const;
  void readSystemSoft(const TiXmlElement* soft);
  void readSystemServers(const TiXmlElement* root);
  void readUserLogin(const TiXmlElement* login);
  void readProxy(const TiXmlElement* proxy);
  orvex::platform::CredentialStore* credentials();
  void syncCredentials();
  void forgetUserSecret(const QString& name);
  std::shared_ptr<const BlockTables> blocks() const;
  void swapBlocks(std::shared_ptr<const BlockTables> next);
  qint64 stockKey(short setcode, const QByteArray& code) const;
  bool lookupStock(qint64 key, tagCodeWithMultiNames& out) const;

  QDir systemDir_, sampleStrategyDir_, userRootDir_, userDir_, homeDir_;
  EncryptionFunc hook_ = nullptr;
  const IStockDirectory* stocks_ = nullptr;
  OrvexSkin::CSkinImplement* skin_ = nullptr;
  orvex::platform::CredentialStore* credentials_ = nullptr;
  std::unique_ptr<orvex::platform::CredentialStore> ownCredentials_;
  ConfigSettings settings_;
  bool loading_ = false;
  mutable QString refused_;
  bool foldersReady_ = false;

  QHash<QString, WebFuncInfo> webFunctions_;
  std::unique_ptr<MenuItemConfig> menuRoot_;
  QHash<QString, MenuItemConfig*> menuIndex_;
  QString activeUrl_, noticeUrl_;
  QHash<int, RightInfo> rights_;
  QHash<QString, SpecialZB> specialZB_;
  QStringList specialTitles_;

  mutable std::mutex blockMutex_;
  std::shared_ptr<const BlockTables> blocks_;
  QHash<qint64, QVector<tagCodeWithMultiNames>> fundConfig_;  // under blockMutex_

  QHash<int, QString> categoryNames_;
  QHash<int, QString> periodNames_;
  QHash<int, GridColumn> userColumns_, systemColumns_;
  QString campaignId_, userAgent_, appName_;
  QString stockTxtPath_, addrUrl_, infoUrl_, infoPopupUrl_, lineCodeUrl_, lineReportUrl_,
      researchUrl_, researchPopupUrl_;
  std::atomic<int> popupInterval_{30};
  QHash<int, QString> popupUrlsByRight_;
  QString popupUrl_, popupWebUrl_;
  QVector<short> markets_;
  QHash<short, QString> marketIds_, marketNames_;
  QVector<tagCodeWithNkey> statusIndexes_;
  QHash<QByteArray, QHMarketConfigItem> futures_;
  QVector<QuoteServerInfo> quoteServers_;
  std::atomic<bool> openPush_{false};
  QVector<TradeServerInfo> tradeServers_;
  std::atomic<bool> localTQ_{false};
  QString communicationDll_;
  QVector<CustomPeriod> customPeriods_;
  QVector<ZBZHInfo> zbzh_;
  std::atomic<bool> autoConnect_{false};
  std::atomic<bool> autoSwitch_{true};
  std::atomic<int> currentTradeServer_{0};
  mutable std::mutex proxyMutex_;
  ProxyInfo proxy_;
  QHash<QString, QuoteUserInfo> users_;
  QHash<QString, QByteArray> storedSecrets_;  // what the credential store holds
  bool refusalLogged_ = false;
  QString currentUser_;
  std::atomic<int> blockDate_{0};
  std::atomic<bool> blockUpdated_{false};
  std::atomic<int> lastDownloadDate_{0}, lastDownloadStartDate_{0};
  QVector<ButtonInfo> klineButtons_, minuteButtons_, customKButtons_, customMinuteButtons_;
  std::atomic<bool> hideZxg_{false};
  QVector<DRAWLINE> klineLines_, minuteLines_;
  QString skinName_, styleName_;  // as last read, written when there is no engine
  int recentNum_ = 300;
  MarketIndicators indicators_[kIndicatorMarkets];
};

}  // namespace Orvex
