// The reservation and delivery models' answer handling. A delivery walk
// of 12 months with 2,000 rows each, every page answered at once but, as
// the trader's answers do, through the event loop (ten full pages and an
// empty one per month: staging, publication and the grid's refit), with
// the longest GUI stall of the walk (stall_ms, and stall_cpu_ms the GUI
// thread's own time in it, see gui_stall.h); and one 5,000-row
// reservation answer; each beside filling a std::vector<QStringList> with
// the same cells.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/gui_stall.h"
#include "bench/offscreen_bench.h"
#include "trade/shell/translator.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/query_delievery_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"

namespace {

// 12 months of 10 pages with 200 rows make 24,000 rows. The walk checks this total, and the month
// count has to agree with the date range it sets.
constexpr int kMonths = 12;
constexpr int kPagesPerMonth = 10;
constexpr int kPage = 200;
constexpr int kReservations = 5000;

const char* const kSlipFields[] = {"bizdate",    "ordertime", "digestname", "moneytype", "secuid",   "orderid",
                                   "orderqty",   "orderprice", "stkcode",   "stkname",   "matchtime", "matchqty",
                                   "matchprice", "matchamt",  "fundeffect", "fee_yhs",   "fee_zgf",  "fee_jsf",
                                   "fee_ghf",    "fee_sxf",   "fee_jsxf",   "fundbal",   "stkbal",   "poststr"};
// The table's length, taken with std::size, is the column count of the vector baseline, so added
// fields are picked up there without another change.
const char* const kReserveFields[] = {"tradeDate",      "kx_sNo",       "client_id",        "kx_begDate",
                                      "kx_endDate",     "kx_usedFeeRate", "kx_unusedFeeRate", "kx_reserveQty",
                                      "kx_chkReserveQty", "stkCode",    "kx_stkName",       "kx_market",
                                      "kx_useDays",     "kx_chkUseDays", "kx_status",        "kx_cancelDate",
                                      "kx_chkStatus",   "kx_chkRemark"};

// Wraps rows in the envelope the handlers expect, serialised once so that building JSON stays out
// of the timings. An empty array is valid input and gives an answer with no rows.
std::unique_ptr<CRtsResponse> answerOf(const QJsonArray& rows) {
  const QJsonObject answer{{"code", 0}, {"msg", "ok"}, {"funcid", "0"}, {"synid", "1"}, {"data", rows}};
  return std::make_unique<CRtsResponse>(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "{}");
}

// A session and trader that answer every request during the hand-over:
// the delivery page after the request's "poststr" (page numbers in it).
class InstantSession;
class InstantTrade;

struct Rig {
  Rig();
  // The rig owns the answers and InstantTrade hands out bare pointers to them, so the rig must
  // outlive any queued answer. The same ten pages serve all twelve months.
  std::vector<std::unique_ptr<CRtsResponse>> pages;  // kPagesPerMonth full pages
  std::unique_ptr<CRtsResponse> empty;
  std::unique_ptr<CRtsResponse> reservations;
};

Rig* rig = nullptr;

// Always logged in, with empty account data. The two members that matter to the walk are
// PrepareRequest, which makes the requests InstantTrade answers, and GetUserInfo.
class InstantSession final : public QelmTrade::ILoginSession {
 public:
  void Release() override {}
  bool IsLogin() override { return true; }
  const char* errormsg() override { return ""; }
  bool CheckPassword(const char*) override { return true; }
  QStringList GetGdInfo(const char*) override { return {}; }
  void SetGdInfo(const char*, const char*) override {}
  QStringList GetCreditGdInfo(const char*) override { return {}; }
  void SetCreditGdInfo(const char*, const char*) override {}
  // The caller gets a heap request tagged with the function id. Once it goes through
  // InstantTrade::RequestAsyn, the queued answer there deletes it, so the caller must not do so as
  // well.
  QelmTrade::IRequest* PrepareRequest(const char* funcid, int) override {
    auto* request = new CRtsRequest();
    request->SetParam("funcid", funcid, true);
    return request;
  }
  // Points into this session, so the result is valid only as long as the session lives.
  QelmTrade::UserInfo* GetUserInfo() override { return &info; }
  QelmTrade::UserInfo info;
};

// Answers asynchronous requests alone. Login and the synchronous Request report failure, and
// lookups return null or empty values.
class InstantTrade final : public QelmTrade::ITrade {
 public:
  bool Init() override { return true; }
  bool Uninit() override { return true; }
  QelmTrade::IRequest* PrepareRequest(const char*, const char*) override { return nullptr; }
  QelmTrade::ILoginSession* GetSession(const char*) override { return nullptr; }
  std::pair<bool, QelmTrade::ILoginSession*> Login(QelmTrade::IRequest*) override { return {false, nullptr}; }
  bool Logout(const char*) override { return false; }
  bool Request(QelmTrade::IRequest*) override { return false; }
  // The trade keeps no position of its own. The request's poststr decides the page, so a new
  // month, which starts with an empty poststr, begins again at page 0.
  int RequestAsyn(QelmTrade::IRequest* request) override {
    // "P<page>-<row>": the next page; after the last full page, none.
    const QString post = QString::fromUtf8(request->GetStringParam("poststr", ""));
    // An empty text selects page 0. "P0-199" loses its "P", the part before the dash is "0", and
    // the next page is 1. "P9-199" gives 10, which is not below kPagesPerMonth, so the empty
    // answer follows and ends the month.
    const int next = post.isEmpty() ? 0 : post.mid(1).section(QLatin1Char('-'), 0, 0).toInt() + 1;
    const QelmTrade::IResponse* answer = next < kPagesPerMonth ? rig->pages[next].get() : rig->empty.get();
    // Queuing the answer lets RequestAsyn return before the handler runs. Answering directly would
    // nest each page's handler inside the previous request, and the event loop would get no turn
    // between pages, which is what the stall measurement looks at. With request as context, Qt
    // drops the call if the request is destroyed first.
    QMetaObject::invokeMethod(
        request,
        [request, answer] {
          emit request->OnResponse(answer);
          // The request goes after the signal has been emitted, so receivers still find it alive.
          // The answer is left alone because it belongs to the rig.
          delete request;
        },
        Qt::QueuedConnection);
    return 1;
  }
  // Takes the same route, so the model is answered alike whichever of the two calls it uses.
  int LtsRequestAsyn(QelmTrade::IRequest* request) override { return RequestAsyn(request); }
  QStringList GetAccountsList() override { return {}; }
  QString GetChoseCustId() override { return {}; }
  void SetChoseCustId(QString) override {}
  QelmTrade::MyConfig* GetConfig() override { return nullptr; }
  void SetConfig() override {}
  bool addSession(QString, QelmTrade::ILoginSession*) override { return false; }
  bool CheckConnect(int) override { return true; }
  int checkLocalCert(char*, char*, char*, int) override { return 0; }
  bool requestZocomm(char*, void*, int) override { return false; }
  void* GetManageInfo() override { return nullptr; }
};

Rig::Rig() {
    CTranslator::initialize();  // as the credit library does when it loads
  for (int p = 0; p < kPagesPerMonth; ++p) {
    QJsonArray rows;
    for (int r = 0; r < kPage; ++r) {
      QJsonObject row;
      // All fields first get the running row number, so page 3, row 7 holds "607" everywhere. The
      // inserts below then replace the fields that need a particular form.
      for (const char* field : kSlipFields) row.insert(field, QStringLiteral("%1").arg(p * kPage + r));
      // This time has seven digits and matchtime below has eight, so both widths pass through the
      // model: an hour with one digit and one with two.
      row.insert("ordertime", QStringLiteral("9301500"));
      row.insert("matchtime", QStringLiteral("14570012"));
      row.insert("orderprice", QStringLiteral(".5"));
      row.insert("stkname", QStringLiteral("浦发银行"));
      row.insert("fee_sxf", QStringLiteral("5.00"));
      // Cycles through -1, 0, 1, 2 and 3: row 0 has "-1" and row 4 has "3". Negative and zero fees
      // therefore occur on every page.
      row.insert("fee_jsxf", QString::number(r % 5 - 1));
      // InstantTrade::RequestAsyn reads the page number back out of this text. The leading letter
      // and the dash are part of that agreement, so both places must change together.
      row.insert("poststr", QStringLiteral("P%1-%2").arg(p).arg(r));
      rows.append(row);
    }
    pages.push_back(answerOf(rows));
  }
  // The zero-row page that RequestAsyn returns after the last full one.
  empty = answerOf({});
  QJsonArray rows;
  for (int r = 0; r < kReservations; ++r) {
    QJsonObject row;
    // As with the delivery rows, the row number fills all fields first. The inserts after it set a
    // rate without a leading digit, alternating markets, and status codes cycling 0 to 3 and 0 to
    // 2.
    for (const char* field : kReserveFields) row.insert(field, QStringLiteral("%1").arg(r));
    row.insert("kx_usedFeeRate", QStringLiteral(".085"));
    row.insert("kx_unusedFeeRate", QStringLiteral("0.01"));
    row.insert("kx_market", r % 2 ? "1" : "2");
    row.insert("kx_status", QString::number(r % 4));
    row.insert("kx_chkStatus", QString::number(r % 3));
    row.insert("kx_stkName", QStringLiteral("招商银行"));
    rows.append(row);
  }
  reservations = answerOf(rows);
}

// Every cell of an answer's rows into a vector of string lists.
void fillVector(const CRtsResponse& answer, const char* const* fields, int columns,
                std::vector<QStringList>& out) {
  // Rows are added to out without clearing it, so a caller can gather several answers in one
  // vector. The caller must pass a column count no larger than the fields array, as nothing here
  // checks it.
  for (int r = 0; r < answer.GetArraySize(); ++r) {
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      // An absent field becomes an empty cell, which keeps the columns aligned.
      const char* text = answer.GetArrayStringField(r, fields[c], nullptr);
      row << QString::fromUtf8(text ? text : "");
    }
    out.push_back(std::move(row));
  }
}

