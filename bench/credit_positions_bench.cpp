// The credit positions model: a 10,000-row loop in pages of 200 through
// the answer handler (clone, decode, stage, publish, the grid's refit),
// its first and last page apart, beside filling a vector of QStringLists
// with the same cells; and a 500-record last-price payload over 500 rows
// beside the same re-valuation through a code-to-row hash.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/offscreen_bench.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/session/rts_response.h"

namespace {

// 50 pages of 200 give the 10,000 rows that the item counts and the vector's reserve are computed
// from.
constexpr int kPages = 50;
constexpr int kPageRows = 200;
constexpr int kPushRows = 500;

// These 14 names are the cells the vector baseline copies. market and poststr are in the rows as
// well but are not copied.
const char* const kFields[] = {"stkcode", "stkname",   "stkbal",    "rembal", "stkavl", "stkremain", "lastprice",
                               "profitprice", "mktval", "proincome", "profitrate", "costprice", "income", "moneytype"};

// Row i gets the code 600000 + i and the poststr i + 1, so row 0 is "600000" with "1" and row 499
// is "600499" with "500". The push payload relies on this code rule to hit existing rows.
QJsonObject row(int i) {
  return {{"stkcode", QStringLiteral("%1").arg(600000 + i, 6, 10, QLatin1Char('0'))},
          {"stkname", QStringLiteral("证券%1").arg(i)},
          {"stkbal", "1000"}, {"rembal", "1000"}, {"stkavl", "1000"}, {"stkremain", "0"},
          {"lastprice", "10.500"}, {"profitprice", "10.000"}, {"mktval", "10500.00"}, {"proincome", "500.00"},
          {"profitrate", "5"}, {"costprice", "10.000"}, {"income", "500.00"}, {"moneytype", "0"},
          {"market", "1"}, {"poststr", QString::number(i + 1)}};
}

// Holds rows first to first + rows - 1. page(200, 200) therefore carries codes 600200 to 600399
// and ends with poststr "400", which lets consecutive pages join without gaps or repeats.
std::unique_ptr<CRtsResponse> page(int first, int rows) {
  QJsonArray data;
  for (int i = first; i < first + rows; ++i) data.append(row(i));
  const QJsonObject answer{{"code", 0}, {"msg", "ok"}, {"funcid", "420503"}, {"synid", "1"}, {"data", data}};
  return std::make_unique<CRtsResponse>(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "{}");
}

struct Rig {
  Rig() {
    session = trade.login("120000888", "120000889");
    // With delivery off, requests the model sends along the way get no answer from the scripted
    // trader. The benchmarks call the answer handlers themselves, which keeps the event loop out
    // of the timings.
    trade.setDelivery(orvex::testing::ScriptedTrade::Delivery::Never);
    for (int p = 0; p < kPages; ++p) pages.push_back(page(p * kPageRows, kPageRows));
    summary = page(0, 1);
    pushRows = page(0, kPushRows);
    for (int i = 0; i < kPushRows; ++i) {
      // A record is 20 bytes: two letters at 0, the code at 4 and a 32-bit price at 16. The zero
      // fill matters because the six digits of the code bring no terminator for the field that
      // ends before byte 16.
      QByteArray record(20, '\0');
      std::memcpy(record.data(), "SH", 2);
      const QByteArray code = QByteArray::number(600000 + i);
      std::memcpy(record.data() + 4, code.constData(), size_t(code.size()));
      // Prices are in ten-thousandths: record 0 holds 106000, which is 10.6, and record 499 holds
      // 106499, which is 10.6499. All lie above the 10.500 in the rows, so the first push changes
      // every row.
      const qint32 price = 106000 + i;
      std::memcpy(record.data() + 16, &price, 4);
      payload += record;
    }
  }
  orvex::testing::ScriptedTrade trade;
  // A plain pointer obtained from trade and not deleted here.
  QelmTrade::ILoginSession* session = nullptr;
  std::vector<std::unique_ptr<CRtsResponse>> pages;
  std::unique_ptr<CRtsResponse> summary;
  std::unique_ptr<CRtsResponse> pushRows;
  QByteArray payload;
};

Rig* rig = nullptr;

// The model with a grid view over its grid model, as the page has it.
struct Page {
  // The view is attached before any rows arrive, so the grid's refit is part of what the handler
  // benchmarks measure.
  Page() : model(&rig->trade, rig->session, true, nullptr) {
    view.setDataModel(model.getGridModel());
  }
  // The trader delivers nothing, so after sending the request this hands over the debt answer and
  // then the funds answer itself. Both answers are locals and end with this call. The push
  // benchmark runs it once, after its rows are loaded and before timing starts.
  void loadSummary() {
    model.sendQueryDesirableFundReq();
    const QJsonObject debts{{"code", 0}, {"msg", "ok"}, {"funcid", "420920"}, {"synid", "1"},
                            {"data", QJsonArray{QJsonObject{{"asset", "1"}, {"ftotaldebts", "1"}, {"dtotaldebts", "1"}}}}};
    CRtsResponse answer(QJsonDocument(debts).toJson(QJsonDocument::Compact).toStdString(), "{}");
    model.handleQueryDebtRsp(&answer);
    const QJsonObject funds{{"code", 0}, {"msg", "ok"}, {"funcid", "420530"}, {"synid", "1"},
                            {"data", QJsonArray{QJsonObject{{"stkvalue", "1"}}}}};
    CRtsResponse fundsAnswer(QJsonDocument(funds).toJson(QJsonDocument::Compact).toStdString(), "{}");
    model.handleQueryDesirableFundRes(&fundsAnswer);
  }
  // The model is declared before the view, so the view is destroyed first, while the grid model it
  // was given still exists. Keep this order.
  CQueryAssetStockModel model;
  CreditGrid::GridView view;
};

void BM_Loop10000InPagesOf200(benchmark::State& state) {
  Page p;
  for (auto _ : state) {
    // The reset is inside the timed loop. It makes each pass load the same 10,000 rows from the
    // start instead of adding to the previous pass.
    p.model.resetQuery();
    for (const auto& answer : rig->pages) p.model.handleQueryStockRes(answer.get());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

void BM_FirstPageOf200(benchmark::State& state) {
  Page p;
  for (auto _ : state) {
    p.model.resetQuery();
    p.model.handleQueryStockRes(rig->pages.front().get());
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}

void BM_LastPageOf200(benchmark::State& state) {
  Page p;
  for (auto _ : state) {
    // The reset and the first 49 pages, 9,800 rows, are loaded with the clock stopped, so the
    // measured call is the 50th page alone. Set beside BM_FirstPageOf200, it shows whether a page
    // costs more once many rows are present.
    state.PauseTiming();
    p.model.resetQuery();
    for (int i = 0; i + 1 < kPages; ++i) p.model.handleQueryStockRes(rig->pages[size_t(i)].get());
    state.ResumeTiming();
    p.model.handleQueryStockRes(rig->pages.back().get());
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}

// Baseline for the full loop: the same 50 answers are read cell by cell into 14-text rows, with no
// model or view involved.
void BM_VectorOfStringLists10000(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<QStringList> rows;
    rows.reserve(kPages * kPageRows);
    for (const auto& answer : rig->pages) {
      for (int r = 0; r < kPageRows; ++r) {
        QStringList cells;
        cells.reserve(14);
        for (const char* field : kFields) {
          const char* text = answer->GetArrayStringField(r, field, nullptr);
          cells << QString::fromUtf8(text ? text : "");
        }
        // The row is moved into the vector, so the baseline is not charged for a second copy of
        // the list.
        rows.push_back(std::move(cells));
      }
    }
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kPages * kPageRows);
}

// pushRows holds codes 600000 to 600499, the same codes as the payload's 500 records, so a record
// matches one row. Loading the rows and the summary happens before the timed loop.
void BM_Push500RecordsOver500Rows(benchmark::State& state) {
  Page p;
  p.model.resetQuery();
  p.model.handleQueryStockRes(rig->pushRows.get());
  p.loadSummary();
  for (auto _ : state) p.model.newHqHandle(1, rig->payload);
  state.SetItemsProcessed(state.iterations() * kPushRows);
}

// The same arithmetic over the same cells, rows found through a hash.
void BM_HashRevaluation500Over500(benchmark::State& state) {
  Page p;
  p.model.resetQuery();
  p.model.handleQueryStockRes(rig->pushRows.get());
  ComDataModel& grid = *p.model.getGridModel();
  // Maps the code in column 0 to its row number. It is built once outside the timed loop, so
  // lookups are measured but not building the hash. The row numbers stay valid because the loop
  // changes cells and does not add or remove rows.
  QHash<QString, int> rows;
  for (int r = 0; r < grid.m_rowCount; ++r) rows.insert(grid.getData(r, 0), r);
  for (auto _ : state) {
    for (int i = 0; i < kPushRows; ++i) {
      const char* record = rig->payload.constData() + i * 20;
      qint32 price = 0;
      // Copying the four bytes avoids any assumption about the alignment of the price inside the
      // byte array. The payload was written the same way, so the byte order agrees.
      std::memcpy(&price, record + 16, 4);
      // The code field is 12 bytes, from 4 to 15, and qstrnlen stops at the first zero or at the
      // field's end, so "600000" yields length 6. An unknown code gives -1 and the record is
      // skipped.
      const int r = rows.value(QString::fromUtf8(record + 4, int(qstrnlen(record + 4, 12))), -1);
      if (r < 0) continue;
      const double fresh = price / 10000.0;
      // This must be computed before column 6 is overwritten, since it needs the old price. In the
      // first pass record 0 gives 1000 * (10.6 - 10.5) = 100. Later passes find the same price
      // already stored, so the change is 0 and the totals stay put.
      const double change = grid.getData(r, 3).toLongLong() * (fresh - grid.getData(r, 6).toDouble());
      grid.setData(r, 6, QString::number(fresh, 'f', 6));
      // 10.0 is the cost price that row() gives all rows. At 10.6 the result is 0.6 * 100 / 10 =
      // "6.00".
      grid.setData(r, 10, QString::number((fresh - 10.0) * 100 / 10.0, 'f', 2));
      // Counted as in kFields these are mktval, proincome and income. They move by the same
      // amount: a change of 100 takes 10500.00 to "10600.000" and 500.00 to "600.000".
      for (int c : {8, 9, 12}) grid.setData(r, c, QString::number(grid.getData(r, c).toDouble() + change, 'f', 3));
    }
  }
  state.SetItemsProcessed(state.iterations() * kPushRows);
}

BENCHMARK(BM_Loop10000InPagesOf200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageOf200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastPageOf200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorOfStringLists10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Push500RecordsOver500Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashRevaluation500Over500)->Unit(benchmark::kMicrosecond);

}  // namespace

// Three pairs are compared: the paged loop with the vector fill, the last page with the first, and
// the push with the hash version. The strings must match the registered function names.
int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_Loop10000InPagesOf200", "BM_VectorOfStringLists10000"},
                                     {"BM_LastPageOf200", "BM_FirstPageOf200"},
                                     {"BM_Push500RecordsOver500Rows", "BM_HashRevaluation500Over500"}});
}
