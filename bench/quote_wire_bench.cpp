// Quote answers: a zlib-compressed answer of 200 snapshots through the
// receive loop's framing (header, body, inflate into the reused buffer)
// against zlib's uncompress alone on the same body.
#include "bench/bench_support.h"
#include "quote/comm/answer_reader.h"
#include "quote/comm/quote_records.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSnapshots = 200;

struct Answer {
  std::vector<char> body;    // the snapshots
  std::vector<char> packed;  // compressed body
  std::vector<char> frame;   // header + compressed body
};

// Snapshots of a plausible market: prices near 10, ten levels each side.
const Answer& answer() {
  static const Answer a = [] {
    Answer out;
    out.body.resize(sizeof(Orvex::CurrStockDataEx) * kSnapshots);
    for (int i = 0; i < kSnapshots; ++i) {
      Orvex::CurrStockDataEx s;
      std::memset(&s, 0, sizeof s);
      s.nkey = Orvex::GetNKey(short(i % 2), std::to_string(600000 + i).c_str());
      s.quoteTime = 20240102093000000 + i * 1000;
      s.preClosePrice = 10 + i * 0.01;
      s.nowPrice = s.preClosePrice * 1.012;
      s.volume = 1e6 + i * 137;
      s.amount = s.volume * s.nowPrice;
      for (int l = 0; l < 10; ++l) {
        s.buyPriceArray[l] = s.nowPrice - 0.01 * (l + 1);
        s.sellPriceArray[l] = s.nowPrice + 0.01 * (l + 1);
        s.buyVolumeArray[l] = 100 * (l + i % 7 + 1);
        s.sellVolumeArray[l] = 100 * (l + i % 5 + 1);
      }
      std::memcpy(out.body.data() + i * sizeof s, &s, sizeof s);
    }
    uLongf size = compressBound(uLong(out.body.size()));
    out.packed.resize(size);
    compress(reinterpret_cast<Bytef*>(out.packed.data()), &size,
             reinterpret_cast<const Bytef*>(out.body.data()), uLong(out.body.size()));
    out.packed.resize(size);

    Orvex::tagAnsHeader h;
    std::memset(&h, 0, sizeof h);
    h.bodyLength = uint32_t(out.packed.size());
    h.rawLength = uint32_t(out.body.size());
    h.compressed = 1;
    h.requestId = 7;
    h.type = 1726;
    out.frame.resize(sizeof h + out.packed.size());
    std::memcpy(out.frame.data(), &h, sizeof h);
    std::memcpy(out.frame.data() + sizeof h, out.packed.data(), out.packed.size());
    return out;
  }();
  return a;
}

void BM_FrameCompressedSnapshots(benchmark::State& state) {
  const Answer& a = answer();
  Orvex::CBufferAnswerSource source(a.frame.data(), a.frame.size());
  Orvex::CAnswerReader reader(64u << 20);
  for (auto _ : state) {
    source.rewind();
    if (reader.next(source) != Orvex::CAnswerReader::Result::Answer) state.SkipWithError("bad answer");
    benchmark::DoNotOptimize(reader.answer());
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
  state.counters["compressed_bytes"] = double(a.packed.size());
}
BENCHMARK(BM_FrameCompressedSnapshots);

void BM_ZlibUncompressAlone(benchmark::State& state) {
  const Answer& a = answer();
  std::vector<char> out(a.body.size());
  for (auto _ : state) {
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(a.packed.data()), uLong(a.packed.size())) != Z_OK)
      state.SkipWithError("zlib failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_ZlibUncompressAlone);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv, {{"BM_FrameCompressedSnapshots", "BM_ZlibUncompressAlone"}});
}
