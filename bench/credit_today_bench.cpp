// Today's credit orders as the page loads and cancels them.
//  - One 200-row page through the model's answer handler (row texts,
//    staging, publishing and the grid's refit) beside staging the same
//    200 prepared rows alone.
//  - 50 pages of 200 beside one answer of 10,000 rows through the same
//    handler: the rate ratio stays near 1 while paging is linear.
//  - 全撤 over 200 cancelable orders (one hand-over each, 10 ms apart,
//    paced from the event loop): the longest gap of a 16-ms heartbeat
//    timer on the GUI thread until the batch's last pause ended (wall and
//    GUI-thread CPU time, see gui_stall.h), beside the same 200 hand-overs
//    in one go.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "bench/gui_stall.h"
#include "bench/offscreen_bench.h"
#include "trade/shell/translator.h"
#include "common/dialogs/trade_config.h"
#include "testing/credit_files.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/orders/entrust_today_view.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/session/rts_response.h"

namespace {

using orvex::testing::ScriptedTrade;

// 50 pages of 200 equal the single 10,000-row answer, so both benchmarks process the same number
// of rows.
constexpr int kPageRows = 200;
constexpr int kPages = 50;
// Sets the size of the pending answer, the number of hand-overs and the divisor of the sent-count
// check, which have to agree.
constexpr int kCancels = 200;
// Names the same customer that Page logs in with.
const char kParams[] = R"({"custid":"120000888"})";

// Cycles of different lengths mix the cases. For n = 12 the stock is 600000, the side "0S" (12 % 3
// = 0), the quantity 100 * (1 + 3) = 400 and the digest "u". extkind1 is "R" in just those "u"
// rows, where n % 5 is 2.
QJsonObject orderRow(int n, const char* status) {
  static const char* const kDigests[] = {"a", "b", "u", "x", ""};
  return QJsonObject{{"ordersno", QString::number(800000 + n)},
                     {"stkname", n % 2 ? QStringLiteral("招商银行") : QStringLiteral("浦发银行")},
                     {"stkcode", n % 2 ? QStringLiteral("600036") : QStringLiteral("600000")},
                     {"bsflag2", n % 3 ? QStringLiteral("0B") : QStringLiteral("0S")},
                     {"orderstatus", QLatin1String(status)},
                     {"orderqty", QString::number(100 * (1 + n % 9))},
                     {"orderprice", QStringLiteral("10.250")},
                     {"matchqty", QStringLiteral("0")},
                     {"cancelqty", QStringLiteral("0")},
                     {"opertime", QString::number(9300000 + n % 10000)},
                     {"secuid", QStringLiteral("E018880001")},
                     {"orderdate", QStringLiteral("20261219")},
                     {"matchprice", QStringLiteral("0")},
                     {"matchamt", QStringLiteral(".5")},
                     {"creditdigestid", QLatin1String(kDigests[n % 5])},
                     {"extkind1", n % 5 == 2 ? QStringLiteral("R") : QString()},
                     {"remark", QString()},
                     {"cancelflag", n % 11 == 10 ? QStringLiteral("t") : QStringLiteral("F")},
                     {"poststr", QString::number(n + 1)}};
}

// Covers orders first to first + count - 1, all with the one status passed in. Order numbers start
// at 800000.
std::unique_ptr<CRtsResponse> answer(int first, int count, const char* status) {
  QJsonArray rows;
  for (int n = first; n < first + count; ++n) rows.append(orderRow(n, status));
  const QJsonObject body{{"code", 0}, {"msg", "ok"}, {"funcid", "420510"}, {"synid", "1"}, {"data", rows}};
  return std::make_unique<CRtsResponse>(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "{}");
}

struct Rig {
  Rig() {
    // A home of its own with the business-flag texts the rows name.
    qputenv("ORVEX_HOME", home.path().toUtf8());
    CTranslator::initialize();  // as the credit library does when it loads
    orvex::testing::writeBsFlagFile(home.path(), {QStringLiteral("0B 买入"), QStringLiteral("0S 卖出")});
    // The status alternates by page, "2" on even and "8" on odd ones, while the 10,000-row answer
    // below holds "2" throughout.
    for (int p = 0; p < kPages; ++p) pages.push_back(answer(p * kPageRows, kPageRows, p % 2 ? "8" : "2"));
    whole = answer(0, kPages * kPageRows, "2");
    pending = answer(0, kCancels, "2");
  }
  QTemporaryDir home;
  std::vector<std::unique_ptr<CRtsResponse>> pages;
  std::unique_ptr<CRtsResponse> whole, pending;
};

Rig* rig = nullptr;

// A today's-orders page of the scripted trader, shown at a usual size.
struct Page {
  explicit Page(bool cancelPage) {
    trade.login("120000888", "120000889");
    trade.GetConfig()->iCancleConfirm = 0;
    // The cancel benchmarks measure sending. With delivery off for this function, hand-overs are
    // recorded but no answers come back to add work to the GUI thread.
    trade.setDelivery(QStringLiteral("420413"), ScriptedTrade::Delivery::Never);
    // Built last, after the login and settings above, because it receives the trader's address.
    // The page is shown, so layout and refit act on a visible grid.
    view = std::make_unique<CEntrustTodayView>(&trade, kParams, false, cancelPage, nullptr, false);
    view->resize(1100, 400);
    view->show();
  }
  // The view holds a pointer to trade, so it has to be gone before trade is destroyed. The member
  // order gives the same result, and the reset spells it out.
  ~Page() { view.reset(); }
  CEntrustTodayModel* model() const { return view->model(); }
  ScriptedTrade trade;
  std::unique_ptr<CEntrustTodayView> view;
};

void BM_OnePageThroughTheHandler(benchmark::State& state) {
  Page page(false);
  for (auto _ : state) {
    // Clears the previous pass so that the page is always the first one of an empty list.
    page.model()->resetQuery();
    page.model()->handleQueryEntrustRsp(rig->pages.front().get());
  }
  // Reports the rows in the table after the last pass, so a handler that lost rows would show up
  // in the output.
  state.counters["rows"] = page.view->getTableCount();
  state.SetItemsProcessed(state.iterations() * kPageRows);
}

void BM_StagingAlone(benchmark::State& state) {
  Page page(false);
  // The page goes through the handler once so that the finished cell texts can be read back from
  // the grid. The timed loop then stages those texts alone, without decoding, publishing or
  // refitting.
  page.model()->handleQueryEntrustRsp(rig->pages.front().get());
  ComDataModel* grid = page.model()->getGridModel();
  std::vector<QStringList> cells;
  for (int r = 0; r < kPageRows; ++r) {
    QStringList row;
    for (int c = 0; c < grid->columnCount(); ++c) row << grid->getData(r, c);
    cells.push_back(row);
  }
  for (auto _ : state) {
    // Rewinds the grid before staging. Without it every iteration would add another 200 rows to
    // the last.
    grid->m_rowCount = 0;
    for (const QStringList& row : cells) grid->addDeqeue(row);
    benchmark::DoNotOptimize(grid->m_rowCount);
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}

void BM_FiftyPagesOf200(benchmark::State& state) {
  Page page(false);
  QElapsedTimer clock;
  double first = 0, last = 0;
  for (auto _ : state) {
    page.model()->resetQuery();
    for (size_t p = 0; p < rig->pages.size(); ++p) {
      // Restarted for every page, so the readings below cover a single handler call. The sums are
      // in milliseconds and are divided by the iteration count after the loop.
      clock.start();
      page.model()->handleQueryEntrustRsp(rig->pages[p].get());
      if (p == 0) first += clock.nsecsElapsed() / 1e6;
      if (p + 1 == rig->pages.size()) last += clock.nsecsElapsed() / 1e6;
    }
  }
  // Linear paging: the 50th page costs what the first does.
  state.counters["first_page_ms"] = first / double(state.iterations());
  state.counters["last_page_ms"] = last / double(state.iterations());
  state.counters["rows"] = page.view->getTableCount();
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

// One handler call for all 10,000 rows. BM_FiftyPagesOf200 divided by this shows what splitting
// the answer into pages costs.
void BM_OneFillOf10000(benchmark::State& state) {
  Page page(false);
  for (auto _ : state) {
    page.model()->resetQuery();
    page.model()->handleQueryEntrustRsp(rig->whole.get());
  }
  state.counters["rows"] = page.view->getTableCount();
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

void BM_CancelAll200Stall(benchmark::State& state) {
  Page page(true);
  // The list is filled before timing starts, so that cancelAll finds orders to work on.
  page.model()->handleQueryEntrustRsp(rig->pending.get());
  orvex::bench::Stall worst;
  for (auto _ : state) {
    const orvex::bench::Stall s =
        orvex::bench::longestStall([&] { page.view->cancelAll(); }, [&] { return !page.model()->cancelling(); });
    orvex::bench::keepWorst(worst, s);
    // The trader's count keeps growing over the iterations, 200, 400 and so on, so it is checked
    // as a multiple of 200 and not as a fixed number. An unfinished batch fails as well.
    if (!s.ended || page.trade.sentCount(QStringLiteral("420413")) % kCancels != 0)
      state.SkipWithError("cancels missing");
    // Closes the result box and loads the pending orders again, so the next iteration starts from
    // the same state. longestStall has already returned, so this is not part of the reported
    // stall.
    page.model()->resultBox()->OnclickedCloseBtn();
    page.model()->handleQueryEntrustRsp(rig->pending.get());
  }
  state.counters["stall_ms"] = worst.wallMs;
  state.counters["stall_cpu_ms"] = worst.cpuMs;
  state.SetItemsProcessed(state.iterations() * kCancels);
}

void BM_HandOvers200WithoutPauses(benchmark::State& state) {
  Page page(true);
  page.model()->handleQueryEntrustRsp(rig->pending.get());
  QStringList orders;
  // The numbers 800000 to 800199 are those orderRow gives the pending orders.
  for (int n = 0; n < kCancels; ++n) orders << QString::number(800000 + n);
  orvex::bench::Stall worst;
  for (auto _ : state) {
    // All hand-overs happen in one function call with no return to the event loop, and the end
    // condition holds at once. The stall is therefore about the length of the whole loop, which is
    // what the paced batch is meant to avoid.
    orvex::bench::keepWorst(worst, orvex::bench::longestStall(
                                       [&] {
                                         for (const QString& order : orders) page.model()->sendCancelEntrustReq(order);
                                       },
                                       [] { return true; }));
  }
  state.counters["stall_ms"] = worst.wallMs;
  state.counters["stall_cpu_ms"] = worst.cpuMs;
  state.SetItemsProcessed(state.iterations() * kCancels);
}

BENCHMARK(BM_OnePageThroughTheHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyPagesOf200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFillOf10000)->Unit(benchmark::kMillisecond);
// Wall time: the batch takes its 200 pauses.
BENCHMARK(BM_CancelAll200Stall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The fixed iteration count and UseRealTime both become part of the registered name, giving
// "/iterations:20/real_time".
BENCHMARK(BM_HandOvers200WithoutPauses)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

// The last pair must repeat the registered names with their suffixes. Changing an iteration count
// above means changing the string here too.
int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_OnePageThroughTheHandler", "BM_StagingAlone"},
                                     {"BM_FiftyPagesOf200", "BM_OneFillOf10000"},
                                     {"BM_CancelAll200Stall/iterations:3/real_time", "BM_HandOvers200WithoutPauses/iterations:20/real_time"}});
}
