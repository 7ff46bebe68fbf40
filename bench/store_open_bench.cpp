// Opening the local stores at start-up, with and without the quick
// integrity checks that find a damaged file: "history" holding 50,000 day
// bars and the shipped user-block database. The start-up opens both as
// LoadDB does now (the block store checked before use, the history store's
// check started on a thread of its own once both are open) beside the same
// opening without any check; the history store's check itself, which runs
// off the start-up path, beside an unchecked opening; and the block store
// opened with and without its check.
#include "bench/bench_support.h"
#include "common/sqlite/sqlite3_store.h"
#include "quote/comm/quote_comm.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kStocks = 50;
constexpr int kBarsPerStock = 1000;  // 50,000 bars in all

// The two stores in a folder of their own, made once for the run.
struct Stores {
  Stores() {
    history = dir().filePath("history").toStdString();
    block = dir().filePath("block").toStdString();
    Orvex::CBlockStore::CopyPackagedBlockDB(QString::fromStdString(block));
    Orvex::CQuoteComm comm;
    comm.LoadDB(dir());
    std::vector<Orvex::tagCode> stocks(kStocks);
    std::vector<std::vector<Orvex::AnalyData>> bars(kStocks);
    for (int s = 0; s < kStocks; ++s) {
      stocks[size_t(s)].setcode = 1;
      std::snprintf(stocks[size_t(s)].code, sizeof stocks[size_t(s)].code, "6%05d", s);
      QDate day(1990, 1, 2);
      for (int i = 0; i < kBarsPerStock; ++i, day = day.addDays(1)) {
        Orvex::AnalyData b;
        std::memset(static_cast<void*>(&b), 0, sizeof b);
        b.time = uint32_t(day.year() * 10000 + day.month() * 100 + day.day());
        b.close = 10 + i % 100;
        bars[size_t(s)].push_back(b);
      }
    }
    comm.SaveDownloadData(stocks, bars);
    comm.CloseAllDB();
  }
  QDir dir() const { return QDir(folder.path()); }
  QTemporaryDir folder;
  std::string history;
  std::string block;
};

Stores& stores() {
  static Stores made;
  return made;
}

bool openIntact(const std::string& path, const CSQLite3StoreRecipe& recipe, bool check) {
  CSQLite3DB db;
  const CSQLite3StoreOutcome outcome = OpenSQLite3Store(db, path, recipe, check);
  return outcome.open && !outcome.recreated();
}

// Seconds since `start`, for the benchmarks timed by hand.
double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The start-up's part only, timed by hand: closing (at the end of a
// session) waits for the history store's check, which SQLite 3.40 cannot
// interrupt inside its walk, and pausing the timer costs about as much as
// the opening itself.
void BM_StartUpStores(benchmark::State& state) {
  const QDir dir = stores().dir();
  Orvex::CQuoteComm comm;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool opened = comm.LoadDB(dir);
    state.SetIterationTime(since(start));
    if (!opened) state.SkipWithError("the stores did not open");
    comm.CloseAllDB();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartUpStores)->Unit(benchmark::kMillisecond)->UseManualTime();

// The opening as LoadDB did it before the checks: each store opened and
// prepared, and the block store's log line. Each iteration ends, untimed,
// with the history store checked once, as the checked opening's does at its
// close: reading the whole store leaves the caches and the allocator in a
// state that costs the next opening about a millisecond.
void BM_StartUpStoresUnchecked(benchmark::State& state) {
  for (auto _ : state) {
    CSQLite3DB history, block;
    const auto start = std::chrono::steady_clock::now();
    const bool opened = OpenSQLite3Store(history, stores().history, Orvex::CQuoteHistory::HistoryRecipe(), false).open &&
                        OpenSQLite3Store(block, stores().block, Orvex::CBlockStore::BlockRecipe(), false).open;
    qDebug().noquote() << "block:" << QString::fromStdString(stores().block);
    state.SetIterationTime(since(start));
    if (!opened) state.SkipWithError("the stores did not open");
    CSQLite3StoreCheck settle(stores().history, {});  // as the checked opening's close
    settle.wait();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartUpStoresUnchecked)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_HistoryCheckBesideStartUp(benchmark::State& state) {
  for (auto _ : state) {
    bool damaged = false;
    CSQLite3StoreCheck check(stores().history, [&damaged](const CSQLite3Exception&) { damaged = true; });
    check.wait();
    if (damaged) state.SkipWithError("the store was found damaged");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryCheckBesideStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenHistoryUnchecked(benchmark::State& state) {
  for (auto _ : state)
    if (!openIntact(stores().history, Orvex::CQuoteHistory::HistoryRecipe(), false))
      state.SkipWithError("the store did not open intact");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenHistoryUnchecked)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenBlock(benchmark::State& state, bool check) {
  for (auto _ : state)
    if (!openIntact(stores().block, Orvex::CBlockStore::BlockRecipe(), check))
      state.SkipWithError("the store did not open intact");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_OpenBlock, Checked, true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBlock, Unchecked, false)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  stores();  // made before any timing
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_StartUpStores/manual_time", "BM_StartUpStoresUnchecked/manual_time"},
                                      {"BM_HistoryCheckBesideStartUp/real_time", "BM_OpenHistoryUnchecked/real_time"},
                                      {"BM_OpenBlock/Checked/real_time", "BM_OpenBlock/Unchecked/real_time"}});
}
