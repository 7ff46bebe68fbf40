// The history quote calculator's run (StartCal) over 5,000 stocks with
// 2,500 stored day bars each and a one-year span, through the real
// communicator and its history database; beside the same bars read through
// the communicator and selected with std::lower_bound alone, and the bare
// SQLite read of the rows as the floor. ORVEX_BENCH_STAGE_STOCKS and
// ORVEX_BENCH_STAGE_BARS shrink the market for a quick look.
#include "bench/bench_support.h"
#include "bench/loopback_app.h"

#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "quote/comm/quote_comm.h"
#include "quote/picking/calhishq_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"

namespace {

// Times three ways of reaching the same stored day bars: a full run of the calculation dialog, a
// read followed by a binary search for the span, and plain SQL. Bench starts the loopback market,
// connects a context to it and stores the bars once. The benchmarks then share that one fixture
// through a global pointer, which main sets before running them and clears afterwards. The SQL
// benchmark opens the database file found after the bars were stored, so it depends on that step.
int setting(const char* name, int fallback) {
  const int v = qEnvironmentVariableIntValue(name);
  // An unset or non-numeric variable reads as 0, so it takes the fallback just as a negative value
  // does.
  return v > 0 ? v : fallback;
}

struct Bench {
  Bench() {
    const int extra = setting("ORVEX_BENCH_STAGE_STOCKS", 5000);
    const int count = setting("ORVEX_BENCH_STAGE_BARS", 2500);
    market = std::make_shared<orvex::testing::QuoteMarket>(orvex::testing::QuoteMarket::withExtraStocks(extra));
    market->codePageSize = 1000;
    orvex::testing::serveMarket(server, market);
    orvex::bench::makeLoopbackAppFolder(QStringLiteral(ORVEX_BENCH_APPDIR), app.path(), server.port());
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", app.path().toUtf8());
    context = std::make_unique<Orvex::COrvexGlobal>();
    const bool connected = context->Initialize(nullptr) && context->Connect(QString(), 1);
    // A successful Connect is not enough: the context is polled until it reports itself
    // initialized, and a timeout ends the program because every benchmark needs it.
    if (!connected || !orvex::bench::waitFor([this] { return context->IsInitialized(); }, 120)) {
      std::fprintf(stderr, "the loopback market did not start\n");
      std::exit(1);
    }
    Orvex::FilterCode(*context, 6, stocks);
    // Weekday bars up to the last day, oldest first.
    std::vector<QDate> days;
    // Weekends are passed over without being counted: 16 December 2026 is a Wednesday, so a count
    // of 4 takes the 16th, 15th, 14th and then Friday the 11th.
    for (QDate d = lastDay; int(days.size()) < count; d = d.addDays(-1))
      if (d.dayOfWeek() <= 5) days.push_back(d);
    std::reverse(days.begin(), days.end());
    Orvex::CQuoteComm& comm = context->communication();
    const size_t batch = 50;
    std::vector<Orvex::tagCode> codes;
    std::vector<std::vector<Orvex::AnalyData>> bars;
    for (int s = 0; s < stocks.size(); ++s) {
      std::vector<Orvex::AnalyData> one(days.size());
      for (size_t i = 0; i < days.size(); ++i) {
        Orvex::AnalyData& b = one[i];
        // Clears the fields that the assignments below leave unset, so no indeterminate bytes are
        // stored.
        std::memset(static_cast<void*>(&b), 0, sizeof b);
        b.time = uint32_t(Orvex::hisstat::DateNumber(days[i]));
        // Prices cycle through 10 to 16, shifted by stock. For s = 0 and i = 1 the open is 11, the
        // close 13, the high 13.3 and the low 10.7.
        b.open = 10 + (i + size_t(s)) % 7;
        b.close = 10 + (i * 3 + size_t(s)) % 7;
        b.high = std::max(b.open, b.close) + 0.3;
        b.low = std::min(b.open, b.close) - 0.3;
        b.volume = 100000 + double(i);
        b.amount = b.volume * b.close;
      }
      codes.push_back(stocks[s]);
      bars.push_back(std::move(one));
      // Saves in groups of 50, and the second condition flushes a shorter last group: 120 stocks
      // go out as 50, 50 and 20.
      if (codes.size() == batch || s + 1 == stocks.size()) {
        if (!comm.SaveDownloadData(codes, bars)) {
          std::fprintf(stderr, "storing the bars failed\n");
          std::exit(1);
        }
        codes.clear();
        bars.clear();
      }
    }
    // If no file of this name turns up below the home folder, historyFile stays empty and
    // BM_BareSqliteRead skips itself.
    QDirIterator files(home.path(), {QStringLiteral("history")}, QDir::Files, QDirIterator::Subdirectories);
    if (files.hasNext())
      historyFile = files.next();
  }
  // Runs before any member is destroyed. Members then go in reverse order of declaration, so the
  // context is gone before its folders and the server are.
  ~Bench() { context->UnInitialize(); }

