#pragma once
// The market-data API for the trading side. `CMarketApi::CreateCMarketApi`
// makes one; the caller implements `CMarketSpi`, registers servers,
// optionally a proxy, starts it, subscribes and queries, and receives the
// records of market_records.h through the callbacks. `Release` ends it.
//
// The virtual slots of both interfaces are a binary contract: their order
// never changes, and neither has a virtual destructor.
//
// Threads: the callbacks run on the client's own threads, never on the
// caller's; record memory is valid only during the call. Never call
// `Release` from inside a callback.

#include "marketdata/client/market_records.h"
#include "marketdata/quorin_global.h"

#include <cstdint>
#include <string>

namespace HQAPI {

// Business types: subscriptions (0, 1, 2, 12), one-shot queries (3 to 10)
// and the STAR-market subscription sent through `Request` (11).
enum BUSITYPE : int32_t {
  BUSI_DEEPMARKET = 0,
  BUSI_LASTPRICE = 1,
  BUSI_SNAPSHOT = 2,
  BUSI_CODECHAIN = 3,
  BUSI_MARKETINFO = 4,
  BUSI_SINGLEDEPTHMD = 5,
  BUSI_AUCTION = 6,
  BUSI_TIMECHART = 7,
  BUSI_HISTIMECHART = 8,
  BUSI_FJB = 9,
  BUSI_FBB = 10,
  BUSI_KCB = 11,
  BUSI_STOCKDATAEX = 12,
};

enum OPTYPE : int32_t {
  OP_ADD = 0,
  OP_DEL = 1,
  OP_RESET = 2,
  OP_DELALL = 3,
};

enum PROXYTYPE : int32_t {
  PROXY_NONE = 0,
  PROXY_HTTP = 1,
  PROXY_SOCKS4 = 2,
  PROXY_SOCKS5 = 3,
};

class CMarketSpi {
 public:
  // Connected (again): subscribe what must hold here.
  virtual void OnConnected() = 0;
  // The link was lost or the proxy could not be reached; the client
  // reconnects by itself.
  virtual void OnDisConnected() = 0;
  // Records of `type` (market_records.h); `requestId` 0 for pushes.
  virtual void OnNtyMarketData(BUSITYPE type, int requestId, const void* records, unsigned short count) = 0;
  // A query answered with an error code; `message` as the service sent it.
  virtual void OnError(BUSITYPE type, int requestId, int errorCode, const std::string& message) {}

 protected:
  ~CMarketSpi() = default;
};

class CMarketApi {
 public:
  // Creates the transport and loads the stock keys of the code-chain files;
  // `spi` must outlive the object's use of it. A second call does nothing.
  virtual void Init(CMarketSpi* spi) = 0;
  // Starts connecting to the registered servers; false before `Init`, before
  // any `RegisterServer`, or when the transport refuses the list.
  virtual bool Start() = 0;
  // Stops and joins every thread of the object, then destroys it.
  virtual void Release() = 0;
  // "address:port"; after `Init`, appended to the list `Start` uses.
  virtual void RegisterServer(const char* address) = 0;
  // Connects to that address only; null or empty goes back to the list.
  virtual void SwitchServer(const char* address) = 0;
  // 0 when a proxy was set; -1 for bad arguments, before `Init`, and when the
  // proxy was removed (PROXY_NONE, a null ip or port -1).
  virtual int SetProxy(PROXYTYPE type, const char* ip, short port, const char* user, const char* password) = 0;
  virtual bool IsConnected() = 0;
  // `codes`: a market ("SZ") or market+code texts ("SZ000001,SH600000").
  // 0 when sent, -1 otherwise.
  virtual int SubscribeMarketData(BUSITYPE type, OPTYPE op, const char* codes) = 0;
  // By stock key, for a security the client knows.
  virtual int SubscribeMarketData(BUSITYPE type, OPTYPE op, long long key) = 0;
  // `argument` is the request record of `type` (market_records.h); on 0 the
  // answer arrives under `requestId`.
  virtual int Request(BUSITYPE type, const void* argument, int& requestId) = 0;

  QUORIN_EXPORT static CMarketApi* CreateCMarketApi();
  // "1.1.1".
  QUORIN_EXPORT static const char* GetApiVersion();

 protected:
  ~CMarketApi() = default;
};

}  // namespace HQAPI
