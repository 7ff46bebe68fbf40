// The expiring contracts page through the scripted trader: the query's
// fields, the columns, select all, and the extension batch shown together
// once every sent application is answered.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/queries/query_to_date_credit_view.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace {

using contracttest::ContractTest;
using contracttest::expiringRow;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

using Pairs = QList<QPair<QString, QString>>;

// The result line of an application that was accepted; %1 takes the logsno of its answer, 70001 or
// 70002 below.
const char kSuccess[] = "展期请求发送成功,申请流水号为：%1 具体是否展期成功，请您随后查阅展期申请结果查询记录。";

// The trader and the page parameters come from the base, so they exist before the page is built
// and outlive it. Each test gets a new page and new request counts.
class ToDateTest : public ContractTest {
 protected:
  ToDateTest() : page(&trade, params) {}
  ~ToDateTest() override {
    // The batch boxes have no owner here.
    qDeleteAll(boxes());
  }
  // Loads `rows` through a refresh.
  void load(const QList<QJsonObject>& rows) {
    // The answer is scripted first, since the refresh may consume it at once. The count is read
    // before the refresh too, so the wait is for this load's own answer and not an earlier one. A
    // failed ASSERT here leaves only load, and the test body carries on.
    trade.answer("420433", ScriptedTrade::rows(rows));
    const int before = trade.answered();
    page.RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
  }
  // Column 0 holds the tick as text: "1" ticked, "0" not, and "-1" for a row that select all
  // leaves alone.
  QStringList ticks() const {
    QStringList cells;
    for (int r = 0; r < grid()->rowCount(); ++r) cells << grid()->getData(r, 0);
    return cells;
  }
  ComDataModel* grid() const { return page.model()->getGridModel(); }
  // The result boxes shown so far.
  static QList<CTradeMessageBox*> boxes() {
    // A box is known by its class and its title label, because the page hands out no pointer to
    // it. Other message boxes that happen to be open are left out.
    QList<CTradeMessageBox*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<CTradeMessageBox*>(w); box && box->form().label->text() == "展期结果") found << box;
    return found;
  }

  CQueryToDateCreditView page;
};

TEST_F(ToDateTest, TheQueryAndTheColumns) {
  // Row 0 keeps the defaults, row 1 has known status codes, and row 2 has codes without a text of
  // their own.
  load({expiringRow(0), expiringRow(1, {{"lifestatus", "2"}, {"applystatus", "1"}}),
        expiringRow(2, {{"lifestatus", "7"}, {"applystatus", "9"}, {"creditdirect", "x"}})});
  const ScriptedTrade::Sent sent = trade.sent().last();
  // The whole list is compared, so an extra field or another order fails as well.
  EXPECT_EQ(sent.funcid, "420433");
  EXPECT_EQ(sent.kind, 2);
  EXPECT_EQ(sent.params, (Pairs{{"fundid", "120000889"}, {"market", ""}, {"stkcode", ""}, {"creditdirect", ""},
                                {"begindate", "0"}, {"enddate", "0"}}))
      << "no custid";
  ASSERT_EQ(grid()->columnCount(), 10);
  EXPECT_EQ(page.model()->getAllServerColumns().at(7), "Allfee");
  const QStringList first{"0", "T0000000", "融资合约", "600000", "浦发银行", "20261101", "20261210", "18.5", "未偿还", "未申请"};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(grid()->getData(0, c), first.at(c)) << c;
  EXPECT_EQ(grid()->getData(1, 2), "融券合约");
  EXPECT_EQ(grid()->getData(1, 8), "到期未平仓");
  EXPECT_EQ(grid()->getData(1, 9), "通过");
  EXPECT_EQ(grid()->getData(2, 2), "融券合约") << "any other code";
  // A status code without a text is shown as it came, unlike the direction in column 2, where "x"
  // falls back to 融券合约.
  EXPECT_EQ(grid()->getData(2, 8), "7");
  EXPECT_EQ(grid()->getData(2, 9), "9");
  EXPECT_EQ(page.caption()->form().queryResult->text(), "查询结果：共「3」条记录");
  // An empty answer empties the list.
  load({});
  EXPECT_EQ(grid()->rowCount(), 0);
  EXPECT_EQ(page.caption()->form().queryResult->text(), "查询结果：共「0」条记录");
}

