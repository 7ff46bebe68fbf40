// Answer unpacking: a 2000-snapshot answer in the servers' compact form
// decoded into fixed records, directly and through the connection's
// pre-processing, beside plain copies of the same bytes: the coded input
// (what touching every byte once costs) and the decoded output (what
// writing the records costs).
#include "bench/bench_support.h"
#include "quote/comm/answer_preprocess.h"
#include "quote/comm/answer_unpack.h"
#include "quote/comm/quote_caches.h"
#include "testing/compact_coder.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kSnapshots = 2000;

// Coded snapshots of a plausible market, and the same as a 1724 answer.
struct Coded {
  QByteArray body;    // n snapshots, coded
  QByteArray answer;  // header + body of an answer of type 1724
};

const Coded& coded() {
  static const Coded c = [] {
    Coded out;
    for (int i = 0; i < kSnapshots; ++i) {
      orvex::testing::CodedSnapshot s;
      s.setcode = qint8(i % 2);
      s.code = QByteArray::number(600000 + i);
      s.tickCount = quint16(1000 + i);
      s.now = 1000 + i % 500;
      s.preClose = s.now - 12;
      s.open = s.now - 5;
      s.high = s.now + 20;
      s.low = s.now - 30;
      s.limitUp = s.preClose * 11 / 10;
      s.limitDown = s.preClose * 9 / 10;
      s.volume = 1000000 + i * 137;
      s.nowVolume = 100 + i % 50;
      s.amount = double(s.volume) * double(s.now) / 100;
      s.inSide = s.volume / 2;
      s.outSide = s.volume - s.inSide;
      for (int l = 0; l < 5; ++l)
        s.levels[l] = {s.now - l - 1, s.now + l + 1, 100LL * (l + i % 7 + 1), 100LL * (l + i % 5 + 1)};
      out.body += orvex::testing::codedSnapshotEx(s);
    }
    Orvex::tagAnsHeader h;
    std::memset(&h, 0, sizeof h);
    h.bodyLength = h.rawLength = uint32_t(4 + out.body.size());
    h.requestId = 9;
    h.type = 1724;
    const int16_t n = kSnapshots;
    out.answer = QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + QByteArray(2, '\0') +
                 QByteArray(reinterpret_cast<const char*>(&n), 2) + out.body;
    return out;
  }();
  return c;
}

void BM_UnpackSnapshots(benchmark::State& state) {
  const Coded& c = coded();
  std::vector<Orvex::CurrStockDataEx> out(kSnapshots);
  for (auto _ : state) {
    int pos = 0;
    const char* end = c.body.constData() + c.body.size();
    for (int i = 0; i < kSnapshots; ++i)
      if (!Orvex::CurrStockDataEx_rtn(c.body.constData() + pos, end, &out[size_t(i)], pos, true, nullptr))
        state.SkipWithError("bad snapshot");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
  state.SetBytesProcessed(state.iterations() * c.body.size());
}
BENCHMARK(BM_UnpackSnapshots);

void BM_PreprocessSnapshotAnswer(benchmark::State& state) {
  const Coded& c = coded();
  Orvex::CQuoteCaches caches;
  Orvex::CAnswerPreprocessor pre(&caches, nullptr);
  const auto* answer = reinterpret_cast<const Orvex::tagAnsHeader*>(c.answer.constData());
  for (auto _ : state) {
    const Orvex::tagAnsHeader* out = pre.process(answer);
    if (!out) state.SkipWithError("answer dropped");
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
  state.counters["coded_bytes"] = double(c.body.size());
}
BENCHMARK(BM_PreprocessSnapshotAnswer);

void BM_MemcpyCodedBytes(benchmark::State& state) {
  const Coded& c = coded();
  std::vector<char> out(size_t(c.body.size()));
  for (auto _ : state) {
    std::memcpy(out.data(), c.body.constData(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
  state.SetBytesProcessed(state.iterations() * c.body.size());
}
BENCHMARK(BM_MemcpyCodedBytes);

void BM_MemcpyRecords(benchmark::State& state) {
  std::vector<Orvex::CurrStockDataEx> in(kSnapshots), out(kSnapshots);
  std::memset(static_cast<void*>(in.data()), 1, in.size() * sizeof in[0]);
  for (auto _ : state) {
    std::memcpy(static_cast<void*>(out.data()), in.data(), in.size() * sizeof in[0]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_MemcpyRecords);

// Variable-length numbers alone beside a loop that sums the same bytes.
constexpr int kNumbers = 10000;

const QByteArray& numbers() {
  static const QByteArray bytes = [] {
    QByteArray out;
    for (int i = 0; i < kNumbers; ++i) out += orvex::testing::compactNumber((i * 7919) % 200000 - 100000);
    return out;
  }();
  return bytes;
}

void BM_BufToDouble(benchmark::State& state) {
  const QByteArray& numbers = ::numbers();
  for (auto _ : state) {
    double sum = 0;
    const char* p = numbers.constData();
    const char* end = p + numbers.size();
    while (p < end) {
      double v;
      p += Orvex::BufToDouble(v, p, end);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_BufToDouble);

void BM_ByteLoop(benchmark::State& state) {
  const QByteArray& numbers = ::numbers();
  for (auto _ : state) {
    long sum = 0;
    for (char b : numbers) sum += uint8_t(b);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kNumbers);
}
BENCHMARK(BM_ByteLoop);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_UnpackSnapshots", "BM_MemcpyCodedBytes"},
                                      {"BM_UnpackSnapshots", "BM_MemcpyRecords"},
                                      {"BM_PreprocessSnapshotAnswer", "BM_UnpackSnapshots"},
                                      {"BM_BufToDouble", "BM_ByteLoop"}});
}
