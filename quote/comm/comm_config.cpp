#include "quote/comm/comm_config.h"

namespace Orvex {

ICommConfig::~ICommConfig() = default;
ICommContext::~ICommContext() = default;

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

bool CCommConfigValues::loadQuoteConfig() {
  ++reloads_;
  return true;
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
