// The quote list grid's formula columns: 5,000 stocks of 250 day bars in
// the local history x 5 formula columns (MA, EXPMA, MACD, KDJ, BOLL of the
// shipped store) until every value is in, on 1 and on 4 workers, beside
// the engine's own per-item path (NewCalcKernel, ChangeFormular, InputData
// of the same bars, ReCalc, DelCalcKernel) over the same 25,000 items on
// as many threads. Then the CPU time an idle grid's workers spend in 5 s.
// The stocks come from the loopback quote server's code list.
#include "bench/bench_support.h"
#include "bench/loopback_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"

namespace {

// kItems is 5000 * 5 = 25,000. The 5 stands for the number of entries in kFormulas and appears
// again as i / 5 and i % 5 in BM_EnginePerItem, so adding or dropping a formula means changing all
// of these together.
constexpr int kStocks = 5000;
constexpr int kBars = 250;
const char* const kFormulas[] = {"MA", "EXPMA", "MACD", "KDJ", "BOLL"};
constexpr int kItems = kStocks * 5;

// The using declarations make these members public, so the benchmarks can read CPU clocks from the
// worker threads and poll the result count without changing the grid class.
class BenchGrid : public Orvex::CReportGrid {
 public:
  using CReportGrid::CReportGrid;
  using CReportGrid::m_workers;
  using CReportGrid::m_zbMutex;
  using CReportGrid::m_zbResults;
  // Polled by computedGrid while the workers are still computing, so the size is read under the
  // mutex that goes with the results.
  int results() {
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    return m_zbResults.size();
  }
};

// The fixture all benchmarks share. It starts the loopback market, connects a context to it,
// stores the same bars as local history for the grid and as converted records for the bare engine,
// and saves the column set the grids load. stocks and engineInput grow in step, so one index
// addresses the same stock in both.
struct Bench {
  Bench() {
    market = std::make_shared<orvex::testing::QuoteMarket>(orvex::testing::QuoteMarket::withExtraStocks(kStocks));
    market->dayBarCount = kBars;
    market->codePageSize = 1000;
    orvex::testing::serveMarket(server, market);
    orvex::bench::makeLoopbackAppFolder(QStringLiteral(ORVEX_BENCH_APPDIR), app.path(), server.port());
    // Both variables are set before the context is constructed and initialised, so whatever it
    // reads from the environment points at the temporary folders.
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", app.path().toUtf8());
    context = std::make_unique<Orvex::COrvexGlobal>();
    const bool initialized = context->Initialize(nullptr);
    const bool connected = initialized && context->Connect(QString(), 1);
    if (!connected || !orvex::bench::waitFor([this] { return context->IsInitialized() && context->SelfFace(); }, 120)) {
      std::fprintf(stderr, "the loopback market did not start (initialized %d, connected %d)\n",
                   int(initialized), int(connected));
      std::exit(1);
    }
    Orvex::CQuoteComm& comm = context->communication();
    QVector<Orvex::tagCodeWithMultiNames> listed;
    context->quoteLink().FilterStockCode(short(1), listed);
    for (const Orvex::tagCodeWithMultiNames& s : listed) {
      const orvex::testing::MarketStock* found = market->find(s.setcode, QByteArray(s.code));
      // Keeps codes 603000 to 607999 that the market knows, up to kStocks of them. A code that is
      // not a number converts to 0 and drops out through the lower bound. If fewer remain,
      // BM_GridFormulaColumns reports an error instead of timing a smaller load.
      if (!found || found->code.toInt() < 603000 || found->code.toInt() >= 603000 + kStocks || stocks.size() == kStocks)
        continue;
      const orvex::testing::MarketStock& m = *found;
      std::vector<Orvex::AnalyData> bars;
      for (const orvex::testing::CodedBar& c : market->dayBars(m)) {
        Orvex::AnalyData a;
        a.time = c.time;
        // Coded prices are in thousandths: 10250 becomes 10.25. Amount and volume are taken over
        // unscaled.
        a.open = c.open / 1000.0;
        a.high = c.high / 1000.0;
        a.low = c.low / 1000.0;
        a.close = c.close / 1000.0;
        a.amount = c.amount;
        a.volume = double(c.volume);
        a.count = 0;
        a.reference = 0;
        bars.push_back(a);
      }
      // Period 4 is used here, in the conversion below and in the formula columns, so the grid and
      // the engine work on the same bars.
      comm.SaveAnalyData(s.setcode, s.code, 4, bars.data(), int(bars.size()));
      std::vector<tag_HISDAT> records(bars.size());
      Orvex::RawData2CalcData(s.code, s.setcode, 4, bars.data(), records.data(), int(bars.size()), 0);
      engineInput.push_back(std::move(records));
      stocks.append(s);
    }
    Orvex::GridColumn set;
    set.id = 8900;
    Orvex::GridColumnItem code;
    code.id = 0;
    code.width = 60;
    set.columns.append(code);
    for (const char* f : kFormulas) {
      Orvex::GridColumnItem c;
      // Every formula column has the same id 87; the name tells them apart.
      c.id = 87;
      c.name = QString::fromLatin1(f);
      c.period = 4;
      c.width = 60;
      set.columns.append(c);
      // Appended in kFormulas order, which lets BM_EnginePerItem pick the formula of an item with
      // i % 5.
      formulas.push_back(context->SelfFace()->GetIt(0, f));
    }
    // Saved under id 8900, the id computedGrid passes to LoadGridConfig, so this has to happen
    // before the first grid is built.
    context->config().saveReportGridColumn(set.id, set);
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  }
  ~Bench() {
    // The host was built on *context, so it goes before UnInitialize runs. Leaving it to member
    // destruction would delete it only after that call.
    host.reset();
    context->UnInitialize();
  }

