// The filter panel's test of one batch (200 stocks, the panel's batch
// size) over the loopback market's snapshots: five quote conditions beside
// a plain loop over the same cached snapshots, and one indicator condition
// (MA of the shipped store on 250 local day bars) beside the same
// indicator through one kernel reused for every stock; the ratio of the
// latter pair is the cost of making a kernel per stock.
#include "bench/bench_support.h"
#include "bench/loopback_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/picking/filter_panel.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"

namespace {

constexpr int kStocks = 200;
constexpr int kBars = 250;

// Prepares everything the four benchmarks share. Stocks must be chosen before their snapshots are
// requested, and filter.xml must be written before the panels are made, because their filters are
// looked up by name straight afterwards.
struct Bench {
  Bench() {
    market = std::make_shared<orvex::testing::QuoteMarket>(orvex::testing::QuoteMarket::withExtraStocks(kStocks));
    market->dayBarCount = kBars;
    orvex::testing::serveMarket(server, market);
    orvex::bench::makeLoopbackAppFolder(QStringLiteral(ORVEX_BENCH_APPDIR), app.path(), server.port());
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", app.path().toUtf8());
    context = std::make_unique<Orvex::COrvexGlobal>();
    const bool connected = context->Initialize(nullptr) && context->Connect(QString(), 1);
    // Waits for SelfFace as well as for initialisation, because the MA record is fetched from it
    // below.
    if (!connected || !orvex::bench::waitFor([this] { return context->IsInitialized() && context->SelfFace(); }, 120)) {
      std::fprintf(stderr, "the loopback market did not start\n");
      std::exit(1);
    }
    fillStocks();
    if (!fetchSnapshots()) {
      std::fprintf(stderr, "the snapshots did not come\n");
      std::exit(1);
    }
    ma = context->SelfFace()->GetIt(0, "MA");
    writeFilterFile();
    quoteHost = makePanel(quotePanel);
    indicatorHost = makePanel(indicatorPanel);
    quotePanel->onLoadFilter(filterOf(*quotePanel, "quote"));
    indicatorPanel->onLoadFilter(filterOf(*indicatorPanel, "indicator"));
  }
  // The panel hosts were constructed on *context, so they go before it is shut down.
  ~Bench() {
    quoteHost.reset();
    indicatorHost.reset();
    context->UnInitialize();
  }

  // Gives onLoadFilter an lvalue to work on. Every call overwrites the same static vector, so a
  // result is good only until the next call; an unknown name gives an empty vector.
  static std::vector<Orvex::FilterElemEx>& filterOf(Orvex::CFilterPanel& p, const char* name) {
    static std::vector<Orvex::FilterElemEx> copy;
    copy = p.filters().value(QString::fromLatin1(name));
    return copy;
  }

  void fillStocks() {
    Orvex::CQuoteComm& comm = context->communication();
    QVector<Orvex::tagCodeWithMultiNames> listed;
    context->quoteLink().FilterStockCode(short(1), listed);
    for (const Orvex::tagCodeWithMultiNames& s : listed) {
      // Keeps a stock only if the market knows it and its code is at least 603000, until 200 are
      // held. The market record is needed for the bars stored below.
      const orvex::testing::MarketStock* found = market->find(s.setcode, QByteArray(s.code));
      if (!found || found->code.toInt() < 603000 || stocks.size() == kStocks)
        continue;
      std::vector<Orvex::AnalyData> bars;
      for (const orvex::testing::CodedBar& c : market->dayBars(*found)) {
        Orvex::AnalyData a;
        a.time = c.time;
        // The market codes prices in thousandths, so 10500 becomes 10.5; dividing by 1000.0 keeps
        // the fraction. Amount and volume are not scaled.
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
      // Saved locally under period 4, the period that both the indicator filter and
      // BM_OneReusedKernel ask for. The three have to agree, or the indicator would not find these
      // bars.
      comm.SaveAnalyData(s.setcode, s.code, 4, bars.data(), int(bars.size()));
      stocks.append(s);
    }
  }

  bool fetchSnapshots() {
    Orvex::CQuoteComm& comm = context->communication();
    QVector<Orvex::tagCode> codes;
    for (const auto& s : stocks)
      codes.append(s);
    Orvex::CQuoteRequest* request = comm.GetMultiQuote(short(codes.size()), codes.constData());
    if (!request || !comm.SendRequest(request))
      return false;
    // One request covers all the stocks, and the last one stands for the batch. A price above zero
    // is required, so an entry still without a quote does not end the wait.
    return orvex::bench::waitFor(
        [&] {
          Orvex::CurrStockDataEx q;
          return comm.GetCurrStockDataEx(stocks.last(), q) && q.nowPrice > 0;
        },
        60);
  }

  // The five "quote" elements are the tests BM_PlainLoopFiveConditions writes out by hand; 涨幅 from
  // -100 to 100, for example, is its rise. A condition changed in one place must change in the
  // other. The "indicator" element names the same set 0 and key MA that the constructor looks up
  // for the reused kernel.
  void writeFilterFile() {
    const QByteArray text = R"(<configure>
  <Filter name="quote">
    <elem id="2007" name="最新" leftvalue="0" rightvalue=""/>
    <elem id="2045" name="涨幅" leftvalue="-100" rightvalue="100"/>
    <elem id="2008" name="总手" leftvalue="0" rightvalue=""/>
    <elem id="2012" name="委比" leftvalue="-100" rightvalue="100"/>
    <elem id="2046" name="振幅" leftvalue="0" rightvalue="100"/>
  </Filter>
  <Filter name="indicator">
    <elem id="4001" name="MA.MA1" nset="0" key="MA" period="4" nout="0" leftvalue="0" rightvalue=""/>
  </Filter>
</configure>)";
    QFile f(context->config().userConfigPath().absoluteFilePath(QStringLiteral("filter.xml")));
    if (f.open(QIODevice::WriteOnly))
      f.write(text);
  }

