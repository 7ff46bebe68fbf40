#pragma once
// HqMng: the trade pages' quotes. It owns the one market-data API object,
// registers the servers of <home>/wt/wt_hq.ini (port 15679; or the one
// server ORVEX_MARKETDATA_ADDR names), sets the proxy of
// <home>/rts/conf/mv_local.ini, counts which page holds which stock per
// business type (0 to 12), subscribes each stock at the service once,
// keeps the latest order-book (type 0, 348 bytes) and last-price (type 1,
// 20 bytes) record per stock, and hands records to pages end to end with
// CZoTradePage::signal_HqData.
//
// Threads: the operations on the GUI thread; the callbacks on the client's
// threads. One recursive lock guards the tables and caches; pushes are
// emitted under it, so no push reaches a page once unsubAll returned.

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "marketdata/client/market_api.h"

class CZoTradePage;

class HqMng : public HQAPI::CMarketSpi {
 public:
  static constexpr int kBusiTypes = 13;
  static constexpr int kDepthSize = 348;
  static constexpr int kLastPriceSize = 20;

  static HqMng* GetInstance();
  // Makes the API objects from here on (tests); null restores the library's.
  static void setApiFactory(std::function<HQAPI::CMarketApi*()> factory);

  // Creates, initialises, registers, sets the proxy and starts; true when
  // the client started.
  bool initHqMng();
  // Releases the API object and forgets every table and record; true.
  bool unInitHqMng();

  void subscribe(CZoTradePage* page, int busiType, std::vector<std::string> keys);
  void unsubscribe(CZoTradePage* page, int busiType, std::vector<std::string> keys);
  void unsubAll(CZoTradePage* page);
  // Copies the cached record of key k to `out` + k * record size (types 0
  // and 1); slots of uncached keys are left alone.
  void getHqData(int busiType, const std::vector<std::string>& keys, void* out);
  // Host or IP without port; empty goes back to the server list.
  void switchServer(const QString& address);
  void setProxy(int type, const char* address, int port, const char* user, const char* password);

  void OnConnected() override;
  void OnDisConnected() override;
  void OnNtyMarketData(HQAPI::BUSITYPE type, int requestId, const void* records, unsigned short count) override;

  bool hasApi() const { return api_ != nullptr; }

 private:
  HqMng() = default;
  ~HqMng();
  void registerServers();
  void applyProxy();

  using PageCounts = std::map<CZoTradePage*, int>;
  const int port_ = 15679;
  HQAPI::CMarketApi* api_ = nullptr;
  std::recursive_mutex lock_;
  std::map<std::string, PageCounts> tables_[kBusiTypes];
  std::map<std::string, QByteArray> depthCache_;
  std::map<std::string, QByteArray> lastPriceCache_;
};
