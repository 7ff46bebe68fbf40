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
#include <quote/facade/user_records.h>
#include <quote/orvex_global.h>

#include <QString>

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

 private:
  Config& config_;
};

// Plain values, changeable from any thread: the stand-in until the context
// installs the store, and what tests fill. Automatic switching is on and
// local ex-rights off, as in a fresh configuration.
class ORVEX_EXPORT CCommConfigValues : public ICommConfig {
 public:
  ProxyInfo getProxyInfo() const override;
  QString CommunicationDllName() const override;
  bool isAutoSwitchServer() const override { return autoSwitch_; }
  QString getCampaignId() const override;
  bool isLocalTQ() const override { return localTQ_; }
  bool loadQuoteConfig() override;

  void setProxyInfo(const ProxyInfo& proxy);
  void setCommunicationDllName(const QString& name);
  void setAutoSwitchServer(bool on) { autoSwitch_ = on; }
  void setCampaignId(const QString& id);
  void setLocalTQ(bool on) { localTQ_ = on; }
  int loadQuoteConfigCalls() const { return reloads_; }

 private:
  mutable std::mutex mutex_;
  ProxyInfo proxy_;
  QString dllName_;
  QString campaignId_;
  std::atomic<bool> autoSwitch_{true};
  std::atomic<bool> localTQ_{false};
  std::atomic<int> reloads_{0};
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
};

}  // namespace Orvex
