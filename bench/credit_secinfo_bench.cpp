// The securities and detail lists' answer handling: 10,000 collateral
// securities in four loads of 2,500 and 10,000 debt movements in 50
// automatic pages of 200, each page through the model's answer handler,
// staging, publish and the grid's refit, beside filling a
// std::vector<QStringList> with the same cells.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

#include "bench/offscreen_bench.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/query_backed_securities_model.h"
#include "trade/credit/queries/query_contract_models.h"
#include "trade/session/rts_response.h"

namespace {

// Both page sizes must divide kRows, 10000 / 2500 = 4 and 10000 / 200 = 50. The builders fill
// whole pages, so an uneven size would produce more rows than the benchmarks check for.
constexpr int kRows = 10000;
constexpr int kCollateralPage = 2500;
constexpr int kDebtPage = 200;

// The cells the baseline copies for one security. poststr is also in the rows but is left out
// here.
const char* const kCollateralFields[] = {"market", "stkcode", "stkname", "pledgerate"};
const char* const kDebtFields[] = {"sno",       "creditdebtstype", "direct",   "paykind",  "stkcode",
                                   "stkname",   "fundeffect",      "stkeffect", "reladate", "moneytype"};

// Serialises one page of rows into a complete answer. The rig calls it while it is being built, so
// no JSON is produced inside a timed loop.
std::unique_ptr<CRtsResponse> answer(const QJsonArray& rows) {
  const QJsonObject body{{"code", 0}, {"msg", "ok"}, {"funcid", "0"}, {"synid", "1"}, {"data", rows}};
  return std::make_unique<CRtsResponse>(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "{}");
}

struct Rig {
  Rig() {
    // Fourteen characters, matching the i % 14 that picks from them below. Changing the string's
    // length means changing that divisor, or the terminator could be picked as a kind.
    static const char kinds[] = "*0123456789ABC";
    for (int from = 0; from < kRows; from += kCollateralPage) {
      QJsonArray rows;
      // The rate is "0.75" for multiples of 3 and ".80" otherwise, so texts with and without a
      // leading digit are mixed on each page. Names are numbered, so no two rows share one.
      for (int i = from; i < from + kCollateralPage; ++i)
        rows.append(QJsonObject{{"market", i % 2 ? "1" : "2"},
                                {"stkcode", QString::number(100000 + i)},
                                {"stkname", QStringLiteral("沪债%1").arg(i)},
                                {"pledgerate", i % 3 ? ".80" : "0.75"},
                                {"poststr", QString::number(i + 1)}});
      collateral.push_back(answer(rows));
    }
    for (int from = 0; from < kRows; from += kDebtPage) {
      QJsonArray rows;
      // The values cycle at different lengths to vary the combinations. Row 23 has sno 700023,
      // type 'd' (23 % 20 = 3), direct 1, kind '8' (index 9 of kinds) and fundeffect ".23".
      for (int i = from; i < from + kDebtPage; ++i)
        rows.append(QJsonObject{{"sno", QString::number(700000 + i)},
                                {"creditdebtstype", QString(QChar('a' + i % 20))},
                                {"direct", QString::number(i % 2)},
                                {"paykind", QString(QChar(kinds[i % 14]))},
                                {"stkcode", "600000"},
                                {"stkname", QStringLiteral("浦发银行")},
                                {"fundeffect", QStringLiteral(".%1").arg(i % 100)},
                                {"stkeffect", "0"},
                                {"reladate", "20261218"},
                                {"moneytype", "0"},
                                {"poststr", QString::number(i + 1)}});
      debt.push_back(answer(rows));
    }
  }
  // Pages are stored in row order and the benchmarks play them back in that order.
  std::vector<std::unique_ptr<CRtsResponse>> collateral;
  std::vector<std::unique_ptr<CRtsResponse>> debt;
};

Rig* rig = nullptr;

// N is deduced from the field table, so the column count cannot drift from the names. The vector
// is created and reserved in here, which puts its whole lifetime inside the caller's timed loop.
template <size_t N>
void fillVector(const std::vector<std::unique_ptr<CRtsResponse>>& pages, const char* const (&fields)[N]) {
  std::vector<QStringList> rows;
  rows.reserve(kRows);
  for (const auto& page : pages)
    for (int r = 0; r < page->GetArraySize(); ++r) {
      QStringList row;
      row.reserve(N);
      for (const char* field : fields) {
        const char* text = page->GetArrayStringField(r, field, nullptr);
        row << QString::fromUtf8(text ? text : "");
      }
      rows.push_back(std::move(row));
    }
  // Uses the result so that the compiler cannot discard the fill.
  benchmark::DoNotOptimize(rows.size());
}

// No trader or session is needed since the pages go straight to the handler. The view gets a size
// and is attached to the grid model, so refitting the columns is part of the cost.
void BM_CollateralFourLoadsOf2500(benchmark::State& state) {
  CQueryBackedSecutitiesModel model(nullptr, nullptr, nullptr);
  CreditGrid::GridView view;
  view.setDataModel(model.getGridModel());
  view.resize(900, 500);
  for (auto _ : state) {
    // Starts a new list; the four loads after it then append to one another up to 10,000 rows.
    model.resetQuery();
    for (const auto& page : rig->collateral) model.handleQueryUnderlyingSecurityRsp(page.get());
    // A wrong count marks the run as failed, so a handler that drops or keeps too many rows cannot
    // pass for a fast one.
    if (model.getGridModel()->rowCount() != kRows) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CollateralIntoVector(benchmark::State& state) {
  for (auto _ : state) fillVector(rig->collateral, kCollateralFields);
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Has the same total as the collateral run but takes 50 handler calls instead of 4, so work done
// once per page weighs more here.
void BM_DebtFiftyPagesOf200(benchmark::State& state) {
  CQueryDebtDetailModel model(nullptr, nullptr, nullptr);
  CreditGrid::GridView view;
  view.setDataModel(model.getGridModel());
  view.resize(900, 500);
  for (auto _ : state) {
    model.resetQuery();
    for (const auto& page : rig->debt) model.handleResponese(page.get());
    if (model.getGridModel()->rowCount() != kRows) state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Reads ten fields per row against four for the collateral list, so the two baselines are not
// comparable with each other, only with their own model.
void BM_DebtIntoVector(benchmark::State& state) {
  for (auto _ : state) fillVector(rig->debt, kDebtFields);
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_CollateralFourLoadsOf2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollateralIntoVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebtFiftyPagesOf200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebtIntoVector)->Unit(benchmark::kMillisecond);

}  // namespace

// Each model benchmark is paired with the vector fill over its own pages.
int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_CollateralFourLoadsOf2500", "BM_CollateralIntoVector"},
                                     {"BM_DebtFiftyPagesOf200", "BM_DebtIntoVector"}});
}
