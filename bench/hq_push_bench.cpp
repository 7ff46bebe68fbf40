// The trade pages' quote manager under a push: 10,000 order-book records of
// 1,000 stocks, each stock held by one of 50 pages (20 stocks a page),
// delivered as one array per page; beside memcpy of the same records into
// one buffer.
#include "bench/bench_support.h"
#include "common/controls/zo_trade_page.h"
#include "testing/recording_market_api.h"
#include "trade/module/hq_mng.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStocks = 1000;
constexpr int kRecords = 10000;
constexpr int kPages = 50;

// Gives "SH600000" to "SH600999" for i from 0 to 999. The market and six digits must match what
// records() writes, or a push would carry stocks that no page subscribed to.
std::string key(int i) { return "SH" + std::to_string(600000 + i); }

const QByteArray& records() {
  static const QByteArray bytes = [] {
    QByteArray out(kRecords * HqMng::kDepthSize, '\x07');
    for (int r = 0; r < kRecords; ++r) {
      char* record = out.data() + r * HqMng::kDepthSize;
      // Clears the 0x07 fill from the header, so the market at offset 0 and the code at offset 4
      // are both followed by zero bytes.
      std::memset(record, 0, 16);
      std::memcpy(record, "SH", 2);
      // Stocks repeat every 1,000 records: record 1234 gets code 600234. Each stock therefore
      // appears ten times in a push.
      std::memcpy(record + 4, std::to_string(600000 + r % kStocks).c_str(), 6);
    }
    return out;
  }();
  return bytes;
}

void BM_PushToPages(benchmark::State& state) {
  // The factory is installed before initHqMng, so that the manager can start on the recording API.
  HqMng::setApiFactory([] { return new orvex::testing::RecordingMarketApi; });
  HqMng* hq = HqMng::GetInstance();
  hq->initHqMng();
  std::vector<std::unique_ptr<CZoTradePage>> pages;
  long delivered = 0;
  for (int p = 0; p < kPages; ++p) {
    pages.push_back(std::make_unique<CZoTradePage>(nullptr, QString()));
    QObject::connect(pages.back().get(), &CZoTradePage::signal_HqData,
                     [&delivered](int, QByteArray data) { delivered += data.size(); });
    std::vector<std::string> keys;
    // Stepping by kPages deals the stocks out without overlap: page 3 takes 3, 53, 103 and so on
    // up to 953.
    for (int s = p; s < kStocks; s += kPages) keys.push_back(key(s));
    hq->subscribe(pages.back().get(), 0, keys);
  }
  const QByteArray& push = records();
  for (auto _ : state) hq->OnNtyMarketData(HQAPI::BUSI_DEEPMARKET, 0, push.constData(), kRecords);
  // With each stock on one page, every pushed byte should arrive exactly once per iteration; a
  // dropped or doubled record changes the total.
  if (delivered != long(state.iterations()) * push.size()) state.SkipWithError("records lost");
  state.SetItemsProcessed(state.iterations() * kRecords);
  hq->unInitHqMng();
  HqMng::setApiFactory(nullptr);
}
BENCHMARK(BM_PushToPages)->Unit(benchmark::kMillisecond);

void BM_MemcpyRecords(benchmark::State& state) {
  const QByteArray& push = records();
  std::vector<char> out(push.size());
  for (auto _ : state) {
    std::memcpy(out.data(), push.constData(), push.size());
    // Nothing reads the copy, so this barrier keeps the compiler from dropping the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_MemcpyRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is constructed, since that is when Qt chooses its platform plugin; the
  // run then needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return orvex::bench::runWithRatios(argc, argv, {{"BM_PushToPages", "BM_MemcpyRecords"}});
}
