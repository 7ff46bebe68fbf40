// The market-data API's hot paths, each beside a reference in the same run:
// - cb_message on the loopback service's payloads (order book, snapshot,
//   extended snapshot, a list of extended snapshots, five days of intraday
//   rows, a code-chain answer) beside parsing the same bytes with the
//   schema's classes alone;
// - WriteCodeChain of 5000 entries beside fwrite of the same bytes.
#include "bench/bench_support.h"
#include "marketdata/client/code_chain.h"
#include "marketdata/client/logger.h"
#include "marketdata/client/market_api_imp.h"
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "testing/marketdata_server.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

// Times the API's message callback and its code-chain write, with a cheaper reference beside them
// that handles the same data. main creates one API object and keeps it in a file-wide pointer that
// the benchmarks share, so it must be created and initialised before the run and released after
// it. A payload index from 0 to 5 ties the callback and parse benchmarks together: the same index
// picks the same recorded bytes in both. The probe type reaches into the API's own state to
// prepare the code table and start a write.
struct CMarketApiImpProbe {
  // 5000 SZ securities in the code table with a new stamp pending, as a
  // timed code-chain answer leaves them before the files are written.
  static void fillCodeTable(CMarketApiImp& api, const std::vector<HQAPI::StkInfoWithMultiNames>& rows) {
    // This lock and the one in write are taken separately. std::mutex is not recursive, so calling
    // one of the two from inside the other would deadlock.
    std::lock_guard<std::mutex> lock(api.m_mutex);
    // The map key is the market followed by the code, such as "SZ000007", so filling again
    // overwrites the same entries instead of growing the table.
    for (const auto& row : rows) api.m_mapCodeChain["SZ" + std::string(row.code)] = {row, "SZ"};
    // Counting from the current stamp keeps the pending one a step ahead, whatever earlier writes
    // did to the current one.
    api.m_pendingStamp[0] = api.m_chainStamp[0] + 1;
    api.m_bChainRecv[0] = true;
  }
  static int write(CMarketApiImp& api) {
    std::lock_guard<std::mutex> lock(api.m_mutex);
    return api.WriteCodeChain();
  }
};

namespace {

using orvex::testing::MarketDataFeed;

// Shared by both write benchmarks, so their items per second count the same records.
constexpr int kChainEntries = 5000;

struct CountingSpi : HQAPI::CMarketSpi {
  void OnConnected() override {}
  void OnDisConnected() override {}
  void OnNtyMarketData(HQAPI::BUSITYPE, int, const void* records, unsigned short count) override {
    // Touches the delivered records and their count at almost no cost, so the timing stays that of
    // the API. At least one byte must be readable behind records.
    sum += static_cast<const unsigned char*>(records)[0] + count;
  }
  long sum = 0;
};

// At namespace scope, so it outlives the API object that main hands its address to.
CountingSpi spi;
// Null until main sets it; the benchmarks use it unchecked.
CMarketApiImp* api = nullptr;

// The callback takes the request id before the function id, the reverse of the order here.
struct Payload {
  int32_t funcId;
  int requestId;
  std::string bytes;
};

// The loopback service's answers, recorded once.
const Payload& payload(int which) {
  // Built on the first call and kept for the rest of the run, so the references and data pointers
  // the loops use stay valid. That first call comes before a timed loop, which keeps the recording
  // out of the figures.
  static const std::vector<Payload> payloads = [] {
    MarketDataFeed feed(orvex::testing::QuoteMarket::withExtraStocks(200));
    const orvex::testing::QuoteMarket market = feed.market();
    // The local market has to live as long as stock is used, and must hold this code, because the
    // result of find is dereferenced at once.
    const orvex::testing::MarketStock& stock = *market.find(1, "600000");
    // The position in this list is the benchmark argument. A new entry also needs a wider range on
    // both benchmarks, a pair in main and, for a new message type, a branch in BM_ParseOnly.
    return std::vector<Payload>{
        {10002, 0, feed.deepMarket(stock).toStdString()},
        {10001, 0, feed.snapshot(stock).toStdString()},
        {10005, 0, feed.stockDataEx(stock).toStdString()},
        {41007, 9, feed.stockDataExList(market.stocksOf(0)).toStdString()},
        {41002, 9, feed.timeChart(stock, 5).toStdString()},
        {61002, 9, feed.codeChain("SH").toStdString()},
    };
  }();
  return payloads[std::size_t(which)];
}

void BM_CbMessage(benchmark::State& state) {
  const Payload& p = payload(int(state.range(0)));
  for (auto _ : state) api->cb_message(p.requestId, p.funcId, 0, p.bytes.data(), unsigned(p.bytes.size()));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(p.bytes.size()));
}
// The range includes both ends and yields the names BM_CbMessage/0 to BM_CbMessage/5 that main
// lists.
BENCHMARK(BM_CbMessage)->DenseRange(0, 5);

// Builds a new message per call, so construction and destruction are part of the reference cost.
template <class Message>
bool parseOnce(const std::string& bytes) {
  Message m;
  return m.ParseFromArray(bytes.data(), int(bytes.size()));
}