void BM_DeliveryWalk12x2000(benchmark::State& state) {
  // The trade and the session are declared before the model that holds their addresses, and the
  // view comes last. Destruction runs in reverse, so users go before what they use.
  InstantTrade trade;
  InstantSession session;
  CQueryDelieveryModel model(&trade, &session, nullptr);
  CreditGrid::GridView view;
  view.setDataModel(model.getGridModel());
  view.resize(1200, 600);
  view.show();
  // The range covers the twelve months of one year, which must match kMonths or the row check
  // below fails.
  model.setQueryDate("20230101", "20231231");
  orvex::bench::Stall worst;
  for (auto _ : state) {
    // The first function starts the walk and returns while answers are still queued. The second
    // tells when it is over, which is when the query status is back to 0. The pages are handled in
    // between, from the event loop.
    const orvex::bench::Stall s = orvex::bench::longestStall([&] { model.checkAndRequest(QString()); },
                                                             [&] { return model.getQueryStatus() == 0; });
    orvex::bench::keepWorst(worst, s);
    // Exactly 24,000 rows are required after each iteration. That also catches rows left over from
    // an earlier walk, since a second walk on top of them would show 48,000.
    if (!s.ended || model.getGridModel()->rowCount() != kMonths * kPagesPerMonth * kPage)
      state.SkipWithError("rows missing");
  }
  state.SetItemsProcessed(state.iterations() * kMonths * kPagesPerMonth * kPage);
  // The counters report the worst iteration and not an average, because a single long freeze is
  // what a user would notice.
  state.counters["stall_ms"] = worst.wallMs;
  state.counters["stall_cpu_ms"] = worst.cpuMs;
}

