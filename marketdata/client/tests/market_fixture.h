#pragma once
// Shared set-up of the market-data API's tests: a recording spi, a view on
// the facade's inner state (the probe), messages built with the schema, and
// a fixture that owns one facade per test.

#include "marketdata/client/market_api.h"
#include "marketdata/client/market_api_imp.h"
#include "marketdata/client/tests/client_fixture.h"
#include "testing/marketdata_server.h"

#include <QByteArray>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// Tests reach the facade's inner state through this friend.
struct CMarketApiImpProbe {
  static std::map<int32_t, std::pair<int32_t, int32_t>> associated(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.m_mapAssociated;
  }
  static void associate(CMarketApiImp& api, int32_t mainId, int32_t snapshotId, int32_t mainFunc) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    api.m_mapAssociated[mainId] = {snapshotId, mainFunc};
  }
  // The assembly tables belong to the thread that runs cb_message: read them
  // only from that thread, or after a lock of m_mutex that it released.
  static std::size_t timeChartsHeld(CMarketApiImp& api) { return api.m_mapTimeChart.size(); }
  static std::size_t fjbHeld(CMarketApiImp& api) { return api.m_mapFjb.size(); }
  static uint64_t chainStamp(CMarketApiImp& api, int market) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.m_chainStamp[market];
  }
  // For tests that call cb_message on their own thread only.
  static uint64_t* pendingStamp(CMarketApiImp& api) { return api.m_pendingStamp; }
  static bool* chainReceived(CMarketApiImp& api) { return api.m_bChainRecv; }
  static std::size_t codeTableSize(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.m_mapCodeChain.size();
  }
  static std::size_t keyCount(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_keyMutex);
    return api.m_mapKeyToCode.size() == api.m_mapCodeToKey.size() ? api.m_mapKeyToCode.size() : std::size_t(-1);
  }
  static int16_t serverTime(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.m_nServerTime;
  }
  static uint32_t lastInterval(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.m_lastTimedInterval;
  }
  static int64_t lastTickKey(CMarketApiImp& api, const std::string& security) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    const auto it = api.m_mapLastTickKey.find(security);
    return it == api.m_mapLastTickKey.end() ? -1 : it->second;
  }
  // A timed task whose outstanding request ids are `ids` (as after InitQuery).
  static void addTimedTask(CMarketApiImp& api, std::set<uint32_t> ids) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    ST_TimedTask task;
    task.funcId = 60003;
    task.interval = 120;
    task.requestIds = std::move(ids);
    api.m_mapTimedTask[TIMED_CODECHAIN] = task;
  }
  static std::set<uint32_t> timedIds(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    const auto it = api.m_mapTimedTask.find(TIMED_CODECHAIN);
    return it == api.m_mapTimedTask.end() ? std::set<uint32_t>() : it->second.requestIds;
  }
  static int writeCodeChain(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.WriteCodeChain();
  }
};

// The values of an array in a packed record, read element by element (a
// reference or pointer to a packed member would be misaligned). Compare
// single fields as values too: EXPECT_EQ(+record.field, ...).
#define FIELD_VALUES(array)                                                             \
  [&] {                                                                                 \
    using value_ = std::decay_t<decltype((array)[0])>;                                  \
    std::vector<value_> values_;                                                        \
    for (std::size_t i_ = 0; i_ < sizeof(array) / sizeof((array)[0]); ++i_)             \
      values_.push_back(static_cast<value_>((array)[i_]));                              \
    return values_;                                                                     \
  }()

namespace quorin_test {

// One call of the spi, with a copy of the records handed over.
struct SpiCall {
  enum Kind { Connected, Disconnected, Data, Error } kind = Data;
  HQAPI::BUSITYPE type = HQAPI::BUSI_DEEPMARKET;
  int requestId = 0;
  unsigned short count = 0;
  std::string bytes;  // the records (Data) or the message (Error)
  int errorCode = 0;
  bool connectedInside = false;  // IsConnected during OnConnected/OnDisConnected

  template <class T>
  const T& as(std::size_t index = 0) const {
    return reinterpret_cast<const T*>(bytes.data())[index];
  }
};

// The size of what OnNtyMarketData hands over for `type`.
std::size_t recordBytes(HQAPI::BUSITYPE type, const void* records, unsigned short count);

class RecordingSpi : public HQAPI::CMarketSpi {
 public:
  void OnConnected() override;
  void OnDisConnected() override;
  void OnNtyMarketData(HQAPI::BUSITYPE type, int requestId, const void* records, unsigned short count) override;
  void OnError(HQAPI::BUSITYPE type, int requestId, int errorCode, const std::string& message) override;

  HQAPI::CMarketApi* api = nullptr;  // asked IsConnected inside the callbacks
  std::vector<SpiCall> calls() const;
  std::vector<SpiCall> data(HQAPI::BUSITYPE type) const;  // the Data calls of a type
  std::vector<SpiCall> errors() const;
  int count(SpiCall::Kind kind) const;
  bool waitFor(SpiCall::Kind kind, int n, int timeoutMs = 5000) const;
  bool waitForData(HQAPI::BUSITYPE type, int n, int timeoutMs = 5000) const;
  void clear();

 private:
  void add(SpiCall call);
  mutable std::mutex mutex_;
  std::vector<SpiCall> calls_;
};

// The parameters of a recorded request: its map and its type word.
std::map<std::string, std::string> paramsOf(const orvex::testing::MarketDataServer::Request& request,
                                            std::string* type = nullptr);
// The recorded requests of one function.
QList<orvex::testing::MarketDataServer::Request> requestsOf(const orvex::testing::MarketDataServer& server,
                                                            int32_t funcid);

// One facade per test; released in TearDown.
class MarketApiTest : public ClientTest {
 protected:
  void TearDown() override {
    release();
    ClientTest::TearDown();
  }
  CMarketApiImp& create() {
    api = static_cast<CMarketApiImp*>(HQAPI::CMarketApi::CreateCMarketApi());
    spi.api = api;
    return *api;
  }
  // Created, initialised, registered with `server`, started and connected.
  CMarketApiImp& connectTo(const orvex::testing::MarketDataServer& server) {
    create();
    api->Init(&spi);
    api->RegisterServer(server.entry().toStdString().c_str());
    EXPECT_TRUE(api->Start());
    EXPECT_TRUE(spi.waitFor(SpiCall::Connected, 1));
    return *api;
  }
  void release() {
    if (api) api->Release();
    api = nullptr;
  }

  RecordingSpi spi;
  CMarketApiImp* api = nullptr;
};

}  // namespace quorin_test
