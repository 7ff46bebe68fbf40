// Opening the local stores at start-up, with and without the quick
// integrity check that finds a damaged file: "history" holding 50,000 day
// bars and the shipped user-block database, each opened with its own recipe
// (tables and indexes brought to their column lists) and closed again.
#include "bench/bench_support.h"
#include "common/sqlite/sqlite3_store.h"
#include "quote/comm/quote_comm.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kStocks = 50;
constexpr int kBarsPerStock = 1000;  // 50,000 bars in all

// The two stores in a folder of their own, made once for the run.
struct Stores {
  Stores() {
    const QDir dir(folder.path());
    history = dir.filePath("history").toStdString();
    block = dir.filePath("block").toStdString();
    QFile::copy(":/res/block", QString::fromStdString(block));
    QFile::setPermissions(QString::fromStdString(block), QFile::ReadOwner | QFile::WriteOwner);
    Orvex::CQuoteComm comm;
    comm.LoadDB(dir);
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
  QTemporaryDir folder;
  std::string history;
  std::string block;
};

Stores& stores() {
  static Stores made;
  return made;
}

void open(benchmark::State& state, const std::string& path, const CSQLite3StoreRecipe& recipe, bool check) {
  for (auto _ : state) {
    CSQLite3DB db;
    const CSQLite3StoreOutcome outcome = OpenSQLite3Store(db, path, recipe, check);
    if (!outcome.open || outcome.recreated()) state.SkipWithError("the store did not open intact");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OpenHistoryChecked(benchmark::State& state) {
  open(state, stores().history, Orvex::CQuoteHistory::HistoryRecipe(), true);
}
BENCHMARK(BM_OpenHistoryChecked)->Unit(benchmark::kMillisecond);

void BM_OpenHistoryUnchecked(benchmark::State& state) {
  open(state, stores().history, Orvex::CQuoteHistory::HistoryRecipe(), false);
}
BENCHMARK(BM_OpenHistoryUnchecked)->Unit(benchmark::kMillisecond);

void BM_OpenBlockChecked(benchmark::State& state) {
  open(state, stores().block, Orvex::CBlockStore::BlockRecipe(), true);
}
BENCHMARK(BM_OpenBlockChecked)->Unit(benchmark::kMicrosecond);

void BM_OpenBlockUnchecked(benchmark::State& state) {
  open(state, stores().block, Orvex::CBlockStore::BlockRecipe(), false);
}
BENCHMARK(BM_OpenBlockUnchecked)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_OpenHistoryChecked", "BM_OpenHistoryUnchecked"},
                                      {"BM_OpenBlockChecked", "BM_OpenBlockUnchecked"}});
}