void BM_VectorFill12x2000(benchmark::State& state) {
  const int columns = static_cast<int>(std::size(kSlipFields));
  for (auto _ : state) {
    std::vector<QStringList> rows;
    // Twelve passes over the ten full pages give the same 24,000 rows as the walk. The empty
    // answer is left out, as it adds no cells.
    for (int m = 0; m < kMonths; ++m)
      for (const auto& page : rig->pages) fillVector(*page, kSlipFields, columns, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kMonths * kPagesPerMonth * kPage);
}

// The trader and session are null because the answer is passed straight to the handler. The model
// and the shown view are set up once, outside the timing.
void BM_ReservationAnswer5000(benchmark::State& state) {
  CQueryPreCreditModel model(nullptr, nullptr, nullptr);
  CreditGrid::GridView view;
  view.setDataModel(model.getGridModel());
  view.resize(1200, 600);
  view.show();
  for (auto _ : state) model.handleResponse(rig->reservations.get());
  state.SetItemsProcessed(state.iterations() * kReservations);
}

void BM_VectorFill5000(benchmark::State& state) {
  for (auto _ : state) {
    // A new vector for each iteration, so its growth and release are part of the measured cost.
    std::vector<QStringList> rows;
    fillVector(*rig->reservations, kReserveFields, static_cast<int>(std::size(kReserveFields)), rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kReservations);
}

// The walk waits on the event loop, so wall time is used instead of CPU time. UseRealTime also
// adds "/real_time" to the benchmark's name.
BENCHMARK(BM_DeliveryWalk12x2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorFill12x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReservationAnswer5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorFill5000)->Unit(benchmark::kMillisecond);

}  // namespace

// The walk is listed as "BM_DeliveryWalk12x2000/real_time", the name it is registered under with
// UseRealTime. Dropping that option means dropping the suffix here.
int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_DeliveryWalk12x2000/real_time", "BM_VectorFill12x2000"},
                                     {"BM_ReservationAnswer5000", "BM_VectorFill5000"}});
}
