// The trade-history store: storing one 200-row answer page (with the check
// that keeps a trade from being stored twice) beside the same rows inserted
// in one transaction through the SQLite C API; and reading a stock's trades
// of a quarter from 100,000 stored rows beside the same read on a copy
// indexed on (stkcode, bizdate).
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "trade/module/mem_cache.h"
#include "trade/session/rts_response.h"

namespace {

// Rows in one answer page; page() also divides by it to number the page, so a `first` passed there
// should be a multiple of 200.
constexpr int kPage = 200;
constexpr int kStoredRows = 100000;
constexpr int kStocks = 100;

// The serial wraps at 100 and is padded to five digits: both 36 and 136 give "600036".
QString stock(int i) { return QStringLiteral("6%1").arg(i % kStocks, 5, 10, QLatin1Char('0')); }

// yyyyMMdd of day `n` (28-day months, enough for spreading rows).
QString day(int n) {
  // For example n = 420 gives year 2000 + 1, month 15 % 12 + 1 = 4 and day 1, so 20010401. The
  // text is of fixed width, so string order is date order.
  return QString::number((2000 + n / 336) * 10000 + (n / 28 % 12 + 1) * 100 + n % 28 + 1);
}

// The serial fixes both the stock and the matchcode, so rows with different serials never repeat a
// matchcode.
QJsonObject trade(int serial, const QString& date) {
  return {{"stkcode", stock(serial)}, {"stkname", "S"}, {"bsflag", "0B"}, {"matchtime", "10:00:00"},
          {"matchcode", QString::number(serial)}, {"matchprice", "10.000"}, {"matchqty", "100"},
          {"matchamt", "1000.00"}, {"market", "1"}, {"secuid", "A1"}, {"bizdate", date}};
}

// One answer page of 200 trades of one month, numbered from `first`.
std::string page(int first) {
  QJsonArray rows;
  // The division comes first, so each page moves on by one 28-day month: first = 400 gives days 56
  // to 83, which are 20000301 to 20000328.
  for (int i = 0; i < kPage; ++i) rows.append(trade(first + i, day(first / kPage * 28 + i % 28)));
  return QJsonDocument(QJsonObject{{"code", 0}, {"msg", "ok"}, {"data", rows}}).toJson().toStdString();
}

// The next page as an answer object, made outside the timing.
CRtsResponse nextPage(benchmark::State& state, int& first) {
  // Building the JSON text and the answer object stays out of the measured time for both store
  // benchmarks. `first` moves on by a page, so the next call brings new serials.
  state.PauseTiming();
  CRtsResponse answer(page(first), R"({"type":1})");
  first += kPage;
  state.ResumeTiming();
  return answer;
}

// The variable holds for the whole process until the next call, so each user sets it before making
// its CMemCache.
void useHome(const QTemporaryDir& dir) { qputenv("ORVEX_HOME", QFile::encodeName(dir.path())); }

void StorePage(benchmark::State& state) {
  QTemporaryDir home;
  useHome(home);
  CMemCache cache(QString{});
  cache.InitSqLiteDb();
  int first = 0;
  for (auto _ : state) {
    // The answer lives for one pass, and its destruction is timed here just as in the reference
    // loop.
    const CRtsResponse answer = nextPage(state, first);
    cache.cacheHisTrade(&answer);
  }
  state.SetItemsProcessed(state.iterations() * kPage);
}
// The fixed count lets both tables grow to the same 100 * 200 = 20,000 rows, so the two averages
// cover equal table sizes.
BENCHMARK(StorePage)->Unit(benchmark::kMillisecond)->Iterations(100);

// The reference: the same rows bound and inserted in one transaction.
void StorePageSqlite(benchmark::State& state) {
  QTemporaryDir home;
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(home.filePath("ref.db")).constData(), &db);
  sqlite3_exec(db,
               "create table t_hisbs(stkcode text, stkname text, bsflag text, matchtime text, matchcode text, "
               "matchprice text, matchqty text, matchamt text, market text, gdcode text, bizdate text)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t_hisbs VALUES(?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
  // Listed in the column order of t_hisbs, since the values are bound by position; the answer's
  // secuid fills the gdcode column.
  const char* fields[] = {"stkcode", "stkname", "bsflag", "matchtime", "matchcode", "matchprice",
                          "matchqty", "matchamt", "market", "secuid",    "bizdate"};
  int first = 0;
  for (auto _ : state) {
    const CRtsResponse answer = nextPage(state, first);
    // Without an explicit transaction SQLite would commit each of the 200 inserts by itself, and
    // the commits would dominate the time.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int r = 0; r < answer.GetArraySize(); ++r) {
      // SQLite numbers parameters from 1, hence c + 1. SQLITE_TRANSIENT makes it copy the text, so
      // the field's pointer need not outlive the call.
      for (int c = 0; c < 11; ++c)
        sqlite3_bind_text(insert, c + 1, answer.GetArrayStringField(r, fields[c], ""), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      // A stepped statement must be reset before it can be bound again.
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is still open.
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(StorePageSqlite)->Unit(benchmark::kMillisecond)->Iterations(100);

// 100,000 trades over 100 stocks and about five years, made once; a copy
// of the file carries the index.
struct Filled {
  Filled() {
    useHome(plain);
    // The store itself creates the file and its tables, so the rows below go into its own schema.
    // It is released before the raw connection opens the same file.
    CMemCache maker(QString{});
    maker.InitSqLiteDb();
    maker.Release();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(QDir(plain.path()).filePath("zotrade.db")).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t_hisbs(stkcode, matchcode, bizdate) VALUES(?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < kStoredRows; ++i) {
      // Sixty trades fall on each day, so the last serial, 99999, lands on day 1666, which is
      // 20041215.
      const QByteArray code = stock(i).toUtf8(), match = QByteArray::number(i), date = day(i / 60).toUtf8();
      sqlite3_bind_text(insert, 1, code.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, match.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, date.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The copy is taken after the commit and close, so it holds every row; the index is then added
    // to the copy alone.
    QFile::copy(QDir(plain.path()).filePath("zotrade.db"), QDir(indexed.path()).filePath("zotrade.db"));
    sqlite3_open(QFile::encodeName(QDir(indexed.path()).filePath("zotrade.db")).constData(), &db);
    sqlite3_exec(db, "create index t_hisbs_stk on t_hisbs(stkcode, bizdate)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  QTemporaryDir plain, indexed;
};

Filled& filled() {
  // Built on first use, before the caller's timed loop, and shared by both read benchmarks even
  // when the library calls them again to settle the iteration count.
  static Filled f;
  return f;
}

void readQuarter(benchmark::State& state, const QTemporaryDir& home) {
  useHome(home);
  CMemCache cache(QString{});
  cache.InitSqLiteDb();
  // The range is 20010101 to 20010401. Stock 600036 has serials 20236, 20336 and so on to 25236
  // there, 51 trades when both end days count.
  const QString from = day(336), to = day(336 + 84);
  int rows = 0;
  for (auto _ : state) {
    const QJsonArray trades = cache.getHisBsFromdb(stock(36), from, to);
    rows = trades.size();
    benchmark::DoNotOptimize(rows);
  }
  // Shows the row count of the last read; both homes hold the same rows, so the two benchmarks
  // should report the same number.
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations());
}

void ReadHistory(benchmark::State& state) { readQuarter(state, filled().plain); }
BENCHMARK(ReadHistory)->Unit(benchmark::kMillisecond);

void ReadHistoryIndexed(benchmark::State& state) { readQuarter(state, filled().indexed); }
BENCHMARK(ReadHistoryIndexed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The fixed iteration count becomes part of a benchmark's registered name, so the first pair
  // carries the suffix.
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"StorePage/iterations:100", "StorePageSqlite/iterations:100"},
                                      {"ReadHistory", "ReadHistoryIndexed"}});
}
