// The margin-financing contract list loaded as a user scrolls it: 5,000
// contracts in 25 pages of 200 through the model's answer handler (cells,
// the contract cache, staging, publishing and the grid's refit), then
// getAllSNO, beside filling a std::vector<QStringList> from the same
// answers and sorting the same order numbers.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/offscreen_bench.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/query_margin_trading_model.h"
#include "trade/session/rts_response.h"

namespace {

constexpr int kPages = 25;
constexpr int kPageRows = 200;

// The order matters to BM_FillVectorAndSortKeys5000, which finds ordersno by its position in the
// row.
const char* const kFields[] = {"orderdate", "moneytype", "ordersno", "sno", "stkcode", "stkname",
                               "fdealbal", "fdealavl", "fexpcetintr", "profitcost", "profcostprice", "enddate",
                               "sysdate", "dstkbal", "creditrepayunfrz", "stkrepayunfrz", "overduefeeunfrz",
                               "allfeeunfrz"};

// Builds the 25 answers once, ahead of the timed loops, so that generating the JSON is not part of
// any measurement.
struct Rig {
  Rig() {
    for (int p = 0; p < kPages; ++p) {
      QJsonArray rows;
      for (int r = 0; r < kPageRows; ++r) {
        // Numbers the contracts across pages: page 3, row 10 is contract 610.
        const int n = p * kPageRows + r;
        QJsonObject row;
        // Filler for every field first. QJsonObject::insert replaces the value of an existing key,
        // so the inserts that follow must stay after this loop to take effect.
        for (const char* field : kFields) row.insert(field, QStringLiteral("%1").arg(n % 97));
        // 7919 shares no factor with 100000, so the 5,000 order numbers are all different, yet
        // they arrive unsorted: contract 1 gets 7919, contract 13 gets 2947. The largest product,
        // 4999 * 7919, still fits an int.
        row.insert("ordersno", QString::number((n * 7919) % 100000));
        row.insert("sno", QStringLiteral("R%1").arg(n, 7, 10, QLatin1Char('0')));
        row.insert("stkname", QStringLiteral("浦发银行"));
        row.insert("moneytype", "0");
        row.insert("fdealbal", QStringLiteral("%1.5").arg(n));
        row.insert("fexpcetintr", QStringLiteral("%1.25").arg(n % 50));
        row.insert("lifestatus", "0");
        // A different value for each row, P00610 for contract 610. Neither this key nor lifestatus
        // is in kFields, so the reference benchmark does not read them.
        row.insert("poststr", QStringLiteral("P%1").arg(n, 5, 10, QLatin1Char('0')));
        rows.append(row);
      }
      const QJsonObject answer{{"code", 0}, {"msg", "ok"}, {"funcid", "420921"}, {"synid", "1"}, {"data", rows}};
      pages.push_back(std::make_unique<CRtsResponse>(
          QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "{}"));
    }
  }
  // Owns the answers. The benchmarks hand out raw pointers and replay the same objects in each
  // iteration, so the pages must stay alive and unchanged between passes.
  std::vector<std::unique_ptr<CRtsResponse>> pages;
};

// Dereferenced without a check, so it must point to a built Rig before a benchmark body runs.
Rig* rig = nullptr;

void BM_ScrollPages5000Contracts(benchmark::State& state) {
  orvex::testing::FakeSession session;
  CQueryMarginTradingModel model(nullptr, &session, nullptr, true);
  CreditGrid::GridView view;
  view.resize(900, 400);
  view.setDataModel(model.getGridModel());
  qsizetype listed = 0;
  for (auto _ : state) {
    // One model serves all iterations, so each begins with a reset query before the first page is
    // handed in.
    model.resetQuery();
    for (const auto& page : rig->pages) model.handleQueryMarginTradingRsp(page.get());
    listed = model.getAllSNO().size();
    benchmark::DoNotOptimize(listed);
  }
  // Reports the count from the last iteration beside the timing, which makes a run that listed
  // fewer contracts visible.
  state.counters["listed"] = double(listed);
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
  // Detaches the view while the model is still alive.
  view.setDataModel(nullptr);
}

// The same without a view: the model's own share.
void BM_ScrollPages5000ContractsWithoutView(benchmark::State& state) {
  orvex::testing::FakeSession session;
  CQueryMarginTradingModel model(nullptr, &session, nullptr, true);
  for (auto _ : state) {
    model.resetQuery();
    for (const auto& page : rig->pages) model.handleQueryMarginTradingRsp(page.get());
    benchmark::DoNotOptimize(model.getAllSNO().size());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

// The reference for both scroll benchmarks: the same answers read field by field into plain rows,
// with no model, cache or view involved.
void BM_FillVectorAndSortKeys5000(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<QStringList> rows;
    rows.reserve(kPages * kPageRows);
    QStringList keys;
    for (const auto& page : rig->pages) {
      for (int r = 0; r < kPageRows; ++r) {
        QStringList row;
        // A leading cell ahead of the fields, which shifts each of them by one: ordersno, at index
        // 2 in kFields, becomes row.at(3) below.
        row << QStringLiteral("0");
        for (const char* field : kFields) {
          // Null is the default for a field that is not found, and is turned into an empty text so
          // the row keeps its column count.
          const char* text = page->GetArrayStringField(r, field, nullptr);
          row << QString::fromUtf8(text ? text : "");
        }
        keys << row.at(3);
        rows.push_back(std::move(row));
      }
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates. The keys compare
    // as text, so "10000" sorts before "7919".
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    benchmark::DoNotOptimize(keys.size());
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

BENCHMARK(BM_ScrollPages5000Contracts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPages5000ContractsWithoutView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillVectorAndSortKeys5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both ratios share one reference, so the difference between them is what the attached view
  // costs.
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_ScrollPages5000Contracts", "BM_FillVectorAndSortKeys5000"},
                                     {"BM_ScrollPages5000ContractsWithoutView", "BM_FillVectorAndSortKeys5000"}});
}
