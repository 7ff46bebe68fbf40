// Stock picking over a market: GetMyAnalData + CalcMyPlan for 5,000 stocks
// of 250 day bars in the local history (plan "MA5 上穿 MA10" and one data
// item, 涨幅 大于 0, on the server's snapshots), beside the kernel's own
// per-stock path over the same bars (InputData of the converted bars,
// ChangeFormular of MA, ReCalc). The stocks come from the loopback quote
// server's code list.
//
// And one K-line pattern condition ("低档多条并列阳线": the trend test over
// the formula "ZXNH", then the pattern search) over the same 5,000 stocks
// with series of 300 day bars (m_nEndGap 0), beside the pattern search
// alone: the speed ratio is the search's share, the rest the trend test's.
//
// And the condition stock-picking dialog's whole run of the same cross over
// the A shares: the snapshot refresh it starts, the evaluation with its event
// rounds and progress, block 9999 refilled.
#include "bench/bench_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "quote/comm/quote_comm.h"
#include "quote/facade/config.h"
#include "quote/picking/my_sel_gp_dlg.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"
#include "bench/loopback_app.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;

std::vector<Orvex::AnalyData> storedBars(const orvex::testing::QuoteMarket& market,
                                         const orvex::testing::MarketStock& m) {
  std::vector<Orvex::AnalyData> bars;
  for (const orvex::testing::CodedBar& c : market.dayBars(m)) {
    Orvex::AnalyData a;
    a.time = c.time;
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
  return bars;
}

struct Bench {
  Bench() {
    market = std::make_shared<orvex::testing::QuoteMarket>(orvex::testing::QuoteMarket::withExtraStocks(kStocks));
    market->dayBarCount = kBars;
    market->codePageSize = 1000;
    orvex::testing::serveMarket(server, market);
    // An application folder over the built one, pointed at the server.
    const QString bin = QStringLiteral(ORVEX_BENCH_APPDIR);
    for (const QString& part : QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      if (part != "config")
        QFile::link(bin + "/" + part, app.filePath(part));
    }
    QDir(app.path()).mkpath("config");
    for (const QString& part : QDir(bin + "/config").entryList(QDir::Files)) {
      if (part != "system.xml")
        QFile::link(bin + "/config/" + part, app.filePath("config/" + part));
    }
    QFile system(app.filePath("config/system.xml"));
    system.open(QIODevice::WriteOnly);
    system.write("<config><Soft name=\"bench\"><Market setcode=\"0\" id=\"SZ\" name=\"SZ\"/>"
                 "<Market setcode=\"1\" id=\"SH\" name=\"SH\"/></Soft><QServer><Server name=\"local\" "
                 "address=\"127.0.0.1\" port=\"" + QByteArray::number(server.port()) +
                 "\" type=\"1\"/></QServer></config>");
    system.close();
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
    if (const orvex::testing::MarketStock* index = market->find(1, "000001")) {
      const std::vector<Orvex::AnalyData> bars = storedBars(*market, *index);
      comm.SaveAnalyData(1, "000001", 4, bars.data(), int(bars.size()));
    }
    QVector<Orvex::tagCodeWithMultiNames> listed;
    context->quoteLink().FilterStockCode(short(1), listed);
    std::vector<Orvex::tagCode> codes;
    for (const Orvex::tagCodeWithMultiNames& s : listed) {
      const orvex::testing::MarketStock* found = market->find(s.setcode, QByteArray(s.code));
      if (!found || found->code.toInt() < 603000 || found->code.toInt() >= 603000 + kStocks ||
          stocks.size() == kStocks)
        continue;
      std::vector<Orvex::AnalyData> bars = storedBars(*market, *found);
      comm.SaveAnalyData(s.setcode, s.code, 4, bars.data(), int(bars.size()));
      last = std::max(last, int(bars.back().time));
      std::vector<tag_HISDAT> records(bars.size());
      Orvex::RawData2CalcData(s.code, s.setcode, 4, bars.data(), records.data(), int(bars.size()), 0);
      engineInput.push_back(std::move(records));
      stocks.append(s);
      codes.push_back(Orvex::tagCode(s));
    }
    // The snapshots the data item reads.
    Orvex::CQuoteRequest* request = comm.GetMultiQuote(short(codes.size()), codes.data());
    auto answered = std::make_shared<std::atomic<bool>>(false);
    if (request) {
      QObject::connect(request, &Orvex::CQuoteRequest::response, [answered] { *answered = true; });
      comm.SendRequest(request);
      orvex::bench::waitFor([&] { return answered->load(); }, 120);
    }
    char name[100] = "MA";
    ma = context->SelfFace()->GetIndexNo(0, name);
    formula = context->SelfFace()->GetIt(0, "MA");
  }
  ~Bench() { context->UnInitialize(); }

  // The plan the front ends would build: the cross, then the data item.
  void plan(Orvex::MyStrategy& s) const {
    Orvex::SingleCon cross;
    cross.nKind = 0;
    cross.nCode = ma;
    cross.sProc = 6;
    cross.mainLine.sType = 1;
    Orvex::CalcLine ten;
    ten.sType = 1;
    ten.sIndex = 1;
    cross.otherLines = {ten};
    cross.nDate = last;
    cross.strText = "MA5 上穿 MA10";
    Orvex::SingleCon change;
    change.nKind = 2;
    change.nCode = 47;
    change.sProc = 1;
    change.mainLine.sType = 2;
    Orvex::CalcLine zero;
    zero.sType = 4;
    change.otherLines = {zero};
    change.nDate = last;
    change.strText = "涨幅大于0";
    s.AddSingleCon(cross);
    s.AddSingleCon(change);
  }

  std::shared_ptr<orvex::testing::QuoteMarket> market;
  orvex::testing::LoopbackQuoteServer server;
  QTemporaryDir app;
  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  QVector<Orvex::tagCodeWithMultiNames> stocks;
  std::vector<std::vector<tag_HISDAT>> engineInput;
  int ma = -1;
  SelfIndex* formula = nullptr;
  int last = 0;
};

Bench* bench = nullptr;

void BM_PickOverMarket(benchmark::State& state) {
  if (bench->stocks.size() != kStocks || bench->ma < 0) {
    state.SkipWithError("the code list or the formula store lacks something");
    return;
  }
  Orvex::MyStrategy s(bench->context.get());
  bench->plan(s);
  const QDate end = s.ParseCalcDate().date().addDays(-366);
  const long long from = end.year() * 10000 + end.month() * 100 + end.day();
  int picked = 0;
  for (auto _ : state) {
    s.SetIsAndRatio(true);
    s.InputCalcDataTime(from, bench->last, 4);
    s.CalcEndGap();
    s.InitAllData();
    s.ParseType();
    picked = 0;
    for (const Orvex::tagCodeWithMultiNames& stock : bench->stocks) {
      s.SetCurGpIndex(stock);
      if (s.GetMyAnalData() && s.CalcMyPlan())
        ++picked;
    }
    s.UnInitAllData();
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
  state.counters["picked"] = picked;
}
BENCHMARK(BM_PickOverMarket)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The kernel alone over the same bars, one kernel for all stocks.
void BM_KernelPerStock(benchmark::State& state) {
  ICalcKernel* k = NewCalcKernel();
  for (auto _ : state) {
    for (int i = 0; i < kStocks; ++i) {
      const Orvex::tagCodeWithMultiNames& s = bench->stocks[i];
      std::vector<tag_HISDAT>& records = bench->engineInput[size_t(i)];
      k->InputData(0, 4, s.setcode, s.code, records.data(), int(records.size()), 1, nullptr, nullptr);
      k->ChangeFormular(bench->formula->nset, bench->formula->code);
      benchmark::DoNotOptimize(k->ReCalc());
    }
  }
  DelCalcKernel(k);
  state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_KernelPerStock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// 300 bars per stock: random walks of their own, the last three bars
// parallel up bars so that the search finds its pattern.
const std::vector<std::vector<Orvex::AnalyData>>& patternSeries() {
  static const std::vector<std::vector<Orvex::AnalyData>> series = [] {
    std::vector<std::vector<Orvex::AnalyData>> out(kStocks);
    uint32_t seed = 20261215;
    for (std::vector<Orvex::AnalyData>& bars : out) {
      double close = 20;
      for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        Orvex::AnalyData a;
        a.time = uint32_t(20250101 + i);
        a.open = close;
        close = std::max(1.0, close + (double((seed >> 16) % 201) - 100) / 200.0);
        if (i >= 297)
          a.open = close = 10;
        a.close = i >= 297 ? 10.3 : close;
        a.high = std::max(a.open, a.close) + 0.1;
        a.low = std::min(a.open, a.close) - 0.1;
        a.amount = a.volume = 1000;
        a.count = 0;
        a.reference = 0;
        bars.push_back(a);
      }
    }
    return out;
  }();
  return series;
}

void BM_PatternOverMarket(benchmark::State& state) {
  const auto& series = patternSeries();
  Orvex::MyStrategy s(bench->context.get());
  const Orvex::CleKLine* entry = Orvex::FindCleKLine(0);
  int matched = 0;
  for (auto _ : state) {
    matched = 0;
    for (int i = 0; i < kStocks; ++i) {
      const std::vector<Orvex::AnalyData>& d = series[size_t(i)];
      const int n = int(d.size());
      if (s.isTrendK_Style(bench->stocks.value(i), d.data(), n, 5, 0, entry->trend) != 0)
        matched += Orvex::MyStrategy::KPatternTest(entry->id, d.data(), n, n - 1);
    }
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
  state.counters["matched"] = matched;
}
BENCHMARK(BM_PatternOverMarket)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PatternSearchOnly(benchmark::State& state) {
  const auto& series = patternSeries();
  const Orvex::CleKLine* entry = Orvex::FindCleKLine(0);
  int matched = 0;
  for (auto _ : state) {
    matched = 0;
    for (const std::vector<Orvex::AnalyData>& d : series)
      matched += Orvex::MyStrategy::KPatternTest(entry->id, d.data(), int(d.size()), int(d.size()) - 1);
  }
  state.SetItemsProcessed(state.iterations() * kStocks);
  state.counters["matched"] = matched;
}
BENCHMARK(BM_PatternSearchOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The dialog's run: "执行选股" with the cross added through its inputs.
void BM_DialogRunOverMarket(benchmark::State& state) {
  Orvex::CQuoteComm& comm = bench->context->communication();
  // Data as recent as the trading date: the run asks no question.
  bench->context->config().setLastDownloadDate(99991231);
  Orvex::CMySelGpDlg dialog(*bench->context, "bench", "bench");
  QTreeWidgetItem* leaf = nullptr;
  for (QTreeWidgetItemIterator it(dialog.form().ZBTree); *it && !leaf; ++it) {
    if ((*it)->parent() && (*it)->data(0, Qt::UserRole).toInt() == 0 &&
        (*it)->data(0, Qt::UserRole + 1).toInt() == bench->ma)
      leaf = *it;
  }
  if (!leaf) {
    state.SkipWithError("MA is not in the dialog's tree");
    return;
  }
  dialog.OnTreeItemClicked(leaf, 0);
  // A condition must be dated before now; a user takes longer than this.
  dialog.form().dateTimeEdit->setDateTime(QDateTime::currentDateTime().addDays(-1));
  // MA draws over the price: its first output follows the four prices,
  // and leads the operands once the main line is taken out.
  const bool lines = dialog.form().comboBox_mainLine->count() > 5;
  dialog.form().comboBox_mainLine->setCurrentIndex(4);
  dialog.form().comboBox_proc->setCurrentIndex(6);
  dialog.form().comboBox_ortherline->setCurrentIndex(4);
  if (lines)
    dialog.form().addConditionBtn->click();
  if (!lines || dialog.conditionCount() != 1) {
    state.SkipWithError("the cross could not be added");
    return;
  }
  const int n = dialog.domainStocks().size();
  for (auto _ : state)
    dialog.CarryoutToBlock(0);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["stocks"] = n;
  state.counters["picked"] = comm.GetZXGCount(Orvex::CMySelGpDlg::kResultBlock);
}
BENCHMARK(BM_DialogRunOverMarket)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Bench b;
  bench = &b;
  const int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_PickOverMarket/iterations:3/real_time", "BM_KernelPerStock/iterations:3/real_time"},
       {"BM_PatternOverMarket/iterations:3/real_time", "BM_PatternSearchOnly/iterations:3/real_time"},
       {"BM_DialogRunOverMarket/iterations:3/real_time", "BM_PickOverMarket/iterations:3/real_time"}});
  bench = nullptr;
  return rc;
}
