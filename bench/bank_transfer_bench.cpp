// The transfer page's history walk: 24 month windows of 1,000 rows each,
// answered by the scripted trader's worker in pages of 200 (every page
// staged, published and the grid refitted), with the longest GUI stall of
// the walk (stall_ms, and stall_cpu_ms the GUI thread's own time in it, see
// gui_stall.h), beside showing the same 24,000 rows once.
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>

#include "bench/gui_stall.h"
#include "bench/offscreen_bench.h"
#include "trade/shell/translator.h"
#include "testing/fake_trade.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"

namespace {

using orvex::testing::ScriptedTrade;

// 24 windows of 1,000 rows are 24,000 rows. At 200 a page, each window takes five full pages.
constexpr int kMonths = 24;
constexpr int kRowsPerMonth = 1000;
constexpr int kPage = 200;

// Rows differ by serial number and alternate in banktranid: i = 0 gives sno "100000", "1" and
// P000000, while i = 1 gives "100001", "2" and P000001.
QJsonObject row(int i) {
  return QJsonObject{{"sno", QString::number(100000 + i)}, {"fundid", "880001"},     {"bankcode", "3004"},
                     {"banktranid", i % 2 ? "2" : "1"},   {"moneytype", "0"},       {"fundeffect", ".5"},
                     {"operdate", "20230105"},            {"opertime", "10150012"}, {"status", "2"},
                     {"errormsg", ""},                    {"poststr", QString("P%1").arg(i, 6, 10, QChar('0'))}};
}

struct Rig {
  Rig() {
    CTranslator::initialize();  // as the credit library does when it loads
    // One info line a page would be timed with the walk.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    trade.login("c1", "880001");
    trade.setDelivery("420530", ScriptedTrade::Delivery::Never);
    trade.setDelivery("410609", ScriptedTrade::Delivery::Worker);
    // One page of 200 rows is generated once and queued again for all 120 full pages, so the rows
    // repeat from page to page.
    fullPage = ScriptedTrade::generated(kPage, row);
    page = std::make_unique<CBankTransfer>(&trade, R"({"custid":"c1"})");
    page->resize(1023, 541);
    // The two dates span 24 calendar months, which must agree with kMonths: the queue holds
    // answers for exactly that many windows.
    page->form().dateEdit_bank_start->setDate(QDate(2022, 1, 1));
    page->form().dateEdit_bank_end->setDate(QDate(2023, 12, 31));
  }
  // Queues five full pages and then an empty one for each month, 6 answers a window and 144 for
  // the walk. Every walk uses up its answers, so this runs before each one.
  void queueWalk() {
    for (int m = 0; m < kMonths; ++m) {
      for (int p = 0; p < kRowsPerMonth / kPage; ++p) trade.answer("410609", fullPage);
      trade.answer("410609", ScriptedTrade::rows({}));
    }
  }
  // Declared before the page, which holds a pointer to it, so the trader is destroyed after the
  // page.
  ScriptedTrade trade;
  ScriptedTrade::Answer fullPage;
  std::unique_ptr<CBankTransfer> page;
};

Rig* rig = nullptr;

void BM_HistoryWalk24MonthsOf1000(benchmark::State& state) {
  orvex::bench::Stall worst;
  bool ended = true;
  for (auto _ : state) {
    // Filling the queue is kept out of the timing.
    state.PauseTiming();
    rig->queueWalk();
    // answered() keeps counting across iterations, so the goal is relative: from 0 the first walk
    // ends at 144, the second at 288.
    const int answers = rig->trade.answered() + kMonths * (kRowsPerMonth / kPage + 1);
    state.ResumeTiming();
    // The first function starts the walk, and the second tells when the last answer has been
    // given.
    const orvex::bench::Stall s = orvex::bench::longestStall([&] { rig->page->OnclickedBankBtn(); },
                                                             [&] { return rig->trade.answered() >= answers; });
    // Keeps the worst stall over all iterations, not an average, since one long freeze is what a
    // user would notice.
    orvex::bench::keepWorst(worst, s);
    ended = ended && s.ended;
    benchmark::DoNotOptimize(rig->page->bankModel()->rowCount());
  }
  // ended covers every walk, while the row count is that of the last. Exactly 24,000 also shows
  // that repeated walks do not pile up rows.
  if (!ended || rig->page->bankModel()->rowCount() != kMonths * kRowsPerMonth) state.SkipWithError("walk incomplete");
  state.SetItemsProcessed(state.iterations() * kMonths * kRowsPerMonth);
  state.counters["stall_ms"] = worst.wallMs;
  state.counters["stall_cpu_ms"] = worst.cpuMs;
}

void BM_ShowTheSameRowsOnce(benchmark::State& state) {
  ComDataModel model;
  model.setHeaderList({"合同号", "资金账号", "银行名称", "业务类型", "币种", "转账金额", "成交日期", "成交时间",
                       "处理结果", "错误信息"},
                      Qt::Horizontal);
  CreditGrid::GridView view;
  view.setDataModel(&model, {});
  const QStringList cells = {"100000", "880001", "工商银行", "银行转证券", "人民币", "0.5", "20230105",
                             "10:15:00.12", "成功", ""};
  for (auto _ : state) {
    // Back to zero, so that each iteration fills from the first row instead of adding to the last
    // one's 24,000.
    model.m_rowCount = 0;
    for (int r = 0; r < kMonths * kRowsPerMonth; ++r) model.addDeqeue(cells);
    // The grid is refreshed once after all rows, whereas the walk refreshes it page by page.
    model.updateGrid();
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * kMonths * kRowsPerMonth);
}

// Wall time, because the answers come from another thread and the GUI thread's CPU time would
// leave out the waiting.
BENCHMARK(BM_HistoryWalk24MonthsOf1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowTheSameRowsOnce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_HistoryWalk24MonthsOf1000/real_time", "BM_ShowTheSameRowsOnce"}});
}