void BM_ParseOnly(benchmark::State& state) {
  const Payload& p = payload(int(state.range(0)));
  using Parse = bool (*)(const std::string&);
  // Chosen before the loop, so an indirect call is all that is added to the parse. Index 3 carries
  // 41007 and gets the list type; an id not named here, such as 61002 at index 5, falls through to
  // PBCodeAns.
  const Parse parse = p.funcId == 10002   ? parseOnce<station::message::PBDeepMarketData>
                      : p.funcId == 10001 ? parseOnce<station::message::SubHq>
                      : p.funcId == 10005 ? parseOnce<repository::message::CurrStockDataEx>
                      : p.funcId == 41007 ? parseOnce<repository::message::CurrStockDataExList>
                      : p.funcId == 41002 ? parseOnce<station::message::TimeChart>
                                          : parseOnce<repository::message::PBCodeAns>;
  for (auto _ : state) benchmark::DoNotOptimize(parse(p.bytes));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(p.bytes.size()));
}
BENCHMARK(BM_ParseOnly)->DenseRange(0, 5);

std::vector<HQAPI::StkInfoWithMultiNames> chainRows() {
  std::vector<HQAPI::StkInfoWithMultiNames> rows(kChainEntries);
  for (int i = 0; i < kChainEntries; ++i) {
    HQAPI::StkInfoWithMultiNames& r = rows[std::size_t(i)];
    // Clears the padding and the tails of the text fields too, since fixed lengths of code and
    // name are copied out of these rows later.
    std::memset(&r, 0, sizeof r);
    // Six digits with leading zeros: 7 becomes "000007" and the last row "004999", so the codes
    // are distinct.
    std::snprintf(r.code, sizeof r.code, "%06d", i);
    std::snprintf(r.name, sizeof r.name, "证券%d", i);
    std::snprintf(r.engName, sizeof r.engName, "Security %d", i);
    r.key = quorin::stockKey(0, r.code);
  }
  return rows;
}

void BM_WriteCodeChain(benchmark::State& state) {
  const auto rows = chainRows();
  for (auto _ : state) {
    state.PauseTiming();
    // Makes a new stamp pending before the write, outside the timed part.
    CMarketApiImpProbe::fillCodeTable(*api, rows);
    state.ResumeTiming();
    if (CMarketApiImpProbe::write(*api) != 0) {
      state.SkipWithError("nothing written");
      break;  // the next iteration's pause would stop the program
    }
  }
  state.SetItemsProcessed(state.iterations() * kChainEntries);
}
BENCHMARK(BM_WriteCodeChain)->Unit(benchmark::kMillisecond);

// The same bytes written by one fwrite into the same folder.
void BM_FwriteSameBytes(benchmark::State& state) {
  // Prepared ahead of the loop, which leaves the open, the two writes and the close to be timed.
  std::vector<quorin::CodeChainRecord> records(kChainEntries);
  const auto rows = chainRows();
  for (int i = 0; i < kChainEntries; ++i) {
    quorin::CodeChainRecord& r = records[std::size_t(i)];
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.market, "SZ", 2);
    std::memcpy(r.code, rows[std::size_t(i)].code, 12);
    std::memcpy(r.name, rows[std::size_t(i)].name, 32);
    r.key = rows[std::size_t(i)].key;
  }
  // Relies on main having set ORVEX_HOME. fopen creates the file but not the data folder.
  const std::string path = std::string(std::getenv("ORVEX_HOME")) + "/data/fwrite.dat";
  const uint64_t stamp = 1;
  for (auto _ : state) {
    // Mode "wb" empties the file first, so each round writes the 8-byte stamp and 5000 records
    // afresh.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(&stamp, sizeof stamp, 1, f);
    std::fwrite(records.data(), sizeof(quorin::CodeChainRecord), records.size(), f);
    std::fclose(f);
  }
  state.SetItemsProcessed(state.iterations() * kChainEntries);
}
BENCHMARK(BM_FwriteSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir home;
  // Set before the logger and the API exist. The folder is deleted when home goes out of scope,
  // after both have been released.
  qputenv("ORVEX_HOME", home.path().toUtf8());
  Logger::GetInstance()->SetLogLevel(4);  // the log's formatting is measured by quorin_client_bench
  api = static_cast<CMarketApiImp*>(HQAPI::CMarketApi::CreateCMarketApi());
  api->Init(&spi);
  const int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_CbMessage/0", "BM_ParseOnly/0"},
       {"BM_CbMessage/1", "BM_ParseOnly/1"},
       {"BM_CbMessage/2", "BM_ParseOnly/2"},
       {"BM_CbMessage/3", "BM_ParseOnly/3"},
       {"BM_CbMessage/4", "BM_ParseOnly/4"},
       {"BM_CbMessage/5", "BM_ParseOnly/5"},
       {"BM_WriteCodeChain", "BM_FwriteSameBytes"}});
  // The API goes first, so the logger still exists while it shuts down.
  api->Release();
  Logger::Release();
  return rc;
}