TEST_F(ToDateTest, SelectAllTogglesAndEveryRefreshResetsIt) {
  load({expiringRow(0), expiringRow(1), expiringRow(2)});
  // Marks row 1 as one that cannot be ticked; both directions of select all must leave its "-1" in
  // place.
  grid()->setData(1, 0, "-1");
  QPushButton* all = page.selectAllButton();
  EXPECT_EQ(all->text(), "全选");
  all->click();
  EXPECT_EQ(ticks(), (QStringList{"1", "-1", "1"}));
  EXPECT_EQ(all->text(), "全不选");
  page.onCellCliecked(grid()->index(0, 0));
  EXPECT_EQ(ticks(), (QStringList{"0", "-1", "1"}));
  EXPECT_EQ(all->text(), "全不选") << "a single tick leaves the button";
  page.onCellCliecked(grid()->index(2, 4));
  EXPECT_EQ(ticks(), (QStringList{"0", "-1", "1"})) << "other columns do nothing";
  // The button acts by its own caption and not by the ticks: with row 0 already cleared it still
  // unticks, so 0,-1,1 becomes 0,-1,0.
  all->click();
  EXPECT_EQ(ticks(), (QStringList{"0", "-1", "0"}));
  EXPECT_EQ(all->text(), "全选");
  // Leaves the button on 全不选, so that the following load has something to reset.
  all->click();
  EXPECT_EQ(all->text(), "全不选");
  load({expiringRow(0)});
  EXPECT_EQ(all->text(), "全选");
  EXPECT_EQ(ticks(), QStringList{"0"});
  all->click();
  EXPECT_EQ(ticks(), QStringList{"1"}) << "the first press after a refresh ticks";
}

TEST_F(ToDateTest, TheBatchShowsOnceEveryAnswerIsIn) {
  load({expiringRow(0), expiringRow(1), expiringRow(2)});
  page.onCellCliecked(grid()->index(0, 0));
  page.onCellCliecked(grid()->index(2, 0));
  // The applications' answers are held back, so both requests are out before either is answered.
  // The two scripted answers are used in order: the first ticked contract succeeds, the second
  // times out.
  trade.setDelivery("420434", ScriptedTrade::Delivery::Held);
  trade.answer("420434", ScriptedTrade::rows({{{"logsno", "70001"}}}));
  trade.answer("420434", ScriptedTrade::timeout());
  page.extendButton()->click();
  ASSERT_EQ(trade.sentCount("420434"), 2);
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  // Request 0 is the list, so the applications are 1 and 2. Row 1 is unticked and sends nothing;
  // sysdate carries the row's date from column 6, 20261210 for row 0.
  EXPECT_EQ(sent.at(1).params, (Pairs{{"custid", "120000888"}, {"fundid", "120000889"}, {"sno", "T0000000"},
                                      {"speckinds", ""}, {"sysdate", "20261210"}}));
  EXPECT_EQ(sent.at(2).param("sno"), "T0000002");
  EXPECT_EQ(sent.at(2).param("sysdate"), "20261212");
  EXPECT_EQ(page.model()->expectedAnswers(), 2);
  // One answer: nothing shown yet.
  trade.releaseHeld();
  // Answers are counted over the whole test: the list was the first, the two applications are the
  // second and third.
  ASSERT_TRUE(trade.waitForAnswers(2));
  ASSERT_TRUE(trade.waitForAnswers(3));
  ASSERT_EQ(boxes().size(), 1);
  CTradeMessageBox* box = boxes().first();
  EXPECT_TRUE(box->isVisible());
  // Both results share one box, numbered in the order sent, and the time-out takes a line like any
  // other result.
  EXPECT_EQ(contracttest::boxText(box),
            QString("第1笔：") + QString(kSuccess).arg("70001") + "\n第2笔：展期请求超时，结果未知，请刷新后确认");
  EXPECT_EQ(box->form().label_progress->text(), "2/2笔");
  // The timed-out one may have been filed: the list is asked again, from
  // the top (each contract once), and no application goes, whatever the
  // ticks, until a refresh has answered.
  EXPECT_EQ(trade.sentCount("420433"), 2) << "the list again";
  // The fourth answer is the list the page asked for by itself. It brings the same three rows, so
  // a count of six would mean they were appended to the old ones.
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(grid()->rowCount(), 3) << "every contract once";
  EXPECT_EQ(page.caption()->form().queryResult->text(), "查询结果：共「3」条记录");
  EXPECT_FALSE(page.extendButton()->isEnabled());
  page.onCellCliecked(grid()->index(1, 0));
  EXPECT_FALSE(page.extendButton()->isEnabled()) << "a tick frees nothing";
  // Called past the disabled button: the model itself must hold back the application, so the count
  // stays at 2.
  page.model()->extendSelectedStock();
  EXPECT_EQ(trade.sentCount("420434"), 2);
  load({expiringRow(0), expiringRow(1), expiringRow(2)});
  EXPECT_TRUE(page.extendButton()->isEnabled()) << "the refresh answered";
}

