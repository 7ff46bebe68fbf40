// The order form through the real trader and the loopback gateway's
// credit book: a STAR stock in a margin-buy panel form, its maximum and an
// order that joins today's orders.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include "testing/credit_book.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/credit_func.h"
#include "trade/credit/credit_module.h"
#include "trade/credit/credit_tooltip.h"
#include "trade/credit/entrust_model.h"
#include "trade/credit/entrust_view.h"
#include "trade/credit/message_tooltip.h"
#include "trade/credit/tests/entrust_fixture.h"
#include "trade/credit/x_line_edit.h"
#include "trade/module/mem_cache.h"
#include "trade/session/trader_cache.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

// Types stock codes into an order form and follows the answers through to its labels, account list
// and quantity limits. The module is set up once for the suite, while the trader cache is
// installed for each test and taken out again afterwards. A test starts the trader, logs in with
// the book's account and only then builds its form on that trader. Answers come asynchronously, so
// a wait on something visible precedes the checks that depend on it.
class EntrustTrader : public tradertest::TraderFixture {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  EntrustTrader() { zocomm::setTraderCache(CMemCache::GetInstance()); }
  // Clears the pointer so that the cache set for one test does not carry over into the next.
  ~EntrustTrader() override { zocomm::setTraderCache(nullptr); }
  QelmTrade::ILoginSession* creditLogin() {
    QelmTrade::IRequest* request = loginRequest();
    request->SetParam("inputid", book.fundid.toUtf8().constData(), false);
    request->SetParam("orgid", book.orgid.toUtf8().constData(), false);
    return trader()->Login(request).second;
  }
  const CreditBook book = CreditBook::standard();
};

TEST_F(EntrustTrader, AStarStockInAMarginBuyPanelForm) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  CEntrustView form(trader(), R"({"custid":"120000888"})", 0, 1, false);
  form.setTitle("融资买入");
  form.setViewType(1);
  const Ui_CEntrustView& ui = form.form();
  ui.stockCodeLedt->setText("688001");
  ASSERT_TRUE(waitUntil([&] { return ui.stockNameShowLbl->text() == "华兴源创"; }, 10000));
  EXPECT_EQ(ui.stockFlagLbl->text(), "[科]");
  EXPECT_FALSE(ui.secuidCombx->isHidden());
  ASSERT_EQ(ui.secuidCombx->count(), 2);
  EXPECT_EQ(ui.secuidCombx->itemText(0), "E018880001");
  EXPECT_EQ(ui.secuidCombx->itemText(1), "E018880002");
  EXPECT_EQ(ui.entrustTypeCombx->count(), 5) << "the STAR market's price types";
  // With the step of 1 below, quantities run from 200 upwards in single shares: 201 would fit, 150
  // would not.
  EXPECT_EQ(form.minQty(), 200);
  EXPECT_EQ(form.qtyStep(), 1);
  // Copied now because the price set below sends another request, after which back() would no
  // longer be the stock query.
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_EQ(sent.value("bsflag").toString(), "0B");

  // A price asks the maximum from the credit line.
  ui.entrustPriceDsbx->setValue(24.30);
  // Waiting for pure digits ensures the label holds a number before toLongLong reads it.
  ASSERT_TRUE(waitUntil([&] { return CreditFunc::isPureDigit(ui.availableVolumeShowLbl->text()); }, 10000));
  EXPECT_GT(ui.availableVolumeShowLbl->text().toLongLong(), 0);
  EXPECT_EQ(gateway->requests().back().json.value("credittype").toString(), "1");
}

TEST_F(EntrustTrader, ACodeOfTwoMarketsAsksWhichAndUnknownCodesShowTheHint) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  CEntrustView form(trader(), R"({"custid":"120000888"})", 1, 0, false);
  orvex::testing::DialogResponder responder;
  int rows = 0;
  // Registered before the code is typed, so that the market choice can be answered while the
  // lookup is under way. The row count is kept in rows because it is checked after the dialog has
  // been answered.
  responder.act([&](QDialog* dialog) {
    rows = dialog->findChild<QTableView*>()->model()->rowCount();
    entrusttest::chooseRow(dialog, 1);
  });
  form.form().stockCodeLedt->setText("000001");
  ASSERT_TRUE(waitUntil([&] { return form.form().stockNameShowLbl->text() == "平安银行"; }, 10000));
  EXPECT_EQ(rows, 2);
  // One of two rows was chosen, so only the account for that market is left.
  EXPECT_EQ(form.getEntrustModel()->getSecuids(), QStringList{"0608880001"});

  form.form().stockCodeLedt->setText("999999");
  ASSERT_TRUE(waitUntil([&] { return !form.messageTip()->isHidden(); }, 10000));
  EXPECT_EQ(form.messageTip()->messageLabel()->text(), "[-150]证券代码不存在") << "the gateway's text as it came";
}

}  // namespace
