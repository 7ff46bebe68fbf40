// The credit models' answer handling: a 2,000-row answer of 16 columns
// read, converted (market, order status, decimals), staged and published
// by the base model, beside copying the same texts into QStringLists.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include "bench/offscreen_bench.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/common_trade_model.h"
#include "trade/session/rts_response.h"

namespace {

// Both benchmarks pass kRows to SetItemsProcessed, so their rates read as rows per second and can
// be compared directly.
constexpr int kRows = 2000;
constexpr int kColumns = 16;

// The position in this table is the column number in OrdersModel. Its converters are set by
// position, so moving an entry means renumbering them.
const char* const kFields[kColumns] = {"ordersno", "orderdate", "opertime", "market",    "secuid",   "stkcode",
                                       "stkname",  "bsflag",    "orderprice", "orderqty", "matchqty", "matchamt",
                                       "orderstatus", "cancelflag", "fundid", "poststr"};

struct Rig {
  // Cells start as "row-column", so row 7 holds "7-4" under secuid. The inserts after the inner
  // loop replace four of them, since QJsonObject::insert overwrites an existing key.
  Rig() {
    QJsonArray rows;
    for (int r = 0; r < kRows; ++r) {
      QJsonObject row;
      for (int c = 0; c < kColumns; ++c) row.insert(kFields[c], QStringLiteral("%1-%2").arg(r).arg(c));
      row.insert("market", r % 2 ? "1" : "2");
      row.insert("stkname", QStringLiteral("浦发银行"));
      row.insert("orderstatus", QString::number(r % 10));
      // The text has no digit before the point, and r % 100 repeats it: rows 7 and 107 both hold
      // ".7". This gives the decimal converter on column 8 something to work on.
      row.insert("orderprice", QStringLiteral(".%1").arg(r % 100));
      rows.append(row);
    }
    const QJsonObject answer{{"code", 0}, {"msg", "ok"}, {"funcid", "420510"}, {"synid", "1"}, {"data", rows}};
    response = std::make_unique<CRtsResponse>(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(),
                                              "{}");
  }
  std::unique_ptr<CRtsResponse> response;
};

// Null until main's runOffscreen call has it set. The benchmarks dereference it without a check,
// so none may run earlier.
Rig* rig = nullptr;

class OrdersModel : public CommonTradeModel {
 public:
  // Headers and fields are appended in one loop, which keeps both lists in the same column order,
  // and both are full before initGridModle runs. Counted from 0 in kFields, column 3 is market, 8
  // is orderprice and 12 is orderstatus.
  OrdersModel() : CommonTradeModel(nullptr, nullptr, nullptr) {
    for (const char* field : kFields) {
      m_vecHeadNames << QString::fromLatin1(field) + QStringLiteral(":string");
      m_vecFieldNames << field;
    }
    initGridModle();
    setConverter(3, &CommonTradeModel::parseMarket);
    setConverter(8, &CommonTradeModel::parseDecimal);
    setConverter(12, &CommonTradeModel::parseOrderStatus);
  }
  void handle(const QelmTrade::IResponse* response) {
    // The count goes back to zero before staging, so an iteration does not start from the rows the
    // previous one left.
    m_pGridModel->m_rowCount = 0;
    stageRows(response);
    publishRows();
  }
};

void BM_BaseCycleAnswer2000x16(benchmark::State& state) {
  OrdersModel model;
  for (auto _ : state) model.handle(rig->response.get());
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Baseline over the same 2,000 x 16 = 32,000 cells, read through the same accessor but with no
// conversion, staging or publishing.
void BM_CopyIntoStringLists2000x16(benchmark::State& state) {
  for (auto _ : state) {
    QList<QStringList> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
      QStringList row;
      row.reserve(kColumns);
      for (const char* field : kFields) {
        // The nullptr fallback is turned into empty text, so a row keeps its 16 cells even when a
        // field is absent.
        const char* text = rig->response->GetArrayStringField(r, field, nullptr);
        row << QString::fromUtf8(text ? text : "");
      }
      rows << row;
    }
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_BaseCycleAnswer2000x16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyIntoStringLists2000x16)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The pair names the model's benchmark and then its baseline as plain strings. Renaming either
  // function means changing its string here too.
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_BaseCycleAnswer2000x16", "BM_CopyIntoStringLists2000x16"}});
}