  // A grid computing every formula cell; null when the values did not come.
  std::unique_ptr<BenchGrid> computedGrid(unsigned workers) {
    // Written before the grid is constructed, so the grid gets the worker count of this run and
    // not that of the previous one.
    Orvex::gridSettings().workers = workers;
    auto grid = std::make_unique<BenchGrid>(host.get());
    grid->LoadGridConfig(8900);
    grid->SetDomain(stocks, 9011);
    if (!orvex::bench::waitFor([&] { return grid->results() >= kItems; }, 600))
      return nullptr;
    return grid;
  }

  // Declaration order matters: members are destroyed in reverse, so the server and both temporary
  // folders outlive the context that uses them.
  std::shared_ptr<orvex::testing::QuoteMarket> market;
  orvex::testing::LoopbackQuoteServer server;
  QTemporaryDir app;
  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  std::unique_ptr<Orvex::COrvexWidget> host;
  QVector<Orvex::tagCodeWithMultiNames> stocks;
  std::vector<std::vector<tag_HISDAT>> engineInput;
  std::vector<SelfIndex*> formulas;
};

// Points at the Bench local to main and is valid only while runWithRatios runs.
Bench* bench = nullptr;

double threadSeconds(std::thread& t);

// Beside the time: the CPU seconds the workers spent together, which stay
// near the one worker's figure while nothing serialises them (on a loaded
// machine the time alone cannot show that).
void BM_GridFormulaColumns(benchmark::State& state) {
  if (bench->stocks.size() != kStocks) {
    state.SkipWithError("the code list lacks stocks");
    return;
  }
  double cpu = 0;
  for (auto _ : state) {
    // Each iteration builds a new grid and destroys it at the end of the loop body, so setup and
    // teardown count in the time. The CPU clocks have to be read before that, while the threads
    // still exist.
    auto grid = bench->computedGrid(unsigned(state.range(0)));
    if (!grid) {
      state.SkipWithError("values missing");
      return;
    }
    for (std::thread& t : grid->m_workers)
      cpu += threadSeconds(t);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  // Averaged per iteration: 8 s and 10 s over two runs give 9.
  state.counters["worker_cpu_s"] = cpu / double(state.iterations());
}
// The work happens on other threads, so wall time is measured rather than the CPU time of the main
// thread. The fixed iteration count becomes part of the benchmark name that main refers to.
BENCHMARK(BM_GridFormulaColumns)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(2);

// The engine alone: one kernel per item, the bars already converted.
void BM_EnginePerItem(benchmark::State& state) {
  const int threads = int(state.range(0));
  for (auto _ : state) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        // The shared atomic counter hands each item to exactly one thread, and a thread stops at
        // the first index past the end. Item 12 is stock 12 / 5 = 2 with formula 12 % 5 = 2, MACD.
        for (int i = next++; i < kItems; i = next++) {
          const int stock = i / 5;
          const SelfIndex* f = bench->formulas[size_t(i % 5)];
          ICalcKernel* k = NewCalcKernel();
          k->ChangeFormular(f->nset, f->code);
          std::vector<tag_HISDAT>& records = bench->engineInput[size_t(stock)];
          const Orvex::tagCodeWithMultiNames& s = bench->stocks[stock];
          int m = 0;
          CalcDataInfo* series = k->GetCalcDataInfo(m);
          // Passes on the first series the kernel reports for the chosen formula, or a placeholder
          // with -1 at both ends when it reports none.
          CalcDataInfo info = m > 0 && series ? series[0] : CalcDataInfo{-1, {}, -1};
          k->InputData(1, 4, s.setcode, s.code, records.data(), int(records.size()), 1, nullptr, &info);
          benchmark::DoNotOptimize(k->ReCalc());
          DelCalcKernel(k);
        }
      });
    }
    // Joined inside the iteration, so the time runs until the last item is done and includes
    // starting the threads.
    for (std::thread& t : pool)
      t.join();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_EnginePerItem)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(2);

