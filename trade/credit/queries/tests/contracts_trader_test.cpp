// The contract pages through the real trader and the loopback gateway's
// credit book: the margin contracts with the book's repaid one and the
// repeated order number, paging on "poststr" with a small page, the
// extension of two ticked rows, a refused application, and the expiring
// contracts.
#include <QPushButton>
#include <QScrollBar>

#include "testing/credit_book.h"
#include "testing/credit_contract_answers.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/query_margin_trading_view.h"
#include "trade/credit/queries/query_short_selling_view.h"
#include "trade/credit/queries/query_to_date_credit_view.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

// Each test starts the trader, logs in and hands the returned customer id to its view. An empty id
// means the login failed, so the tests assert on it before they build anything from it.
class ContractsTrader : public credittest::CreditTraderFixture {
 protected:
  // The demo customer's credit login; its session is filed under its id.
  QString creditLogin() {
    QelmTrade::ILoginSession* session = logInAs(book);
    if (!session) return QString();
    return QString::fromStdString(session->GetUserInfo()->custid);
  }
  static QString params(const QString& custid) { return QStringLiteral(R"({"custid":"%1"})").arg(custid); }
  const CreditBook book = CreditBook::standard();
};

TEST_F(ContractsTrader, TheBooksContractsListAndTwoTickedRowsApplyForExtension) {
  startTrader();
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  CQueryMarginTradingView margin(trader(), params(custid), nullptr, true);
  margin.RefreshFormInfo();
  ComDataModel* grid = margin.model()->getGridModel();
  const QJsonArray rows = orvex::testing::marginContractRows(book);
  // The answer arrives asynchronously, so the grid is compared only once the status reads 2.
  ASSERT_TRUE(waitUntil([&] { return margin.model()->getQueryStatus() == 2; }));
  ASSERT_EQ(grid->rowCount(), rows.size());
  EXPECT_EQ(grid->getData(0, 6), rows.at(0).toObject().value("stkname").toString()) << "UTF-8 from GBK";
  // The book lists four margin contracts. The model holds a shared order number once, so four rows
  // give three numbers.
  EXPECT_EQ(margin.model()->getAllSNO().size(), 3) << "one order number twice";
  // back() is the contract query itself, because nothing else has been sent since. Read it before
  // the clicks below add extension requests.
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("funcid").toString(), "420921");
  EXPECT_EQ(sent.value("custid").toString(), book.custid);
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_EQ(sent.value("qryflag").toString(), "1");
  EXPECT_EQ(sent.value("count").toString(), "200");

  margin.onCellCliecked(grid->index(0, 0));
  margin.onCellCliecked(grid->index(1, 0));
  orvex::testing::DialogResponder responder;
  // Set before the click, so that it is in place when the box opens. The action does nothing on
  // purpose: the text is read from the open box, and the test closes it itself.
  responder.act([](QDialog*) {});  // the result box stays open
  margin.extendButton()->click();
  CTradeMessageBox* box = margin.model()->resultBox();
  // The box gains a line for each application answered, so two ticked rows make the count 2.
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == 2; }));
  EXPECT_EQ(received("420434"), 2);
  // Collected in the order the gateway received them, so the comparison also proves that the rows
  // are applied for from top to bottom.
  QStringList snos;
  for (const auto& r : gateway->requests())
    if (r.json.value("funcid").toString() == "420434") snos << r.json.value("sno").toString();
  EXPECT_EQ(snos, (QStringList{rows.at(0).toObject().value("sno").toString(),
                               rows.at(1).toObject().value("sno").toString()}));
  const QString text = contracttest::boxText(box);
  // The last digit of the gateway's number is left open, so the test doesn't depend on which
  // numbers are handed out. The anchors rule out a third line.
  EXPECT_TRUE(QRegularExpression("^第1笔：展期成功,序号为5200\\d\n第2笔：展期成功,序号为5200\\d$").match(text).hasMatch())
      << qPrintable(text);
  box->OnclickedCloseBtn();

  // The gateway refuses: the line says so, with its text and code.
  orvex::testing::ContractKnobs refusing;
  refusing.extendError = QStringLiteral("展期申请已受理过");
  orvex::testing::setContractKnobs(gateway->account(), refusing);
  responder.act([](QDialog*) {});
  // The rows aren't clicked again. Two lines in the box therefore also show that the ticks outlive
  // the first round.
  margin.extendButton()->click();
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == 2; }));
  EXPECT_EQ(contracttest::boxText(box).toStdString(),
            "第1笔：展期失败：展期申请已受理过（错误代码：-150）\n第2笔：展期失败：展期申请已受理过（错误代码：-150）");
  box->OnclickedCloseBtn();
}

