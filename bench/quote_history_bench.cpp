// The local history store: SaveAnalyData of 10,000 day bars (one
// transaction, one prepared statement re-bound per row, with the bar-time
// computation and the wrapper around it) beside a bare sqlite3 loop that
// inserts the same rows into the same table (and indexes) in one
// transaction; and the read back of them beside a bare SELECT.
#include "bench/bench_support.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/quote_time.h"

#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

constexpr int kBars = 10000;

// Consecutive calendar days from 19900102, weekends included, so all 10,000 times differ and no
// row replaces another within one pass. Prices cycle from 10 to 109.
std::vector<Orvex::AnalyData> bars() {
  std::vector<Orvex::AnalyData> out(kBars);
  QDate day(1990, 1, 2);
  for (int i = 0; i < kBars; ++i, day = day.addDays(1)) {
    Orvex::AnalyData& b = out[size_t(i)];
    // Clears the fields not set below and any padding, since BM_BareSqliteInsert stores the struct
    // as raw bytes.
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    b.time = uint32_t(day.year() * 10000 + day.month() * 100 + day.day());
    b.open = b.high = b.low = b.close = 10 + i % 100;
    b.volume = 1000 + i;
  }
  return out;
}

// A store opened in its own folder for the run.
struct Store {
  Store() { comm.LoadDB(QDir(folder.path())); }
  // Declared before comm, so the folder exists when the database is opened and is removed only
  // after comm is gone.
  QTemporaryDir folder;
  Orvex::CQuoteComm comm;
};

void BM_SaveAnalyData(benchmark::State& state) {
  // Static because the library may call this function several times while it settles on an
  // iteration count. The store is opened once, and later passes save the same keys over existing
  // rows.
  static Store store;
  const std::vector<Orvex::AnalyData> day = bars();
  for (auto _ : state)
    if (!store.comm.SaveAnalyData(1, "600000", 4, day)) state.SkipWithError("store failed");
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_SaveAnalyData)->Unit(benchmark::kMillisecond);

// The same rows through the C interface alone: the time column computed
// inline, nothing else.
void BM_BareSqliteInsert(benchmark::State& state) {
  QTemporaryDir folder;
  sqlite3* db = nullptr;
  sqlite3_open(QDir(folder.path()).filePath("history").toUtf8().constData(), &db);
  // The replace clause on the primary key lets every iteration insert the same 10,000 keys again;
  // without it the second pass would fail on its first row. Both indexes are kept up during the
  // inserts, and their cost is part of the reference.
  sqlite3_exec(db,
               "create table kline_day([setcode] tinyint,[code] char(32),[time] bigint,[data] blob,"
               "[code2] char(32),  primary key(setcode,code,time) on conflict replace);"
               "create index index_kline_day_code2 on kline_day(code2);"
               "create index index_kline_day_stock_time on kline_day(setcode,code2,time);",
               nullptr, nullptr, nullptr);
  const std::vector<Orvex::AnalyData> day = bars();
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into kline_day(setcode,code,time,data,code2) values(?,?,?,?,?)", -1, &insert,
                     nullptr);
  for (auto _ : state) {
    // One transaction around the whole pass. Without it SQLite would commit each row separately,
    // and the commits would dominate the time.
    sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
    for (const Orvex::AnalyData& b : day) {
      sqlite3_bind_int(insert, 1, 1);
      sqlite3_bind_text(insert, 2, "600000", -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 3, Orvex::Date2Time_t(int(b.time)));
      // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, here and for the two text
      // values.
      sqlite3_bind_blob(insert, 4, &b, sizeof b, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, "600000", -1, SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
      // A stepped statement must be reset before new values can be bound to it for the next row.
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
  }
  // Finalized first, because sqlite3_close refuses to close a connection that still has open
  // statements.
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_BareSqliteInsert)->Unit(benchmark::kMillisecond);

void BM_GetRawAnalyData(benchmark::State& state) {
  static Store store;
  // Filled before the timed loop, so only the reading is measured.
  store.comm.SaveAnalyData(1, "600000", 4, bars());
  Orvex::tagCodeWithNkey stock{};
  stock.setcode = 1;
  std::strcpy(stock.code, "600000");
  std::vector<Orvex::AnalyData> out;
  for (auto _ : state) {
    store.comm.GetRawAnalyData(stock, 4, out);
    // Guards against timing a read that returned too few or too many rows.
    if (out.size() != size_t(kBars)) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_GetRawAnalyData)->Unit(benchmark::kMillisecond);

// Writes the rows through the store, then reads them over a second connection to the same database
// file, so both read benchmarks work on rows saved the same way.
void BM_BareSqliteSelect(benchmark::State& state) {
  static Store store;
  store.comm.SaveAnalyData(1, "600000", 4, bars());
  sqlite3* db = nullptr;
  sqlite3_open(QDir(store.folder.path()).filePath("history").toUtf8().constData(), &db);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "select data from kline_day where setcode=? and code2=? order by time asc", -1, &select,
                     nullptr);
  std::vector<Orvex::AnalyData> out;
  for (auto _ : state) {
    // clear keeps the capacity, so from the second pass on the vector grows without allocating.
    out.clear();
    sqlite3_bind_int(select, 1, 1);
    sqlite3_bind_text(select, 2, "600000", -1, SQLITE_TRANSIENT);
    while (sqlite3_step(select) == SQLITE_ROW) {
      Orvex::AnalyData b;
      // The blob pointer is valid only until the next step or reset, so the bytes are copied out
      // at once.
      std::memcpy(static_cast<void*>(&b), sqlite3_column_blob(select, 0), sizeof b);
      out.push_back(b);
    }
    sqlite3_reset(select);
    if (out.size() != size_t(kBars)) state.SkipWithError("read failed");
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_BareSqliteSelect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Each store operation is paired with the bare SQLite loop doing the same work; the strings must
  // equal the registered function names.
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_SaveAnalyData", "BM_BareSqliteInsert"},
                                      {"BM_GetRawAnalyData", "BM_BareSqliteSelect"}});
}
