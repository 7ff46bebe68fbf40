// Every list page through the real trader and the loopback gateway's credit
// book, as `make run` shows them: each column that shows an answer field
// has a value in every row, so what a user reads there comes from the
// book, never from a field the loopback left out.
#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <memory>

#include "testing/credit_book.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/orders/entrust_today_model.h"
#include "trade/credit/queries/history_query_models.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/credit/queries/query_backed_securities_model.h"
#include "trade/credit/queries/query_contract_models.h"
#include "trade/credit/queries/query_delievery_model.h"
#include "trade/credit/queries/query_margin_trading_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/queries/query_short_selling_model.h"
#include "trade/credit/queries/query_to_date_credit_model.h"
#include "trade/credit/queries/query_underlying_security_model.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/orders/trade_today_model.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;
using Trade = QelmTrade::ITrade;
using Session = QelmTrade::ILoginSession;

// One page's model and how it asks; the answer fields the book may leave
// empty in a row, each with its reason.
struct Page {
  const char* title;
  std::function<std::unique_ptr<CommonTradeModel>(Trade*, Session*)> make;
  std::function<void(CommonTradeModel*)> ask;
  QStringList mayBeEmpty;
};

template <class Model>
std::function<std::unique_ptr<CommonTradeModel>(Trade*, Session*)> made() {
  return [](Trade* t, Session* s) { return std::make_unique<Model>(t, s, nullptr); };
}

// The date-range pages over the book's three months.
std::function<void(CommonTradeModel*)> overTheBook(const CreditBook& book) {
  const QString from = book.tradingDate.addMonths(-3).toString("yyyyMMdd");
  const QString to = book.tradingDate.toString("yyyyMMdd");
  return [from, to](CommonTradeModel* m) {
    auto* dated = static_cast<CommonDateQueryModel*>(m);
    dated->setQueryDate(from, to);
    dated->checkAndRequest(QString());
  };
}

template <class Model>
std::function<void(CommonTradeModel*)> calling(void (Model::*send)()) {
  return [send](CommonTradeModel* m) { (static_cast<Model*>(m)->*send)(); };
}

template <class Model>
std::function<void(CommonTradeModel*)> calling(void (Model::*send)(QString)) {
  return [send](CommonTradeModel* m) { (static_cast<Model*>(m)->*send)(QString()); };
}

std::vector<Page> pages(const CreditBook& book) {
  return {
      {"历史委托", made<CHistoryEntrustModel>(), overTheBook(book), {}},
      {"历史成交", made<CHistoryTradeModel>(), overTheBook(book), {}},
      {"对账单", made<CQueryAccountStatmentModel>(), overTheBook(book), {}},
      {"交割单", made<CQueryDelieveryModel>(), overTheBook(book), {}},
      {"展期申请结果", made<CQueryExtendResultModel>(), overTheBook(book),
       // Only a refused application has a reason; an approved one needs no remark.
       {"cfmans", "chkremark"}},
      {"预约申请查询", made<CQueryPreCreditModel>(), overTheBook(book),
       // Only a withdrawn application has its date, only a decided one a remark.
       {"kx_cancelDate", "kx_chkRemark"}},
      {"预约结果查询", made<CQueryReserveResultModel>(), overTheBook(book),
       // A reservation still open has not been returned yet.
       {"backdate"}},
      {"预约展期申请查询", made<CQueryReserveExtendResultModel>(), overTheBook(book),
       // Undecided applications: neither remark nor processing date yet.
       {"checkremark", "dealdate"}},
      {"当日委托",
       [](Trade* t, Session* s) { return std::make_unique<CEntrustTodayModel>(t, s, false, false, nullptr); },
       calling(&CEntrustTodayModel::sendQueryEntrustTodayReq),
       // 交易摘要 names only the kind of a repayment by sale; the digest of
       // any other order stands in front of its side in 买卖.
       {"creditdigestid"}},
      {"当日成交", [](Trade* t, Session* s) { return std::make_unique<CTradeTodayModel>(t, s, nullptr, false); },
       calling(&CTradeTodayModel::sendQueryTradeReq),
       // The book keeps one fill of a trade type outside "0" and "1" for the
       // converter's sake, which names none.
       {"matchtype"}},
      {"资金股份", [](Trade* t, Session* s) { return std::make_unique<CQueryAssetStockModel>(t, s, true, nullptr); },
       calling(&CQueryAssetStockModel::sendQueryStockReq), {}},
      {"合约查询", made<CQueryContractModel>(), calling(&CQueryContractModel::sendRequest), {}},
      {"当日资金明细", made<CQueryCapitalDetailModel>(), calling(&CQueryCapitalDetailModel::sendRequest), {}},
      {"当日负债明细", made<CQueryDebtDetailModel>(), calling(&CQueryDebtDetailModel::sendRequest), {}},
      {"到期合约", made<CQueryToDateCreditModel>(), calling(&CQueryToDateCreditModel::sendRequest), {}},
      {"标的证券", made<CQueryUnderlyingSecurityModel>(),
       calling(&CQueryUnderlyingSecurityModel::sendQueryUnderlyingSecurityReq), {}},
      {"担保证券", made<CQueryBackedSecutitiesModel>(),
       calling(&CQueryBackedSecutitiesModel::sendQueryBackedSecuritiesReq), {}},
      {"融资合约",
       [](Trade* t, Session* s) { return std::make_unique<CQueryMarginTradingModel>(t, s, nullptr, false); },
       calling(&CQueryMarginTradingModel::sendQueryMarginTradingReq), {}},
      {"融券合约",
       [](Trade* t, Session* s) { return std::make_unique<CQueryShortSellingModel>(t, s, nullptr, false); },
       calling(&CQueryShortSellingModel::sendQueryShortSellingReq), {}},
  };
}