TEST_F(ContractsTrader, SmallPagesFollowThePositionStringAndDebtOnlySkipsTheRepaid) {
  startTrader();
  orvex::testing::ContractKnobs small;
  // One contract per page makes the four contracts take four requests. The knob has to be set
  // before the first query goes out.
  small.pageSize = 1;
  orvex::testing::setContractKnobs(gateway->account(), small);
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  CQueryMarginTradingView margin(trader(), params(custid), nullptr, false);
  margin.enableShowDebtOnly();
  margin.RefreshFormInfo();
  CContractListModel* model = margin.model();
  const QJsonArray rows = orvex::testing::marginContractRows(book);
  // Scrolling to the bottom asks for the next page, so it must wait for the current one. A status
  // of 2 could still belong to the page before, which is why the request count is checked with it.
  // After the last page there is no scroll, as it would ask for a fifth.
  for (int page = 1; page <= rows.size(); ++page) {
    ASSERT_TRUE(waitUntil([&] { return received("420921") == page && model->getQueryStatus() == 2; }));
    if (page < rows.size()) margin.tableScrollChanged(margin.getTableView()->verticalScrollBar()->maximum());
  }
  QStringList posts;
  for (const auto& r : gateway->requests())
    if (r.json.value("funcid").toString() == "420921") posts << r.json.value("poststr").toString();
  // A request carries the position string of the last row received, shown or not. If the skipped
  // third row didn't count, "RZ0003" would never be sent and the fourth contract would stay out of
  // reach.
  EXPECT_EQ(posts, (QStringList{"", "RZ0001", "RZ0002", "RZ0003"})) << "the repaid third row advances too";
  // Four contracts received, less the repaid one.
  EXPECT_EQ(model->getGridModel()->rowCount(), 3);
  EXPECT_FALSE(model->getAllSNO().join(",").contains("100031")) << "the repaid contract";

  CQueryShortSellingView lending(trader(), params(custid), nullptr, true);
  lending.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return lending.model()->getQueryStatus() == 2; }));
  EXPECT_EQ(lending.model()->getGridModel()->rowCount(), 1);
  EXPECT_EQ(lending.model()->getGridModel()->getData(0, 4), "沪A");
}

TEST_F(ContractsTrader, TheExpiringContractsAreListed) {
  startTrader();
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  CQueryToDateCreditView page(trader(), params(custid));
  page.RefreshFormInfo();
  const QJsonArray rows = orvex::testing::expiringContractRows(book);
  // With an empty book the loop below would compare nothing and still pass.
  ASSERT_GE(rows.size(), 2);
  ASSERT_TRUE(waitUntil([&] { return page.model()->getQueryStatus() == 2; }));
  ComDataModel* grid = page.model()->getGridModel();
  ASSERT_EQ(grid->rowCount(), rows.size());
  // Compared row by row, so the order of the gateway's answer has to survive as well as its
  // contents.
  for (int r = 0; r < rows.size(); ++r) EXPECT_EQ(grid->getData(r, 1), rows.at(r).toObject().value("sno").toString());
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("funcid").toString(), "420433");
  // The page sets no "custid"; the session adds its own identity.
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  // toString() gives "" for an absent key too, so this accepts the field empty or left out.
  EXPECT_EQ(sent.value("creditdirect").toString(), "");
  EXPECT_EQ(sent.value("begindate").toString(), "0");
}

}  // namespace
