// Today's credit trades: 5,000 fills in 25 scroll pages of 200 through the
// page's answer handler (decode, stage, publish, the grid's refit), beside
// filling a vector of QStringLists with the same cells.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

#include "bench/offscreen_bench.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/orders/trade_today_model.h"
#include "trade/credit/orders/trade_today_view.h"
#include "trade/session/rts_response.h"

namespace {

constexpr int kPages = 25;
constexpr int kPageRows = 200;

// Thirteen names, one per cell, in the order the plain loop reads them. matchtype stands twice, so
// each row reads and stores that value twice.
const char* const kFields[] = {"ordersno", "creditdigestid", "stkcode",  "stkname",   "matchtype",
                               "matchtype", "matchqty",      "matchprice", "matchamt", "matchtime",
                               "secuid",   "orderqty",       "orderprice"};

// Derives the varying values from i alone, so each run gets identical data. For i = 7 the digest
// is "c" (7 % 5 = 2), the side "0S", the code "600007", matchtype "1" and poststr "8". Codes
// repeat after 500 rows.
QJsonObject row(int i) {
  static const char* const digests[] = {"a", "b", "c", "u", "9"};
  return {{"ordersno", QString::number(810000 + i)},
          {"creditdigestid", digests[i % 5]},
          {"bsflag2", i % 2 ? "0S" : "0B"},
          {"stkcode", QStringLiteral("%1").arg(600000 + i % 500, 6, 10, QLatin1Char('0'))},
          {"stkname", QStringLiteral("证券%1").arg(i % 500)},
          {"matchtype", QString::number(i % 3)},
          {"matchqty", "100"},
          {"matchprice", "10.500"},
          {"matchamt", "1050.00"},
          {"matchtime", i % 2 ? "9301512" : "14250099"},
          {"secuid", "A123456789"},
          {"orderqty", "100"},
          {"orderprice", "10.500"},
          {"poststr", QString::number(i + 1)}};
}

// Builds rows first to first + rows - 1 and serialises the whole answer, since CRtsResponse is
// constructed from JSON text. The caller owns the result.
std::unique_ptr<CRtsResponse> page(int first, int rows) {
  QJsonArray data;
  for (int i = first; i < first + rows; ++i) data.append(row(i));
  const QJsonObject answer{{"code", 0}, {"msg", "ok"}, {"funcid", "420512"}, {"synid", "1"}, {"data", data}};
  return std::make_unique<CRtsResponse>(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "{}");
}

// Holds what both benchmarks read but must not time: the answers are built once here and reused by
// every iteration.
struct Rig {
  Rig() {
    trade.login("120000888", "120000889");
    trade.setDelivery(orvex::testing::ScriptedTrade::Delivery::Never);
    // The last page starts at 24 * 200 = 4800 and ends with row 4999, so no row number repeats
    // across pages.
    for (int p = 0; p < kPages; ++p) pages.push_back(page(p * kPageRows, kPageRows));
  }
  orvex::testing::ScriptedTrade trade;
  std::vector<std::unique_ptr<CRtsResponse>> pages;
};

// Both benchmarks dereference this, so it has to be set before they run. The one place it is
// handed out is main's call of runOffscreen.
Rig* rig = nullptr;

// The page as the trade window has it: its grid refits on every publish.
void BM_Scroll5000In25Pages(benchmark::State& state) {
  CTradeTodayView view(&rig->trade, QStringLiteral(R"({"custid":"120000888"})"));
  view.resize(900, 400);
  CTradeTodayModel* model = view.model();
  for (auto _ : state) {
    // Each pass has to begin at row 0. Without the reset and the zeroed count, rows of earlier
    // passes could remain and the total checked below would not be 5,000.
    model->resetQuery();
    model->getGridModel()->m_rowCount = 0;
    for (const auto& answer : rig->pages) model->handleQueryTradeRsp(answer.get());
  }
  if (model->getGridModel()->rowCount() != kPages * kPageRows) state.SkipWithError("rows missing");
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

void BM_VectorOfStringLists5000(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<QStringList> rows;
    rows.reserve(kPages * kPageRows);
    for (const auto& answer : rig->pages) {
      for (int r = 0; r < kPageRows; ++r) {
        QStringList cells;
        cells.reserve(13);
        for (const char* field : kFields) {
          // A field that yields null becomes an empty cell, so every row still has thirteen. The
          // UTF-8 decoding is needed for the Chinese stkname.
          const char* text = answer->GetArrayStringField(r, field, nullptr);
          cells << QString::fromUtf8(text ? text : "");
        }
        rows.push_back(std::move(cells));
      }
    }
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

BENCHMARK(BM_Scroll5000In25Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorOfStringLists5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_Scroll5000In25Pages", "BM_VectorOfStringLists5000"}});
}
