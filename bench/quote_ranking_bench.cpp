// The ranking boards' answer: a 2736-byte body of nine full lists read and
// its 180 entries resolved to stocks and code records through a quote link
// of 400 stocks, beside 180 bare QHash look-ups of the same keys.
#include "bench/bench_support.h"

#include <QByteArray>
#include <QHash>

#include <cstring>
#include <memory>

#include "quote/boards/ranking_answer.h"
#include "testing/fake_quote_link.h"

namespace {

using Orvex::RankingLists;

constexpr int kStocks = 400;
constexpr int kEntries = RankingLists::kLists * RankingLists::kRoom;

struct Setup {
  Setup() {
    body = QByteArray(RankingLists::kBodySize, '\0');
    for (int i = 0; i < kStocks; ++i) {
      const QByteArray code = QByteArray::number(600000 + i);
      const Orvex::tagCodeWithMultiNames s = link.add(1, code.constData(), "name");
      Orvex::StkInfo record{};
      record.precise = 2;
      link.setStockRecord(s.nkey, record);
      stocks.insert(s.nkey, s);
    }
    for (int list = 0; list < RankingLists::kLists; ++list) {
      char* at = body.data() + list * RankingLists::kListSize;
      const qint32 n = RankingLists::kRoom;
      std::memcpy(at, &n, 4);
      for (int row = 0; row < n; ++row) {
        char* item = at + 4 + row * RankingLists::kItemSize;
        const int i = (list * 37 + row * 11) % kStocks;
        item[0] = 1;
        std::memcpy(item + 1, QByteArray::number(600000 + i).constData(), 6);
        const float price = 10.5f, value = float(row);
        std::memcpy(item + 7, &price, 4);
        std::memcpy(item + 11, &value, 4);
        keys[list * RankingLists::kRoom + row] = Orvex::GetNKey(1, QByteArray::number(600000 + i).constData());
      }
    }
  }
  orvex::testing::FakeQuoteLink link;
  QHash<qint64, Orvex::tagCodeWithMultiNames> stocks;
  QByteArray body;
  qint64 keys[kEntries] = {};
};

Setup* setup = nullptr;

void BM_RankingAnswerResolved(benchmark::State& state) {
  auto lists = std::make_unique<RankingLists>();
  for (auto _ : state) {
    lists->read(setup->body.constData(), setup->body.size());
    lists->resolve(setup->link);
    benchmark::DoNotOptimize(lists->stock(8, 19).nkey);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_RankingAnswerResolved);

void BM_BareHashLookups(benchmark::State& state) {
  Orvex::tagCodeWithMultiNames out{};
  for (auto _ : state) {
    for (qint64 key : setup->keys) {
      out = setup->stocks.value(key);
      benchmark::DoNotOptimize(out.nkey);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareHashLookups);

}  // namespace

int main(int argc, char** argv) {
  auto owned = std::make_unique<Setup>();
  setup = owned.get();
  const int result = orvex::bench::runWithRatios(argc, argv, {{"BM_RankingAnswerResolved", "BM_BareHashLookups"}});
  setup = nullptr;
  return result;
}
