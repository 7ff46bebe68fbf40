// Decoding pushed packets: 200 level-2 snapshots (kind 144) and 200 compact
// level-1 snapshots (kind 134) through DecodePushPacket, beside
// snappy::RawUncompress of the same blocks alone.
#include "bench/bench_support.h"
#include "quote/comm/push_packets.h"
#include "testing/compact_coder.h"

#include <snappy.h>

#include <QByteArray>

#include <cstring>
#include <string>

namespace {

constexpr int kRecords = 200;

struct CountingSink : Orvex::IPushSink {
  void pushQuotes(QVector<Orvex::CurrStockDataEx>& q) override { quotes += q.size(); }
  void pushMinutes(const Orvex::combzst_req*, const Orvex::combzst_ans*, int) override {}
  void pushTicks(const Orvex::Push_TickB*, int) override {}
  long quotes = 0;
};

std::string compress(const QByteArray& raw) {
  std::string out;
  snappy::Compress(raw.constData(), size_t(raw.size()), &out);
  return out;
}

// i16 n and one Snappy block of n raw snapshots.
const std::string& level2Packet() {
  static const std::string packet = [] {
    QByteArray raw;
    for (int i = 0; i < kRecords; ++i) {
      Orvex::CurrStockDataEx q{};
      q.nkey = 1000 + i;
      q.nowPrice = 10 + i * 0.01;
      q.volume = 1e6 + i;
      for (int l = 0; l < 10; ++l) q.buyPriceArray[l] = q.nowPrice - 0.01 * (l + 1);
      raw.append(reinterpret_cast<const char*>(&q), sizeof q);
    }
    const int16_t n = kRecords;
    return std::string(reinterpret_cast<const char*>(&n), 2) + compress(raw);
  }();
  return packet;
}

const std::string& level1Packet() {
  static const std::string packet = [] {
    QByteArray raw;
    for (int i = 0; i < kRecords; ++i) {
      orvex::testing::CodedSnapshot s;
      s.setcode = 1;
      s.code = QByteArray::number(600000 + i);
      s.now = 1000 + i;
      s.preClose = s.now - 12;
      s.open = s.now - 5;
      s.high = s.now + 20;
      s.low = s.now - 30;
      s.volume = 1000000 + i * 137;
      s.amount = double(s.volume) * double(s.now) / 100;
      for (int l = 0; l < 5; ++l) s.levels[l] = {s.now - l - 1, s.now + l + 1, 100LL * (l + 1), 100LL * (l + 2)};
      raw += orvex::testing::codedSnapshot(s);
    }
    return compress(raw);
  }();
  return packet;
}

void decode(benchmark::State& state, uint8_t kind, const std::string& packet) {
  CountingSink sink;
  for (auto _ : state)
    if (!Orvex::DecodePushPacket(kind, packet.data(), int(packet.size()), nullptr, sink))
      state.SkipWithError("packet dropped");
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void uncompressOnly(benchmark::State& state, const char* block, size_t length) {
  size_t size = 0;
  snappy::GetUncompressedLength(block, length, &size);
  std::string out(size, '\0');
  for (auto _ : state) {
    if (!snappy::RawUncompress(block, length, &out[0])) state.SkipWithError("bad block");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_DecodeLevel2Push(benchmark::State& state) { decode(state, 144, level2Packet()); }
BENCHMARK(BM_DecodeLevel2Push);

void BM_RawUncompressLevel2(benchmark::State& state) {
  uncompressOnly(state, level2Packet().data() + 2, level2Packet().size() - 2);
}
BENCHMARK(BM_RawUncompressLevel2);

void BM_DecodeLevel1Push(benchmark::State& state) { decode(state, 134, level1Packet()); }
BENCHMARK(BM_DecodeLevel1Push);

void BM_RawUncompressLevel1(benchmark::State& state) {
  uncompressOnly(state, level1Packet().data(), level1Packet().size());
}
BENCHMARK(BM_RawUncompressLevel1);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_DecodeLevel2Push", "BM_RawUncompressLevel2"},
                                      {"BM_DecodeLevel1Push", "BM_RawUncompressLevel1"}});
}