class LoopbackColumns : public credittest::CreditTraderFixture {
 protected:
  // The reservation service (kind 4) on T2-RTS, as shipped.
  LoopbackColumns() { units = "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,KRVOJZJY,UC-RTS,HY-RTS,T2-RTS\n[RUZUR]\nLine.0=L1\n"; }
  void SetUp() override {
    startTrader();
    session = logInAs(book);
    ASSERT_TRUE(session);
    // The sign-on's record of the credit account, which the service asks for.
    QelmTrade::UserInfo* info = session->GetUserInfo();
    info->client_id = book.clientCode.toStdString();
    info->credit_fundid_full = book.fullFundid.toStdString();
    info->user_code = "U7001";
  }
  const CreditBook book = CreditBook::standard();
  Session* session = nullptr;
};

TEST_F(LoopbackColumns, EveryAnswerColumnOfEveryListPageHasAValue) {
  // No page may stop on a dialog: one that comes fails and is closed.
  orvex::testing::DialogResponder responder;
  for (const Page& page : pages(book)) {
    SCOPED_TRACE(page.title);
    std::unique_ptr<CommonTradeModel> model = page.make(trader(), session);
    ComDataModel* grid = model->getGridModel();
    ASSERT_TRUE(grid);
    page.ask(model.get());
    // Done once rows came and no answer is awaited (a paged model that may
    // ask for more says 2, one that asks again goes back to 1 at once).
    ASSERT_TRUE(waitUntil([&] { return grid->rowCount() > 0 && model->getQueryStatus() != 1; }))
        << page.title << ": no rows within 15 s";
    const QStringList fields = model->getAllServerColumns();
    int checked = 0;
    for (int c = 0; c < fields.size() && c < grid->columnCount(); ++c) {
      const QString& field = fields.at(c);
      if (field.isEmpty() || field == QLatin1String(CreditGlobal::RTSKeyField::DONOTEXISTED) ||
          page.mayBeEmpty.contains(field))
        continue;
      ++checked;
      int empty = 0;
      for (int r = 0; r < grid->rowCount(); ++r) empty += grid->getData(r, c).trimmed().isEmpty() ? 1 : 0;
      EXPECT_EQ(empty, 0) << page.title << ": \"" << qPrintable(field) << "\" (column "
                          << qPrintable(model->getColumnNameByIndex(c)) << ") empty in " << empty << " of "
                          << grid->rowCount() << " rows";
    }
    EXPECT_GT(checked, 0) << page.title;
  }
}

}  // namespace