  // Returns the host for the caller to keep and hands the panel out through the reference.
  // qobject_cast leaves the panel null if the host holds another kind, which runDoFilter tests
  // for.
  std::unique_ptr<Orvex::COrvexWidget> makePanel(Orvex::CFilterPanel*& panel) {
    auto host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    host->createPanel(Orvex::CFilterPanel::kKind, 0, nullptr);
    panel = qobject_cast<Orvex::CFilterPanel*>(host->panel());
    return host;
  }

  // The context is declared after the server and the folders, so it is destroyed before them.
  std::shared_ptr<orvex::testing::QuoteMarket> market;
  orvex::testing::LoopbackQuoteServer server;
  QTemporaryDir app;
  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  QVector<Orvex::tagCodeWithMultiNames> stocks;
  SelfIndex* ma = nullptr;
  std::unique_ptr<Orvex::COrvexWidget> quoteHost, indicatorHost;
  Orvex::CFilterPanel* quotePanel = nullptr;
  Orvex::CFilterPanel* indicatorPanel = nullptr;
};

Bench* bench = nullptr;

// Shared by both panel benchmarks. A short stock list is refused because the item count assumes
// 200 stocks per iteration. Results start empty on each pass, so passed is the count of the last
// pass, not a sum.
void runDoFilter(benchmark::State& state, Orvex::CFilterPanel* panel) {
  if (!panel || bench->stocks.size() != kStocks) {
    state.SkipWithError("no panel or stocks missing");
    return;
  }
  int passed = 0;
  for (auto _ : state) {
    QVector<Orvex::tagCodeWithMultiNames> results;
    panel->DoFilter(results, bench->stocks, 0, kStocks);
    passed = results.size();
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
  state.counters["passed"] = passed;
}

void BM_DoFilterFiveQuoteConditions(benchmark::State& state) { runDoFilter(state, bench->quotePanel); }
BENCHMARK(BM_DoFilterFiveQuoteConditions)->Unit(benchmark::kMicrosecond);

// The same five tests written out over the same cached snapshots.
void BM_PlainLoopFiveConditions(benchmark::State& state) {
  Orvex::CQuoteComm& comm = bench->context->communication();
  int passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (const auto& s : bench->stocks) {
      Orvex::CurrStockDataEx q;
      if (!comm.GetCurrStockDataEx(s, q))
        continue;
      // Both percentages are relative to the previous close: with a close of 10, a price of 10.5
      // gives a rise of 5, and a high of 10.6 with a low of 10.2 gives a swing of 4.
      const double rise = (q.nowPrice - q.preClosePrice) * 100 / q.preClosePrice;
      const double swing = (q.highPrice - q.lowPrice) * 100 / q.preClosePrice;
      long long b = 0, a = 0;
      for (int i = 0; i < 5; ++i) {
        // Each of the five levels is cut to a whole number before summing, so the zero test below
        // is exact.
        b += static_cast<long long>(q.buyVolumeArray[i]);
        a += static_cast<long long>(q.sellVolumeArray[i]);
      }
      // Bids of 300 against asks of 100 give 200 * 100 / 400 = 50. With no volume on either side
      // the ratio is NaN, which fails both comparisons, so the stock does not pass.
      const double ratio = b + a ? (b - a) * 100.0 / double(b + a) : std::nan("");
      passed += q.nowPrice >= 0 && rise >= -100 && rise <= 100 && q.volume >= 0 && ratio >= -100 &&
                ratio <= 100 && swing >= 0 && swing <= 100;
    }
    benchmark::DoNotOptimize(passed);
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
  state.counters["passed"] = passed;
}
BENCHMARK(BM_PlainLoopFiveConditions)->Unit(benchmark::kMicrosecond);

void BM_DoFilterOneIndicator(benchmark::State& state) { runDoFilter(state, bench->indicatorPanel); }
BENCHMARK(BM_DoFilterOneIndicator)->Unit(benchmark::kMillisecond);

// One kernel loaded once; per stock the same bars, today's bar, the
// adjustment, the conversion, the input and the calculation.
void BM_OneReusedKernel(benchmark::State& state) {
  Orvex::CQuoteComm& comm = bench->context->communication();
  // Created and loaded outside the timed loop, which is the difference from the panel run that the
  // pair measures. It is released on the failure path as well as at the end.
  ICalcKernel* k = NewCalcKernel();
  if (!bench->ma || !k->ChangeFormular(bench->ma->nset, bench->ma->code)) {
    DelCalcKernel(k);
    state.SkipWithError("MA did not load");
    return;
  }
  const int date = comm.GetServerDate();
  int passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (const auto& s : bench->stocks) {
      Orvex::CurrStockDataEx q;
      if (!comm.GetCurrStockDataEx(s, q))
        continue;
      std::vector<Orvex::AnalyData> bars;
      comm.GetAnalyData(s, 4, bars, 1);
      Orvex::AnalyData today;
      // Clears the members not assigned below, amount and volume among them. The cast to void*
      // avoids a compiler warning about memset on a class type.
      std::memset(static_cast<void*>(&today), 0, sizeof today);
      today.time = uint32_t(date);
      today.open = q.openPrice;
      today.high = q.highPrice;
      today.low = q.lowPrice;
      today.close = q.nowPrice;
      // Keeps one bar per day: a stored bar with the server's date is replaced by the snapshot,
      // otherwise the snapshot is appended. 250 stored bars thus become 250 or 251.
      if (!bars.empty() && bars.back().time == today.time)
        bars.back() = today;
      else
        bars.push_back(today);
      // The returned count n, not the vector's size, governs the steps after it: records is sized
      // to it before the conversion writes there, and InputData receives it.
      const long n = Orvex::_TQData(s, bars.data(), 0, long(bars.size()) - 1, long(bars.size()), 1, 4);
      std::vector<tag_HISDAT> records(static_cast<size_t>(n));
      Orvex::RawData2CalcData(s.code, s.setcode, 4, bars.data(), records.data(), int(n), 0);
      int m = 0;
      CalcDataInfo* series = k->GetCalcDataInfo(m);
      // Takes the first series the kernel reports, or a placeholder with -1 in its first and last
      // members when there is none, so InputData gets a valid address either way.
      CalcDataInfo info = m > 0 && series ? series[0] : CalcDataInfo{-1, {}, -1};
      const int r = k->InputData(1, 4, s.setcode, s.code, records.data(), int(n), 1, nullptr, &info);
      int outputs = 0;
      // The order matters: calculation needs accepted input, and outputs exist only after it. The
      // filter's bounds are not applied here, so the counter is called "computed" and need not
      // equal the panel's "passed".
      if (r > 0 && k->ReCalc() && k->GetOutPut(outputs) && outputs > 0)
        ++passed;
    }
    benchmark::DoNotOptimize(passed);
  }
  DelCalcKernel(k);
  state.SetItemsProcessed(state.iterations() * kStocks);
  state.counters["computed"] = passed;
}
BENCHMARK(BM_OneReusedKernel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Lives on the stack after the QApplication, so its widgets are destroyed while the application
  // still exists, as Qt requires.
  Bench b;
  bench = &b;
  const int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_DoFilterFiveQuoteConditions", "BM_PlainLoopFiveConditions"},
       {"BM_DoFilterOneIndicator", "BM_OneReusedKernel"}});
  bench = nullptr;
  return rc;
}
