// Hot paths of the login side: one keystroke in the branch search dialog
// over 2,000 names (letters against the names' initials, Chinese against
// the rows shown) beside a plain contains loop, and one poll of the
// connection indicator beside a bare atomic load.
#include <QApplication>
#include <QStringList>

#include <atomic>

#include "bench/bench_support.h"
#include "common/controls/trade_interface.h"
#include "testing/fake_trade.h"
#include "trade/login/connection_label.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_trader.h"
#include "trade/login/show_yyb.h"

namespace {

QStringList branchNames() {
  static const QStringList cities = {"北京", "上海", "深圳", "广州", "杭州", "南京", "成都", "武汉", "西安", "重庆"};
  static const QStringList streets = {"中关村", "人民路", "解放路", "建国门", "南山", "天河", "西湖", "鼓楼"};
  QStringList names;
  for (int i = 0; i < 2000; ++i)
    names << cities.at(i % cities.size()) + streets.at((i / 10) % streets.size()) + QString::number(i) +
                 QStringLiteral("营业部");
  return names;
}

void BM_SearchLetters(benchmark::State& state) {
  ShowYYB dialog(branchNames(), nullptr);
  for (auto _ : state) dialog.search(QStringLiteral("bjz"));
  state.SetItemsProcessed(state.iterations());
}

// Chinese filters the rows shown: each keystroke starts from all names.
void BM_SearchChinese(benchmark::State& state) {
  ShowYYB dialog(branchNames(), nullptr);
  for (auto _ : state) {
    dialog.search(QString());
    dialog.search(QStringLiteral("北京中"));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ContainsLoop(benchmark::State& state) {
  const QStringList names = branchNames();
  const QString text = QStringLiteral("北京中");
  for (auto _ : state) {
    QStringList kept;
    for (const QString& name : names)
      if (name.contains(text, Qt::CaseInsensitive)) kept << name;
    benchmark::DoNotOptimize(kept);
  }
  state.SetItemsProcessed(state.iterations());
}

// A trader whose gate answers the link state at once.
class StatusTrader : public orvex::testing::FakeTrade {
 public:
  bool requestZocomm(char*, void* out, int size) override {
    if (size < 4) return false;
    *static_cast<int*>(out) = status.load(std::memory_order_relaxed);
    return true;
  }
  std::atomic<int> status{1};
};

void BM_IndicatorPoll(benchmark::State& state) {
  StatusTrader trader;
  g_pTrader = &trader;
  zocore::loginSideSettings().connectionPollMs = 1000000;  // the thread polls once, then waits
  ConnectionLabel label(nullptr);
  ConnectionLabel::Reported reported;
  for (auto _ : state) label.poll(reported);
  state.SetItemsProcessed(state.iterations());
  g_pTrader = nullptr;
}

void BM_AtomicLoad(benchmark::State& state) {
  std::atomic<int> status{1};
  for (auto _ : state) benchmark::DoNotOptimize(status.load());
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SearchLetters);
BENCHMARK(BM_SearchChinese);
BENCHMARK(BM_ContainsLoop);
BENCHMARK(BM_IndicatorPoll);
BENCHMARK(BM_AtomicLoad);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_SearchLetters", "BM_ContainsLoop"},
                                      {"BM_SearchChinese", "BM_ContainsLoop"},
                                      {"BM_IndicatorPoll", "BM_AtomicLoad"}});
}
