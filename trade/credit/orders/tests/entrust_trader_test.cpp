// The order form through the real trader and the loopback gateway's
// credit book: a STAR stock in a margin-buy panel form, its maximum and an
// order that joins today's orders.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include "testing/credit_book.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/message_tooltip.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

// Each test calls startTrader() first and creditLogin() after it, and asserts the session before
// it builds a form or a model, since the code under test sends its requests through that login.
class EntrustTrader : public credittest::CreditTraderFixture {
 protected:
  // Runs once, before the first test of the suite, so the module is set up by the time a form or a
  // model is built.
  static void SetUpTestSuite() { credit::setUpModule(); }
  QelmTrade::ILoginSession* creditLogin() {
    return logInAs(book);
  }
  // The login and the expected values use the same object, so a test can compare what the gateway
  // holds later with what the account started from.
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
  // The name arrives with the answer to the code. The checks after it read the same answer and
  // need no wait of their own.
  ASSERT_TRUE(waitUntil([&] { return ui.stockNameShowLbl->text() == "华兴源创"; }));
  EXPECT_EQ(ui.stockFlagLbl->text(), "[科]");
  EXPECT_FALSE(ui.secuidCombx->isHidden());
  ASSERT_EQ(ui.secuidCombx->count(), 2);
  EXPECT_EQ(ui.secuidCombx->itemText(0), "E018880001");
  EXPECT_EQ(ui.secuidCombx->itemText(1), "E018880002");
  EXPECT_EQ(ui.entrustTypeCombx->count(), 5) << "the STAR market's price types";
  // The smallest order is 200 shares and grows by single shares, so 201 is a valid quantity here
  // although it is no multiple of 100.
  EXPECT_EQ(form.minQty(), 200);
  EXPECT_EQ(form.qtyStep(), 1);
  // back() is the newest request, so it has to be read before the price is set below, which sends
  // another one.
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_EQ(sent.value("bsflag").toString(), "0B");

  // A price asks the maximum from the credit line.
  ui.entrustPriceDsbx->setValue(24.30);
  // The label can hold a text that is no number, and toLongLong() would turn that into 0, so the
  // wait is for digits before the value is compared.
  ASSERT_TRUE(waitUntil([&] { return CreditFunc::isPureDigit(ui.availableVolumeShowLbl->text()); }));
  EXPECT_GT(ui.availableVolumeShowLbl->text().toLongLong(), 0);
  EXPECT_EQ(gateway->requests().back().json.value("credittype").toString(), "1");
}

TEST_F(EntrustTrader, ACodeOfTwoMarketsAsksWhichAndUnknownCodesShowTheHint) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  CEntrustView form(trader(), R"({"custid":"120000888"})", 1, 0, false);
  orvex::testing::DialogResponder responder;
  int rows = 0;
  // Set before the code is entered, because the dialog opens while the answer is being handled.
  // The row count is taken inside the callback, while the dialog exists; rows stays 0 if no dialog
  // comes.
  responder.act([&](QDialog* dialog) {
    rows = dialog->findChild<QTableView*>()->model()->rowCount();
    entrusttest::chooseRow(dialog, 1);
  });
  form.form().stockCodeLedt->setText("000001");
  ASSERT_TRUE(waitUntil([&] { return form.form().stockNameShowLbl->text() == "平安银行"; }));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(form.getEntrustModel()->getSecuids(), QStringList{"0608880001"});

  form.form().stockCodeLedt->setText("999999");
  ASSERT_TRUE(waitUntil([&] { return !form.messageTip()->isHidden(); }));
  EXPECT_EQ(form.messageTip()->messageLabel()->text(), "证券代码不存在") << "the reason, without the gateway's code";
}