// Reads the CPU time the thread has used since it started, so callers subtract two readings to get
// an interval. The thread must not have been joined yet. A failed clock lookup counts as 0.
double threadSeconds(std::thread& t) {
  clockid_t clock;
  timespec ts{};
  if (pthread_getcpuclockid(t.native_handle(), &clock) != 0 || clock_gettime(clock, &ts) != 0)
    return 0;
  return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// CPU seconds all workers of an idle grid spend in 5 s (the reference: 0).
void BM_IdleWorkersCpu(benchmark::State& state) {
  // Built outside the timed loop and returned only once all values are in, so the interval
  // measured below starts after the computation.
  auto grid = bench->computedGrid(4);
  if (!grid) {
    state.SkipWithError("values missing");
    return;
  }
  double spent = 0;
  for (auto _ : state) {
    // The workers already carry CPU time from computing the values; only the difference across the
    // sleep belongs to the idle grid.
    double before = 0, after = 0;
    for (std::thread& t : grid->m_workers)
      before += threadSeconds(t);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    for (std::thread& t : grid->m_workers)
      after += threadSeconds(t);
    spent = after - before;
  }
  state.counters["worker_cpu_s"] = spent;
  std::printf("idle grid workers: %.6f CPU seconds in 5 s (reference 0)\n", spent);
}
BENCHMARK(BM_IdleWorkersCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which chooses its platform plugin on construction; offscreen lets
  // the widgets exist without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench b;
  bench = &b;
  const int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_GridFormulaColumns/workers:4/iterations:2/real_time", "BM_GridFormulaColumns/workers:1/iterations:2/real_time"},
       {"BM_GridFormulaColumns/workers:1/iterations:2/real_time", "BM_EnginePerItem/threads:1/iterations:2/real_time"},
       {"BM_GridFormulaColumns/workers:4/iterations:2/real_time", "BM_EnginePerItem/threads:4/iterations:2/real_time"}});
  bench = nullptr;
  return rc;
}
