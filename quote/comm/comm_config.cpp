/*
 * Keeps the process's current configuration behind a lock and supplies a plain in-memory version
 * of it. Callers take a shared pointer from `commConfig`, so a configuration replaced by
 * `setCommConfig` lives on until its last user lets go. In the plain version one mutex guards the
 * strings, containers and proxy record, which getters return as copies, while flags and counters
 * are atomics read without it. The context's defaults and the conversion to the socket's proxy
 * form are here too.
 */
#include "quote/comm/comm_config.h"

namespace Orvex {

ICommConfig::~ICommConfig() = default;
ICommContext::~ICommContext() = default;

void ICommContext::visitStock(const tagCodeWithMultiNames&) {}

const PinyinTable& ICommContext::pinyinTable() const {
  // Shared by all contexts that do not override this; being static, the returned reference stays
  // valid.
  static const PinyinTable empty;
  return empty;
}

ProxyInfo CCommConfigValues::getProxyInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return proxy_;
}

QString CCommConfigValues::CommunicationDllName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dllName_;
}

QString CCommConfigValues::getCampaignId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return campaignId_;
}

QString CCommConfigValues::stockTextFolder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stockTextFolder_;
}

void CCommConfigValues::setStockTextFolder(const QString& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  stockTextFolder_ = folder;
}

bool CCommConfigValues::loadQuoteConfig() {
  // Nothing is loaded; the call is only counted, for `loadQuoteConfigCalls`.
  ++reloads_;
  return true;
}

QVector<short> CCommConfigValues::getSupportMarket() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return markets_.keys().toVector();
}

QString CCommConfigValues::GetMarketId(short setcode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return markets_.value(setcode);
}

QHMarketConfigItem CCommConfigValues::getQHConfig(const tagCode& product) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns the first match in the order the items were added, or a default-built item when none
  // matches.
  for (const QHMarketConfigItem& item : futures_)
    if (item.code == product) return item;
  return QHMarketConfigItem();
}

bool CCommConfigValues::saveRemoteBlock(int date, const char* text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copies up to the terminating NUL; null is stored as an empty text. The text goes in before
    // the date, so a reader that sees the new date finds this text or a later one.
    savedBlock_ = QByteArray(text ? text : "");
  }
  blockDate_ = date;
  blockUpdated_ = true;
  return true;
}

void CCommConfigValues::setMarkets(const QMap<short, QString>& idsByMarket) {
  std::lock_guard<std::mutex> lock(mutex_);
  markets_ = idsByMarket;
}

void CCommConfigValues::setQHConfig(const QHMarketConfigItem& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  futures_.append(item);
}

void CCommConfigValues::setBlockState(int date, bool updated) {
  blockDate_ = date;
  blockUpdated_ = updated;
}

QByteArray CCommConfigValues::savedBlock() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return savedBlock_;
}

void CCommConfigValues::setProxyInfo(const ProxyInfo& proxy) {
  std::lock_guard<std::mutex> lock(mutex_);
  proxy_ = proxy;
}

void CCommConfigValues::setCommunicationDllName(const QString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  dllName_ = name;
}

void CCommConfigValues::setCampaignId(const QString& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  campaignId_ = id;
}

namespace {

std::mutex g_configLock;

// Callers must hold `g_configLock`: the returned reference is to the shared pointer itself.
std::shared_ptr<ICommConfig>& installed() {
  static std::shared_ptr<ICommConfig> config = std::make_shared<CCommConfigValues>();
  return config;
}

}  // namespace

std::shared_ptr<ICommConfig> commConfig() {
  std::lock_guard<std::mutex> lock(g_configLock);
  return installed();
}

void setCommConfig(std::shared_ptr<ICommConfig> config) {
  if (!config) config = std::make_shared<CCommConfigValues>();
  std::lock_guard<std::mutex> lock(g_configLock);
  // After the swap the parameter holds the old configuration, which is released only once the lock
  // is gone, so its destructor may call `commConfig` without deadlock.
  installed().swap(config);
}

SocketProxy ToSocketProxy(const ProxyInfo& info) {
  SocketProxy proxy;
  proxy.type = info.type;
  proxy.ip = info.ip.toStdString();
  proxy.port = info.port;
  proxy.needAuth = info.need_auth;
  proxy.username = info.username.toStdString();
  proxy.password = info.password.toStdString();
  return proxy;
}

}  // namespace Orvex