// The credit book checks each order: limits, unit and maximum, its text
// with the gateway's code; an accepted order joins today's orders.
TEST_F(EntrustTrader, TheBookChecksOrdersAndFilesTheAcceptedOne) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  trader()->GetConfig()->iWtsucceedConfirm = 0;
  CEntrustModel model(trader(), session, 0, 1, nullptr);
  model.setBatchEntrust();  // results as lines of the box, no dialog
  model.messageBox()->setProperty("answersItself", true);
  // Matches the four sendEntrustReq() calls below.
  model.setEntrustCnt(4);
  QList<int> codes;
  QObject::connect(&model, &CEntrustModel::entrustResult, [&](int code) { codes << code; });
  QSignalSpy updated(&model, &CEntrustModel::dataUpdated);
  model.sendQueryStockInfoReq("600000");
  ASSERT_TRUE(waitUntil([&] { return updated.count() == 1; }));
  const QMap<QString, QString> info = model.getStockInfo();
  // One tick of 0.01 over the upper limit: an up_price of 11.00 gives "11.01".
  const QString above = QString::number(info.value("up_price").toDouble() + 0.01, 'f', 2);
  const QString inside = info.value("last_price");
  // Each of the first three orders breaks one rule, so each text has one cause: the price is over
  // the limit, 150 is no multiple of 100, and 100000000 is a multiple but over the maximum. The
  // last one, 200 at the last price, keeps all three.
  model.sendEntrustReq(above, "100", "E018880001", "0B");
  model.sendEntrustReq(inside, "150", "E018880001", "0B");
  model.sendEntrustReq(inside, "100000000", "E018880001", "0B");
  model.sendEntrustReq(inside, "200", "E018880001", "0B");
  ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
  const QString lines = model.messageBox()->form().textBrowser->toPlainText();
  EXPECT_TRUE(lines.contains("委托价格超出涨跌停范围")) << qPrintable(lines);
  EXPECT_FALSE(lines.contains("[-2510")) << "the gateway's codes go";
  EXPECT_TRUE(lines.contains("委托数量不是交易单位的整数倍"));
  EXPECT_TRUE(lines.contains("委托数量超过最大可委托数量"));
  EXPECT_EQ(codes.count(0), 1) << "only the last one is accepted";
  const QJsonObject order = gateway->requests().back().json;
  EXPECT_EQ(order.value("funcid").toString(), "420411");
  EXPECT_EQ(order.value("market").toString(), "1");
  EXPECT_EQ(order.value("credittype").toString(), "1");
  // The book lists it among today's orders.
  const QJsonArray today = gateway->account().data().credit.todayOrders;
  // Exactly one more than at login: the three refused orders leave no entry.
  ASSERT_EQ(today.size(), book.todayOrders.size() + 1);
  EXPECT_EQ(today.last().toObject().value("stkcode").toString(), "600000");
  EXPECT_EQ(today.last().toObject().value("orderqty").toString(), "200");
  model.messageBox()->hide();
}

// An ordinary sell of a financed security repays its own debt ("2") or,
// with proceeds above it, all financing debt ("3"); other sells say "0".
TEST_F(EntrustTrader, OrderTypesOfOrdinarySells) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  CEntrustModel ordinary(trader(), session, 1, 0, nullptr);
  CEntrustModel margin(trader(), session, 1, 1, nullptr);
  // At 10.25, 100 shares bring 1,025 and 5,000 bring 51,250, so the book's debt in 600000 has to
  // lie between these amounts for "2" and "3" to come out.
  struct Case {
    CEntrustModel* model;
    const char *code, *qty, *expected;
  } const cases[] = {{&ordinary, "600000", "100", "2"},
                     {&ordinary, "600000", "5000", "3"},
                     {&ordinary, "688001", "200", "0"},
                     {&margin, "600000", "100", "0"}};
  for (const Case& c : cases) {
    c.model->sendQueryOrderType("E018880001", c.code, "0S", "10.25", c.qty);
    // "-1" means that no type is known yet. The ordinary model is asked three times, so this wait
    // depends on each query putting "-1" back; otherwise the second case would read the "2" of the
    // first.
    ASSERT_TRUE(waitUntil([&] { return c.model->getOrderType() != "-1"; })) << c.code;
    EXPECT_EQ(c.model->getOrderType(), c.expected) << c.code << " " << c.qty;
  }
}

}  // namespace
