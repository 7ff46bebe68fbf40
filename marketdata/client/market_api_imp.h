#pragma once
// The market-data API's implementation: the facade over the transport
// (`fmdc::client_impl`). It turns subscriptions and queries into the
// service's requests, converts answers and pushes into the records of
// market_records.h, keeps the stock keys and the code-chain files current
// through a timed market-information query, and joins the two answers of a
// time-chart or price-volume query into one record.
//
// Threads: the caller's thread runs the interface; a transport thread runs
// `cb_event` and `cb_message` (one call at a time), and with them every
// callback of the spi; the facade's own I/O thread runs the timed query.
// `m_mutex` guards the timed task, its timer, the code-chain state and the
// request bookkeeping maps (never held across a callback); `m_keyMutex`
// guards the two key tables, so `GetHashKey` may run under `m_mutex`.

#include "marketdata/client/market_api.h"
#include "marketdata/client/market_convert.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fmdc {
class client_impl;
}

enum TimedTaskID : int32_t { TIMED_CODECHAIN = 0 };

struct ST_TimedTask {
  int32_t funcId = 0;
  uint32_t interval = 0;  // seconds
  uint32_t hhmm = 0;      // server clock of the latest market information
  std::set<uint32_t> requestIds;
  std::string request;  // serialized parameters
};

class CMarketApiImp : public HQAPI::CMarketApi {
 public:
  CMarketApiImp();

  void Init(HQAPI::CMarketSpi* spi) override;
  bool Start() override;
  void Release() override;
  void RegisterServer(const char* address) override;
  void SwitchServer(const char* address) override;
  int SetProxy(HQAPI::PROXYTYPE type, const char* ip, short port, const char* user, const char* password) override;
  bool IsConnected() override;
  int SubscribeMarketData(HQAPI::BUSITYPE type, HQAPI::OPTYPE op, const char* codes) override;
  int SubscribeMarketData(HQAPI::BUSITYPE type, HQAPI::OPTYPE op, long long key) override;
  int Request(HQAPI::BUSITYPE type, const void* argument, int& requestId) override;

  virtual ~CMarketApiImp();

  CMarketApiImp(const CMarketApiImp&) = delete;
  CMarketApiImp& operator=(const CMarketApiImp&) = delete;

  // Connection events and messages of the transport.
  void cb_event(int code, const char* text);
  bool quietTransport() const;
  void cb_message(int requestId, int funcId, int errCode, const char* data, unsigned int size);

  // Market numbers and their texts; "" or -1 when not in the table.
  std::string getMarketCode(short number) const;
  short getMarketCode(const std::string& market) const;
  // The stock key of a market and a code, entered into both key tables.
  uint64_t GetHashKey(const std::string& market, const std::string& code);
  static uint32_t GenHash(const char* text, size_t length, unsigned seed);
  static int GetDecimal(const std::string& market, const std::string& code);

  // The interval of the next timed run, in seconds.
  static uint32_t nextTimedInterval(int16_t serverTime, const ST_TimedTask& task, TimedTaskID id);

 private:
  friend struct CMarketApiImpProbe;  // tests and fuzzing

  // An answer under assembly and when it began.
  struct Assembly {
    std::unique_ptr<quorin::AnswerBuffer> buffer;
    std::chrono::system_clock::time_point since;
  };
  using AssemblyTable = std::map<int32_t, Assembly>;

  void Stop();
  void initMarketMap();
  void ReadCodeChainHashKey();
  int WriteCodeChain();  // with m_mutex held
  void InitQuery();
  void timed_request_tasks(const TimedTaskID& id, const boost::system::error_code& result);
  void armTimer(TimedTaskID id);
  void endIoThread();
  void dropConnection();
  std::string codeChainFolder() const;
  // The key's market+code text, or false.
  bool codeOfKey(uint64_t key, std::string& text);

  // Message branches (market_messages.cpp).
  void onPush(int requestId, int funcId, const char* data, unsigned int size);
  void onPlainAnswer(int requestId, int funcId, int errCode, const char* data, unsigned int size);
  void onJoinedMain(int requestId, int funcId, int errCode, const char* data, unsigned int size);
  void onSnapshots(int requestId, int errCode, const char* data, unsigned int size);
  void onMarketInfo(int requestId, int errCode, const char* data, unsigned int size);
  void onCodeChain(int requestId, int errCode, const char* data, unsigned int size);
  // The timed task that sent `requestId` (m_mutex held), or null.
  ST_TimedTask* timedTaskOf(int requestId);
  void dropStaleAssemblies();
  void forgetAssociation(int32_t mainId);
  void deliver(HQAPI::BUSITYPE type, int requestId, const void* records, unsigned short count);

  std::vector<std::string> m_vecServer;
  HQAPI::CMarketSpi* m_pSpi = nullptr;
  bool m_bInit = false;
  bool m_bRegister = false;
  std::shared_ptr<fmdc::client_impl> m_pFmdcClient;
  int32_t m_nRequestTimeout = 300;
  uint32_t m_nClientParam = 1000;
  std::map<uint64_t, std::string> m_mapKeyToCode;
  std::map<std::string, uint64_t> m_mapCodeToKey;
  std::map<int16_t, std::string> m_mapMarket;
  std::map<int32_t, std::pair<int32_t, int32_t>> m_mapAssociated;
  AssemblyTable m_mapTimeChart;
  AssemblyTable m_mapFjb;
  std::map<std::string, std::pair<HQAPI::StkInfoWithMultiNames, std::string>> m_mapCodeChain;
  uint64_t m_chainStamp[2] = {0, 0};
  uint64_t m_pendingStamp[2] = {0, 0};
  bool m_bChainRecv[2] = {false, false};
  std::map<TimedTaskID, ST_TimedTask> m_mapTimedTask;
  boost::asio::io_context m_ioContext;
  std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> m_work;
  std::unique_ptr<std::thread> m_thread;
  std::map<TimedTaskID, std::unique_ptr<boost::asio::steady_timer>> m_timers;
  std::mutex m_mutex;
  int16_t m_nServerTime = 0;
  std::atomic<bool> m_bConnected{false};
  std::map<std::string, int64_t> m_mapLastTickKey;

  std::mutex m_keyMutex;          // m_mapKeyToCode, m_mapCodeToKey
  bool m_bStarted = false;        // the transport's threads run
  uint32_t m_lastTimedInterval = 0;  // seconds, for tests (m_mutex)
};
