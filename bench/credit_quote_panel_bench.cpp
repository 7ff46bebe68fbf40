// The five-level quote panel's hot paths: a trade-module payload of 50
// order-book records (a 20 Hz push of a busy stock's book) through
// newHqHandle beside a memcpy of the same bytes, and one "QuoteChanged"
// bus message through onModuleMessage beside parsing its JSON alone.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <vector>

#include "bench/offscreen_bench.h"
#include "marketdata/client/market_records.h"
#include "trade/credit/orders/market_info_view.h"

namespace {

constexpr int kRecords = 50;

// All 50 records carry the same code, but n shifts prices and volumes, so no two records are equal
// and a record cannot be taken for a repeat of the one before it.
QByteArray records() {
  QByteArray bytes;
  for (int n = 0; n < kRecords; ++n) {
    HQAPI::ST_HQStockDataField r;
    // Zeroing comes first so that fields not set below, and any padding, have a fixed value. It
    // also ends the code text, as the memcpy brings six characters and no terminator.
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.code, "600000", 6);
    r.decimal = 2;
    r.lastPrice = 100000 + n * 100;
    r.preClose = 99000;
    // Asks climb and bids fall with the level, so the two sides stay apart. For n = 3, level 0 has
    // ask 100103 and bid 99897, with volumes 1003 and 2003.
    for (int i = 0; i < 10; ++i) {
      r.askPrice[i] = 100100 + 100 * i + n;
      r.bidPrice[i] = 99900 - 100 * i - n;
      r.askVol[i] = 1000 * (i + 1) + n;
      r.bidVol[i] = 2000 * (i + 1) + n;
    }
    // The record is appended as raw memory, so the payload is 50 times sizeof r and fits only a
    // reader that uses the same struct layout.
    bytes += QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
  }
  return bytes;
}

// Only the time differs between calls. Both sides share the same arrays, with prices "10.01" to
// "10.05" and volumes "100" to "500".
QByteArray quote(const char* time) {
  QJsonArray prices, volumes;
  for (int i = 0; i < 5; ++i) {
    prices.append(QString::number(10.01 + 0.01 * i, 'f', 2));
    volumes.append(QString::number(100 * (i + 1)));
  }
  return QJsonDocument(QJsonObject{{"cmd", "QuoteChanged"}, {"code", "600000"}, {"time", time}, {"now", "10.00"},
                                   {"close", "9.90"}, {"zaf", "1.01%"}, {"open", "9.95"}, {"high", "10.10"},
                                   {"low", "9.80"}, {"buy_price", prices}, {"buy_vol", volumes},
                                   {"sell_price", prices}, {"sell_vol", volumes}})
      .toJson();
}

struct Rig {
  // stockChanged selects 600000 before any benchmark runs. The payload records and the quote
  // messages carry that same code, so the panel is fed data for its current stock.
  Rig() : panel(nullptr, QStringLiteral(R"({"custid":"c1"})")), payload(records()) {
    panel.stockChanged(QStringLiteral("600000"));
    messages = {quote("93000"), quote("93003")};
  }
  CMarketInfoView panel;
  QByteArray payload;
  std::vector<QByteArray> messages;
};
Rig* rig = nullptr;

void BM_Payload50RecordsThroughNewHqHandle(benchmark::State& state) {
  // One panel serves all iterations and receives the same payload again and again, so this
  // measures repeated updates of a panel that already shows data.
  for (auto _ : state) rig->panel.newHqHandle(0, rig->payload);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_MemcpyOf50Records(benchmark::State& state) {
  // The buffer is allocated once before timing, so the loop measures the copy alone.
  std::vector<char> target(size_t(rig->payload.size()));
  for (auto _ : state) {
    std::memcpy(target.data(), rig->payload.constData(), target.size());
    benchmark::DoNotOptimize(target.data());
    // Makes the compiler treat the copied bytes as observed. Without it the copy could be dropped,
    // as nothing reads the buffer.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_QuoteChangedThroughOnModuleMessage(benchmark::State& state) {
  size_t n = 0;
  // Two times in turn: no message repeats the last one's time.
  for (auto _ : state) rig->panel.onModuleMessage(QStringLiteral("SH600000"), rig->messages[n++ % 2]);
  state.SetItemsProcessed(state.iterations());
}

// Parses the same two messages in the same alternation, so subtracting it from the onModuleMessage
// time leaves roughly what the panel does beyond parsing.
void BM_FromJsonAlone(benchmark::State& state) {
  size_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(rig->messages[n++ % 2]));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Payload50RecordsThroughNewHqHandle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOf50Records)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuoteChangedThroughOnModuleMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromJsonAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

// The payload handler is set against memcpy, the lower bound for touching those bytes, and the
// message handler against JSON parsing alone.
int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_Payload50RecordsThroughNewHqHandle", "BM_MemcpyOf50Records"},
                                     {"BM_QuoteChangedThroughOnModuleMessage", "BM_FromJsonAlone"}});
}
