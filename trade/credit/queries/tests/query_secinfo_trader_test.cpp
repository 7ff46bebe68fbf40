// The securities, guarantee and contract pages through the real trader and
// the loopback gateway's credit book: every list as the book holds it,
// the collateral in pages of 2500 on request, the detail walks on their own.
#include <gtest/gtest.h>

#include <QPushButton>

#include "testing/credit_book.h"
#include "testing/credit_secinfo_answers.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/queries/query_backed_securities_model.h"
#include "trade/credit/queries/query_contract_models.h"
#include "trade/credit/queries/query_contract_view.h"
#include "trade/credit/queries/query_margin_view.h"
#include "trade/credit/queries/query_underlying_security_view.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/queries/tests/secinfo_fixture.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/module/mem_cache.h"
#include "trade/session/trader_cache.h"

#include <QTableWidget>

namespace {

using orvex::testing::CreditBook;
using orvex::testing::CreditSecInfo;
using orvex::testing::waitUntil;
using secinfotest::column;
using secinfotest::counted;
using secinfotest::resultText;

class SecInfoTrader : public credittest::CreditTraderFixture {
 protected:
  SecInfoTrader() { zocomm::setTraderCache(CMemCache::GetInstance()); }
  ~SecInfoTrader() override { zocomm::setTraderCache(nullptr); }
  void SetUp() override {
    startTrader();
    session = logInAs(book);
    ASSERT_TRUE(session);
  }
  QString params() const { return QStringLiteral("{\"custid\":\"%1\"}").arg(book.custid); }
  bool shows(CCreditCaption* caption, int rows) {
    return waitUntil([&] { return resultText(caption) == counted(rows); });
  }
  const CreditBook book = CreditBook::standard();
  QelmTrade::ILoginSession* session = nullptr;
};

TEST_F(SecInfoTrader, CollateralComesInPagesOfTwoThousandFiveHundredOnRequest) {
  CQueryUnderlyingSecurityView view(trader(), params(), true);
  ASSERT_TRUE(view.model());
  view.RefreshFormInfo();
  ASSERT_TRUE(shows(view.caption(), 2500)) << qPrintable(resultText(view.caption()));
  EXPECT_TRUE(view.moreButton()->isEnabled());
  EXPECT_EQ(received("420902"), 1);
  view.moreButton()->click();
  ASSERT_TRUE(shows(view.caption(), CreditSecInfo::kCollateralRows));
  EXPECT_FALSE(view.moreButton()->isEnabled());
  EXPECT_EQ(view.moreButton()->text(), "没有更多了");
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("custid").toString(), book.custid);
  EXPECT_EQ(sent.value("count").toString(), "2500");
  EXPECT_EQ(sent.value("poststr").toString(), "002500");

  const QJsonArray all = CreditSecInfo::collateral(book);
  const ComDataModel* grid = view.model()->getGridModel();
  for (int r : {0, 21, 2500, CreditSecInfo::kCollateralRows - 1}) {
    const QJsonObject row = all.at(r).toObject();
    EXPECT_EQ(grid->getData(r, 1), row.value("stkcode").toString()) << r;
    EXPECT_EQ(grid->getData(r, 2), row.value("stkname").toString()) << r;
    EXPECT_EQ(grid->getData(r, 3), CommonTradeModel::parseDecimal(row.value("pledgerate").toString())) << r;
  }
  EXPECT_EQ(grid->getData(0, 0), "沪A");
  EXPECT_EQ(grid->getData(21, 2), "22国债01");
  EXPECT_EQ(grid->getData(1, 3), "0.65") << "\".65\" from the gateway";

  // A filtered query starts again from the top.
  view.codeEdit()->setText("300750");
  view.queryButton()->click();
  ASSERT_TRUE(shows(view.caption(), 1));
  EXPECT_EQ(column(grid, 2), QStringList{"宁德时代"});
  EXPECT_FALSE(view.moreButton()->isEnabled());
}

TEST_F(SecInfoTrader, UnderlyingSecuritiesAreOneListNarrowedByCode) {
  CQueryUnderlyingSecurityView view(trader(), params(), false);
  view.RefreshFormInfo();
  const QJsonArray all = CreditSecInfo::underlying(book);
  ASSERT_TRUE(shows(view.caption(), all.size()));
  const ComDataModel* grid = view.model()->getGridModel();
  const int etf = 10;  // 510050
  EXPECT_EQ(grid->getData(etf, 1), "510050");
  EXPECT_EQ(grid->getData(etf, 5), "0.80");
  EXPECT_EQ(grid->getData(9, 3), "不允许") << "688001 takes no financing";
  view.codeEdit()->setText("600000");
  view.queryButton()->click();
  ASSERT_TRUE(shows(view.caption(), 1));
  EXPECT_EQ(secinfotest::rowOf(grid, 0), (QStringList{"沪A", "600000", "浦发银行", "允许", "允许", "1.00", "1.00"}));
  EXPECT_EQ(gateway->requests().back().json.value("stkcode").toString(), "600000");
}

TEST_F(SecInfoTrader, TheGuaranteeBalanceIsTheBooks) {
  CQueryMarginView view(trader(), params(), false);
  view.RefreshFormInfo();
  ASSERT_TRUE(shows(view.caption(), 1)) << qPrintable(resultText(view.caption()));
  const QTableWidgetItem* value = view.form().marginTable->item(0, 1);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->text(), CreditSecInfo::marginAvailable(book));
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_EQ(sent.value("stkcode").toString(), "600000");
}

TEST_F(SecInfoTrader, ContractAndDetailListsWalkTheBook) {
  struct Kind {
    int kind;
    const char* funcid;
    int rows;
    int requests;
  } const kinds[] = {{0, "420928", 2, 1},
                     {1, "410523", CreditSecInfo::kCapitalRows, 2},
                     {2, "420924", CreditSecInfo::kDebtRows, 2}};
  for (const Kind& k : kinds) {
    CQueryContractView view(trader(), params(), k.kind);
    view.RefreshFormInfo();
    ASSERT_TRUE(shows(view.caption(), k.rows)) << k.kind << qPrintable(resultText(view.caption()));
    EXPECT_EQ(received(k.funcid), k.requests) << k.kind;
    EXPECT_EQ(view.model()->getQueryStatus(), 0);
    EXPECT_EQ(gateway->requests().back().json.value("fundid").toString(), book.fundid);
    const ComDataModel* grid = view.model()->getGridModel();
    if (k.kind == 2) {
      // Every debt type and pay kind of the book has its text.
      for (int r = 0; r < grid->rowCount(); ++r) {
        ASSERT_FALSE(grid->getData(r, 1).isEmpty()) << r;
        ASSERT_FALSE(grid->getData(r, 3).isEmpty()) << r;
      }
      EXPECT_EQ(grid->getData(0, 5), "招商银行");
      EXPECT_EQ(grid->getData(0, 6), "0.05") << "\".05\" from the gateway";
    } else if (k.kind == 1) {
      const QJsonArray moves = CreditSecInfo::capitalMoves(book);
      EXPECT_EQ(grid->getData(229, 0), moves.at(229).toObject().value("sno").toString());
    } else {
      EXPECT_EQ(grid->getData(0, 5), "正常");
      EXPECT_EQ(grid->getData(0, 8), "0.0835");
    }
  }
}

}  // namespace
