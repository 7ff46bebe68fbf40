// Fuzzes the market-data API's answer conversion: each input is one call of
// cb_message. Byte 0 picks the function id (every id of the dispatch table
// and a few outside it), byte 1 the request id (a push, a query, the timed
// task's, either part of a joined query) and whether an error code comes
// with it; the rest is the payload. The records handed over are read whole,
// so a record shorter than its count says is caught.

#include "marketdata/client/logger.h"
#include "marketdata/client/market_api_imp.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/marketdata_server.h"

#include <google/protobuf/stubs/logging.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

struct CMarketApiImpProbe {
  // The timed task with request 100 outstanding, and two joined queries:
  // time chart 200 with its snapshot 201, price-volume 300 with 301.
  static void prepare(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    ST_TimedTask& task = api.m_mapTimedTask[TIMED_CODECHAIN];
    task.funcId = 60003;
    task.interval = 120;
    task.requestIds.insert(100);
    api.m_mapAssociated[200] = {201, 40001};
    api.m_mapAssociated[300] = {301, 40009};
  }
};

namespace {

const int32_t kFunctions[] = {10001, 10002, 10003, 10004, 10005, 11001, 11002, 11003, 11004, 20001, 41001,
                              41002, 41007, 41008, 41009, 41010, 61002, 61003, 0,     -1,    40001};
const int kRequestIds[] = {0, 7, 100, 200, 201, 300, 301, 0x7fffffff};

struct ReadingSpi : HQAPI::CMarketSpi {
  void OnConnected() override {}
  void OnDisConnected() override {}
  void OnNtyMarketData(HQAPI::BUSITYPE type, int requestId, const void* records, unsigned short count) override;
  void OnError(HQAPI::BUSITYPE, int, int, const std::string& message) override { sum += message.size(); }
  std::size_t sum = 0;
};

// Reads every byte the record layout of `type` says was handed over.
void ReadingSpi::OnNtyMarketData(HQAPI::BUSITYPE type, int, const void* records, unsigned short count) {
  using namespace HQAPI;
  const auto* p = static_cast<const unsigned char*>(records);
  auto rows = [p](std::size_t header, std::size_t row) {
    uint16_t n;
    std::memcpy(&n, p, sizeof n);
    return header + row * n;
  };
  std::size_t size = 0;
  switch (type) {
    case BUSI_DEEPMARKET: size = sizeof(ST_HQStockDataField) * count; break;
    case BUSI_LASTPRICE: size = sizeof(ST_HQLastPriceField) * count; break;
    case BUSI_SNAPSHOT: size = sizeof(ST_HQSnapshotField) * count; break;
    case BUSI_MARKETINFO: size = sizeof(ST_HQMarketInfoField) * count; break;
    case BUSI_CODECHAIN: size = rows(sizeof(codechain_ans), sizeof(StkInfoWithMultiNames)); break;
    case BUSI_SINGLEDEPTHMD:
    case BUSI_STOCKDATAEX: size = rows(sizeof(stockdataex_ans), sizeof(ST_HQStockDataExField)); break;
    case BUSI_AUCTION: size = rows(sizeof(auction_ans), sizeof(ST_HQAuctionField)); break;
    case BUSI_TIMECHART: size = rows(sizeof(combzst_nday_ans), sizeof(ST_HQMinuteField)); break;
    case BUSI_HISTIMECHART: size = rows(sizeof(histimechart_ans), sizeof(ST_HQMinuteField)); break;
    case BUSI_FJB: size = rows(sizeof(fjb_ans), sizeof(ST_HQPriceVolField)); break;
    case BUSI_FBB: size = rows(sizeof(fbb_ans), sizeof(ST_HQTickField)); break;
    case BUSI_KCB: size = sizeof(kcb_ans); break;
  }
  for (std::size_t i = 0; i < size; ++i) sum += p[i];
}

CMarketApiImp* api = nullptr;
ReadingSpi spi;

QByteArray seed(int function, int request, bool error, const QByteArray& payload) {
  return QByteArray(1, char(function)) + QByteArray(1, char(request | (error ? 0x80 : 0))) + payload;
}

int indexOf(int32_t funcId) {
  for (int i = 0; i < int(std::size(kFunctions)); ++i)
    if (kFunctions[i] == funcId) return i;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  google::protobuf::SetLogHandler(nullptr);
  static char home[] = "/tmp/quorin_answer_fuzz_XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("ORVEX_HOME", home, 1);
  Logger::GetInstance()->SetLogLevel(4);
  api = static_cast<CMarketApiImp*>(HQAPI::CMarketApi::CreateCMarketApi());
  api->Init(&spi);

  // Seeds: the loopback service's answers, one per function id.
  orvex::testing::MarketDataFeed feed;
  const orvex::testing::QuoteMarket market = feed.market();
  const orvex::testing::MarketStock& stock = *market.find(0, "000001");
  orvex::fuzzing::writeSeeds(
      *argc, *argv,
      {seed(indexOf(10001), 0, false, feed.snapshot(stock)), seed(indexOf(10002), 0, false, feed.deepMarket(stock)),
       seed(indexOf(10003), 0, false, feed.lastPrices(market.stocksOf(1))),
       seed(indexOf(10004), 0, false, feed.kcb(stock)), seed(indexOf(10005), 0, false, feed.stockDataEx(stock)),
       seed(indexOf(11004), 1, true, "错误"), seed(indexOf(20001), 0, false, feed.kline(stock)),
       seed(indexOf(41001), 3, false, feed.timeChart(stock, 2)),
       seed(indexOf(41002), 1, false, feed.hisTimeChart(stock, 20240102)),
       seed(indexOf(41007), 4, false, feed.stockDataExList(market.stocksOf(0))),
       seed(indexOf(41008), 1, false, feed.auction(stock)), seed(indexOf(41009), 5, false, feed.priceVolumes(stock)),
       seed(indexOf(41007), 6, false, feed.stockDataExList({stock})),
       seed(indexOf(41010), 1, false, feed.ticks(stock, 0, 20)), seed(indexOf(61002), 2, false, feed.codeChain("SZ,")),
       seed(indexOf(61002), 1, false, feed.codeChain("SH,")), seed(indexOf(61003), 2, false, feed.marketInfo("SZ,SH")),
       seed(indexOf(61003), 1, false, feed.marketInfo("SZ"))});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CMarketApiImpProbe::prepare(*api);
  const int32_t funcId = kFunctions[data[0] % std::size(kFunctions)];
  const int requestId = kRequestIds[(data[1] & 0x7f) % std::size(kRequestIds)];
  const int errCode = data[1] & 0x80 ? 7 : 0;
  api->cb_message(requestId, funcId, errCode, reinterpret_cast<const char*>(data + 2), unsigned(size - 2));
  return 0;
}