TEST_F(ToDateTest, NoBoxBeforeTheLastAnswer) {
  load({expiringRow(0), expiringRow(1)});
  page.selectAllButton()->click();
  trade.setDelivery("420434", ScriptedTrade::Delivery::Held);
  trade.answer("420434", ScriptedTrade::error(-12, "合约不可展期"));
  // An answer without rows carries no serial number; it still counts as an answer, and its line
  // ends after 第2笔：.
  trade.answer("420434", ScriptedTrade::rows({}));
  page.model()->extendSelectedStock();
  ASSERT_EQ(trade.releaseHeld(), 2);
  ASSERT_TRUE(trade.waitForAnswers(2));
  // Held answers of one release arrive in order: after the first only the
  // list holds it.
  ASSERT_TRUE(trade.waitForAnswers(3));
  ASSERT_EQ(boxes().size(), 1);
  EXPECT_EQ(contracttest::boxText(boxes().first()).toStdString(), "第1笔：展期失败：合约不可展期（错误代码：-12）\n第2笔：");
}

// Built without the fixture, because it needs a trader that can refuse one chosen call. The trader
// is declared before the page and so outlives it.
TEST(ToDateRefusal, TheBatchAwaitsOnlyTheApplicationsSent) {
  contracttest::RefusingTrade trade;
  trade.login("120000888", "120000889");
  CQueryToDateCreditView page(&trade, R"({"custid":"120000888"})");
  trade.answer("420433", ScriptedTrade::rows({expiringRow(0), expiringRow(1)}));
  page.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  page.selectAllButton()->click();
  // The list already was call 1, so the second ticked contract meets the refusal and only one
  // application is out.
  trade.refuseCall = 3;  // the list, the first application, then the second
  trade.answer("420434", ScriptedTrade::rows({{{"logsno", "70002"}}}));
  DialogResponder responder;
  QList<credittest::Notice> notices;
  // The first application's answer arrives while the refusal's notice is up.
  responder.act([&](QDialog* dialog) {
    EXPECT_TRUE(trade.waitForAnswers(2));
    notices.append({dialog->windowTitle(), dialog->findChild<QLabel*>("msg_lbl")->text()});
    dialog->accept();
  });
  responder.act([](QDialog*) {});  // the batch's box stays open
  page.extendButton()->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  // Two contracts were ticked but one was sent. Were the refused one still counted, the box would
  // wait for an answer that never comes.
  EXPECT_EQ(page.model()->expectedAnswers(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  QList<CTradeMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CTradeMessageBox*>(w); box && box->form().label->text() == "展期结果") boxes << box;
  ASSERT_EQ(boxes.size(), 1) << "the box opens after the one answer";
  EXPECT_EQ(contracttest::boxText(boxes.first()), QString("第1笔：") + QString(kSuccess).arg("70002"));
  EXPECT_EQ(boxes.first()->form().label_progress->text(), "1/1笔");
  qDeleteAll(boxes);
}

TEST_F(ToDateTest, NothingTickedOrARefusedListRequest) {
  load({expiringRow(0)});
  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  // With no tick the press ends in a notice, and no application is sent.
  page.extendButton()->click();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices.first().title, "展期申请");
  EXPECT_EQ(notices.first().text, "请选择需要展期的合约！");
  EXPECT_EQ(trade.sentCount("420434"), 0);

  trade.refuseNext();
  page.RefreshFormInfo();
  // A refused request brings no answer to wait for, so a short pause gives an unwanted box the
  // time to appear.
  orvex::testing::settle(20);
  EXPECT_EQ(notices.size(), 1) << "the page's own list: its caption says it, no box";
  EXPECT_EQ(page.model()->getQueryStatus(), 0);
  EXPECT_EQ(page.caption()->form().queryResult->text(), "请求失败！") << "never the count of the list before";
  EXPECT_EQ(grid()->rowCount(), 0);

  // A failed answer after a good one: no old row under its caption.
  load({expiringRow(0)});
  // Scripted by hand, since load would script a good answer. The caption shows the bare message,
  // without the error code that the batch's lines add.
  trade.answer("420433", ScriptedTrade::error(-3, "系统忙"));
  const int before = trade.answered();
  page.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(page.caption()->form().queryResult->text(), "系统忙");
  EXPECT_EQ(grid()->rowCount(), 0) << "the previous list is not shown as this answer's";
  EXPECT_EQ(page.model()->getQueryStatus(), 0);
}

}  // namespace