  const QDate lastDay{2026, 12, 16};
  std::shared_ptr<orvex::testing::QuoteMarket> market;
  orvex::testing::LoopbackQuoteServer server;
  QTemporaryDir app;
  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  QVector<Orvex::tagCodeWithMultiNames> stocks;
  QString historyFile;
};

// Not owned; the benchmark functions use it without a null check, so they may run only while main
// has it set.
Bench* bench = nullptr;

QDate spanStart() { return bench->lastDay.addYears(-1); }

void BM_StartCal(benchmark::State& state) {
  int64_t computed = 0;
  for (auto _ : state) {
    Orvex::CCalHisHqDlg dialog(*bench->context, "bench", "bench");
    // A fixed seed gives each iteration the same sampling input, which keeps the runs comparable.
    dialog.setSampleSeed([] { return 11u; });
    dialog.form().dateEdit_end->setDate(bench->lastDay);
    dialog.form().dateEdit_start->setDate(spanStart());
    dialog.StartCal();
    // A run that left stocks out would look faster than it is, so it is reported as an error
    // instead of a time.
    if (dialog.result().stocks.size() != bench->stocks.size()) {
      state.SkipWithError("not every stock was computed");
      return;
    }
    computed += dialog.result().stocks.size();
  }
  state.SetItemsProcessed(computed);
}
// The fixed iteration count and real time become part of the registered name, which the pairs in
// main must spell out exactly.
BENCHMARK(BM_StartCal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same bars through the communicator, the span cut out with
// std::lower_bound and std::upper_bound, nothing computed.
void BM_LowerBoundSelection(benchmark::State& state) {
  Orvex::CQuoteComm& comm = bench->context->communication();
  const uint32_t start = uint32_t(Orvex::hisstat::DateNumber(spanStart()));
  const uint32_t end = uint32_t(Orvex::hisstat::DateNumber(bench->lastDay));
  std::vector<Orvex::AnalyData> bars;
  int64_t selected = 0;
  for (auto _ : state) {
    for (const Orvex::tagCodeWithMultiNames& s : bench->stocks) {
      bars.clear();
      comm.GetAnalyData(s, 4, bars, 1);
      // Both ends of the span count: first is the earliest bar at or after 20251216, last is one
      // past the latest bar at or before 20261216. With the full series that is 262 weekdays per
      // stock.
      const auto first = std::lower_bound(bars.begin(), bars.end(), start,
                                          [](const Orvex::AnalyData& b, uint32_t d) { return b.time < d; });
      // std::upper_bound passes the searched value first, so the parameters are the other way
      // round from the comparison above.
      const auto last = std::upper_bound(first, bars.end(), end,
                                         [](uint32_t d, const Orvex::AnalyData& b) { return d < b.time; });
      selected += last - first;
    }
  }
  benchmark::DoNotOptimize(selected);
  state.SetItemsProcessed(int64_t(state.iterations()) * bench->stocks.size());
}
BENCHMARK(BM_LowerBoundSelection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rows alone: one prepared SELECT per stock on the same file.
void BM_BareSqliteRead(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (bench->historyFile.isEmpty() ||
      sqlite3_open_v2(bench->historyFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("no history database");
    return;
  }
  sqlite3_stmt* select = nullptr;
  // Prepared once outside the timed loop, so only binding and stepping are measured.
  sqlite3_prepare_v2(db, "select data from kline_day where setcode=? and code2=?", -1, &select, nullptr);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const Orvex::tagCodeWithMultiNames& s : bench->stocks) {
      // SQLite refuses new bindings on a statement that has been stepped and not reset.
      sqlite3_reset(select);
      sqlite3_bind_int(select, 1, s.setcode);
      // The length stops at 32 even without a terminator. SQLITE_STATIC makes no copy, which works
      // because the stock list outlives the stepping.
      sqlite3_bind_text(select, 2, s.code, int(strnlen(s.code, 32)), SQLITE_STATIC);
      while (sqlite3_step(select) == SQLITE_ROW)
        bytes += sqlite3_column_bytes(select, 0);
    }
  }
  // The statement goes first, since sqlite3_close fails with SQLITE_BUSY while one is still open.
  sqlite3_finalize(select);
  sqlite3_close(db);
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(int64_t(state.iterations()) * bench->stocks.size());
}
BENCHMARK(BM_BareSqliteRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
  // Must be set before QApplication is constructed, which picks the platform plugin; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared after app, so the fixture's Qt objects are destroyed while the application still
  // exists.
  auto setup = std::make_unique<Bench>();
  bench = setup.get();
  const int result = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_StartCal/iterations:3/real_time", "BM_LowerBoundSelection/iterations:3/real_time"},
       {"BM_LowerBoundSelection/iterations:3/real_time", "BM_BareSqliteRead/iterations:3/real_time"}});
  bench = nullptr;
  return result;
}
