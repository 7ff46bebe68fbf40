// The contract lists' models through the scripted trader: the query's
// fields, paging after the position string, the debt-only filter, the
// contract cache and the extension applications with their result box.
#include <QProgressBar>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/query_margin_trading_model.h"
#include "trade/credit/queries/query_short_selling_model.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace {

using contracttest::ContractTest;
using contracttest::marginRow;
using contracttest::shortRow;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

using Pairs = QList<QPair<QString, QString>>;

// One contract list model as the shared tests see it, so that each test body can run for margin
// and short contracts alike.
struct FamilyCase {
  const char* name;
  // Function number of the list query, used to script its answers and to check what was sent.
  const char* funcid;
  // Makes the model; the bool asks for the selection column.
  std::function<std::unique_ptr<CContractListModel>(ScriptedTrade*, QelmTrade::ILoginSession*, bool)> make;
  // Makes the row with the given number; the object replaces single fields, as in {{"lifestatus",
  // "1"}}.
  std::function<QJsonObject(int, const QJsonObject&)> row;
  // Query fields expected after the six that both families send.
  Pairs extra;
  // Column count without the selection column.
  int columns;
};

// ExtendCase::family indexes this table, so margin has to stay at 0 and short at 1.
const FamilyCase kFamilies[] = {
    {"margin", "420921",
     [](ScriptedTrade* t, QelmTrade::ILoginSession* s, bool sel) {
       return std::make_unique<CQueryMarginTradingModel>(t, s, nullptr, sel);
     },
     &marginRow, {}, 18},
    {"short", "420923",
     [](ScriptedTrade* t, QelmTrade::ILoginSession* s, bool sel) {
       return std::make_unique<CQueryShortSellingModel>(t, s, nullptr, sel);
     },
     &shortRow, {{"secuid", ""}, {"market", ""}, {"stkcode", ""}}, 21},
};

// Checks the query field by field. The parameters are compared as a list of pairs, so their order
// counts as well as their values.
TEST_F(ContractTest, TheQuerysFieldsAndColumnsOfBothFamilies) {
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (bool selection : {true, false}) {
      auto model = f.make(&trade, session, selection);
      // The selection column comes on top of the family's own: margin has 18 columns without it
      // and 19 with it.
      EXPECT_EQ(model->getGridModel()->columnCount(), f.columns + (selection ? 1 : 0));
      EXPECT_EQ(model->getColumnNameByIndex(0) == "选择", selection);
    }
    auto model = f.make(&trade, session, true);
    EXPECT_EQ(model->getAllServerColumns().first(), "") << "the tick column reads no field";
    trade.answer(f.funcid, ScriptedTrade::rows({f.row(1, {})}));
    // Both families share one trader whose answer count keeps running, so waits are counted from
    // here rather than from zero.
    const int before = trade.answered();
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    const ScriptedTrade::Sent sent = trade.sent().last();
    EXPECT_EQ(sent.funcid, f.funcid);
    EXPECT_EQ(sent.kind, 2);
    // A first page is asked with an empty "poststr"; 200 is the page size that the paging tests
    // below fill exactly.
    Pairs expected{{"custid", "120000888"}, {"fundid", "120000889"}, {"moneytype", ""}, {"qryflag", "1"},
                   {"count", "200"},        {"poststr", ""}};
    expected += f.extra;
    EXPECT_EQ(sent.params, expected);
    EXPECT_EQ(model->getGridModel()->getData(0, 0), "0") << "loaded rows start unticked";
  }
}

// Known codes become text and unknown ones a fixed message: "2" gives "港币" and "7" gives "未知货币".
// The margin model has the selection column and the short model does not, so margin's column
// numbers include one extra column at the left.
TEST_F(ContractTest, CellsAreDecodedByColumn) {
  CQueryMarginTradingModel margin(&trade, session, nullptr, true);
  trade.answer("420921", ScriptedTrade::rows({marginRow(1, {{"moneytype", "2"}}), marginRow(2, {{"moneytype", "7"}})}));
  margin.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(1));
  ComDataModel* grid = margin.getGridModel();
  EXPECT_EQ(grid->getData(0, 2), "港币");
  EXPECT_EQ(grid->getData(1, 2), "未知货币");
  EXPECT_EQ(grid->getData(0, 3), "1001");
  EXPECT_EQ(grid->getData(0, 6), "浦发银行");
  EXPECT_EQ(grid->getData(0, 13), "20261218") << "系统日期";

  CQueryShortSellingModel lending(&trade, session, nullptr, false);
  trade.answer("420923", ScriptedTrade::rows({shortRow(1, {{"market", "2"}}), shortRow(2, {{"market", "7"}})}));
  lending.sendQuery();
  // Two, because the margin query's answer was counted by the same trader.
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(lending.getGridModel()->getData(0, 3), "深A");
  EXPECT_EQ(lending.getGridModel()->getData(1, 3), "市场类型解析错误");
  EXPECT_EQ(lending.getGridModel()->getData(0, 1), "2001");
}

// The cache is keyed by "ordersno". Four rows go in and two entries come out: the row without a
// number is left out, and the fourth row replaces the first because both carry 9005.
TEST_F(ContractTest, TheCacheListsOrderNumbersAsTextAndKeepsTheLaterRow) {
  CQueryMarginTradingModel model(&trade, session, nullptr, true);
  trade.answer("420921", ScriptedTrade::rows({
                             marginRow(1, {{"ordersno", "9005"}, {"stkname", "甲"}}),
                             marginRow(2, {{"ordersno", "10023"}, {"stkname", "乙"}}),
                             marginRow(3, {{"ordersno", ""}, {"stkname", "无号"}}),
                             marginRow(4, {{"ordersno", "9005"}, {"stkname", "丙"}, {"orderdate", "20261130"},
                                           {"fdealbal", "20"}, {"fexpcetintr", "0.125"}}),
                         }));
  model.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // Sorted as text, "10023" precedes "9005" since '1' sorts before '9'; sorted as numbers it would
  // be the other way round.
  EXPECT_EQ(model.getAllSNO(), (QStringList{"10023:乙", "9005:丙"}));
  EXPECT_EQ(model.getGridModel()->rowCount(), 4) << "the grid shows both rows of 9005";
  const QMap<QString, QString> entry = model.getOrderDataBySNO("10023");
  EXPECT_EQ(entry.value("repay"), "1012.75") << "1000.5 + 12.25";
  EXPECT_EQ(entry.value("orderdate"), "20261101");
  EXPECT_EQ(entry.value("stkname"), "乙");
  // Nothing beyond the three values checked above is kept for an order.
  EXPECT_EQ(entry.size(), 3);
  const QMap<QString, QString> later = model.getOrderDataBySNO("9005");
  EXPECT_EQ(later.value("stkname"), "丙");
  EXPECT_EQ(later.value("orderdate"), "20261130");
  // The margin amount is the sum of "fdealbal" and "fexpcetintr", 20 + 0.125, shown with two
  // decimals.
  EXPECT_EQ(later.value("repay"), "20.13") << "20.125 in fixed notation";
  EXPECT_TRUE(model.getOrderDataBySNO("77").isEmpty());

  // resetQuery empties the margin model's cache, not the short model's.
  model.resetQuery();
  // With the cache gone, a margin order can't be looked up between a refresh and its answer.
  EXPECT_TRUE(model.getAllSNO().isEmpty());
  CQueryShortSellingModel lending(&trade, session, nullptr, true);
  trade.answer("420923", ScriptedTrade::rows({shortRow(1, {{"expcetintr", ".5"}}), shortRow(2, {{"expcetintr", "3"}})}));
  lending.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The short model takes the amount from "expcetintr" alone and does not pad it to two decimals:
  // ".5" becomes "0.5" and "3" stays "3".
  EXPECT_EQ(lending.getOrderDataBySNO("2001").value("repay"), "0.5");
  EXPECT_EQ(lending.getOrderDataBySNO("2002").value("repay"), "3");
  lending.resetQuery();
  EXPECT_EQ(lending.getAllSNO(), (QStringList{"2001:招商银行", "2002:招商银行"})) << "kept until the next first page";
  trade.answer("420923", ScriptedTrade::rows({shortRow(9)}));
  lending.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(3));
  // The new first page replaces the cache instead of adding to it: 2001 and 2002 are gone.
  EXPECT_EQ(lending.getAllSNO(), QStringList{"2009:招商银行"});
}

// Walks one list through a full page, a short page, an empty page and a refresh. Each request must
// carry the position string of the last row received so far, and the refresh must drop it.
TEST_F(ContractTest, PagesFollowThePositionStringAndAnEmptyFirstPageEmptiesTheList) {
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    auto model = f.make(&trade, session, true);
    QSignalSpy updates(model.get(), &CommonTradeModel::dataUpdated);
    // Rows are numbered from 0, so this page ends with row 199 and the next begins with row 200.
    trade.answer(f.funcid, ScriptedTrade::generated(200, [&](int i) { return f.row(i, {}); }));
    trade.answer(f.funcid, ScriptedTrade::generated(3, [&](int i) { return f.row(200 + i, {}); }));
    const int before = trade.answered();
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    // Row 199 is the last of the first page; its position string is what makes the trader go on
    // with row 200.
    EXPECT_EQ(trade.sent().last().param("poststr"), f.row(199, {}).value("poststr").toString());
    EXPECT_EQ(model->getGridModel()->rowCount(), 203);
    EXPECT_EQ(updates.last().at(0).toInt(), 203) << "every row loaded since the first page";
    // No end test: the next scroll asks after the last row again.
    trade.answer(f.funcid, ScriptedTrade::rows({}));
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 3));
    EXPECT_EQ(trade.sent().last().param("poststr"), f.row(202, {}).value("poststr").toString());
    // An empty page after loaded rows changes nothing: the count stays 200 + 3.
    EXPECT_EQ(updates.last().at(0).toInt(), 203);
    // A refresh: the first page, here empty, leaves no row and no cache.
    model->resetQuery();
    // No further answer was scripted, so the empty page answers this request too, this time as a
    // first page. There it means an empty list, not the end of one.
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 4));
    EXPECT_EQ(trade.sent().last().param("poststr"), "");
    EXPECT_EQ(model->getGridModel()->rowCount(), 0);
    EXPECT_EQ(updates.last().at(0).toInt(), 0);
    EXPECT_TRUE(model->getAllSNO().isEmpty());
  }
}

// The filter may hide rows but must not hold back the position. If the position came from the last
// row shown, the next request would fetch the same repaid contracts again, and a page made up of
// them would stop the list for good.
TEST_F(ContractTest, DebtOnlyLeavesRepaidContractsOutButEveryRowAdvancesThePosition) {
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    auto model = f.make(&trade, session, false);
    model->enableShowDebtOnly();
    // A first page ending in 20 repaid contracts, then a page of 200 repaid ones.
    trade.answer(f.funcid, ScriptedTrade::generated(200, [&](int i) {
                   // Rows 0 to 179 carry "0" and are kept; rows 180 to 199 carry "1" and are
                   // dropped.
                   return f.row(i, {{"lifestatus", i >= 180 ? "1" : "0"}});
                 }));
    trade.answer(f.funcid, ScriptedTrade::generated(200, [&](int i) { return f.row(200 + i, {{"lifestatus", "1"}}); }));
    trade.answer(f.funcid, ScriptedTrade::rows({f.row(400, {})}));
    const int before = trade.answered();
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(model->getGridModel()->rowCount(), 180);
    EXPECT_EQ(model->getAllSNO().size(), 180);
    const QString repaid = f.row(185, {}).value("ordersno").toString();
    // Row 185 is one of the repaid ones; the filter covers the cache as well as the grid.
    EXPECT_TRUE(model->getOrderDataBySNO(repaid).isEmpty());
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    EXPECT_EQ(trade.sent().last().param("poststr"), f.row(199, {}).value("poststr").toString())
        << "the 200th row's position, repaid or not";
    EXPECT_EQ(model->getGridModel()->rowCount(), 180) << "a page of repaid contracts only";
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 3));
    EXPECT_EQ(trade.sent().last().param("poststr"), f.row(399, {}).value("poststr").toString())
        << "the list goes on after a page of 200 repaid contracts";
    // Of the 401 rows received, 180 from the first page and the single row 400 are shown.
    EXPECT_EQ(model->getGridModel()->rowCount(), 181);
    EXPECT_TRUE(model->getAllSNO().contains(f.row(400, {}).value("ordersno").toString() + ":" +
                                            f.row(400, {}).value("stkname").toString()));
  }
}

// A time-out or an error after a good answer: no old row under its
// caption; a refused query says so and leaves the status idle.
TEST_F(ContractTest, FailuresLeaveNoOldRowsAndARefusedQueryLeavesTheStatusIdle) {
  // Each failure follows a good answer on purpose, so that there are two rows which could wrongly
  // stay on the grid.
  CQueryMarginTradingModel model(&trade, session, nullptr, true);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420921", ScriptedTrade::rows({marginRow(1), marginRow(2)}));
  trade.answer("420921", ScriptedTrade::timeout());
  trade.answer("420921", ScriptedTrade::rows({marginRow(1), marginRow(2)}));
  trade.answer("420921", ScriptedTrade::error(-61, "柜台忙"));
  model.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(1));
  model.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The first signal argument tells the outcomes apart: a count for rows, -1 for a time-out, -3
  // for an error, whose text is the second argument.
  EXPECT_EQ(updates.last().at(0).toInt(), -1) << "请求超时...";
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(model.getQueryStatus(), 2);
  model.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(3));
  // Two rows, not four: the query after the time-out loads the list anew.
  ASSERT_EQ(model.getGridModel()->rowCount(), 2);
  model.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "柜台忙");
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);

  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.refuseNext();
  const int sent = trade.sentCount();
  model.sendQuery();
  // The notice is waited for, not expected to be over when sendQuery returns.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  // An answered query, even one that timed out, leaves status 2. A refused one gets no answer, so
  // the status has to go back to 0 or it would still count as being out.
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), -3) << "the caption tells the refusal, not 正在查询... nor a count";
  EXPECT_EQ(updates.last().at(1).toString(), "请求失败!");
  EXPECT_EQ(trade.sentCount(), sent + 1) << "handed over once, refused";
}

// Rows asked for under one session must not show up after it is gone. Held delivery keeps the
// answer back until releaseHeld, so the session can be taken away while the query is still out.
TEST_F(ContractTest, WithoutSessionNothingIsSentAndALateAnswerIsIgnored) {
  CQueryMarginTradingModel model(&trade, session, nullptr, true);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420921", ScriptedTrade::rows({marginRow(1)}));
  model.sendQuery();
  model.sendQuery();
  EXPECT_EQ(trade.sentCount("420921"), 1) << "a query is out";
  model.changeSession(nullptr, false);
  // With the status idle again, the sendQuery that follows is stopped by the missing session and
  // not by a query still being out.
  EXPECT_EQ(model.getQueryStatus(), 0);
  model.sendQuery();
  EXPECT_FALSE(model.sendExtendReq("R1", "20261218"));
  EXPECT_EQ(trade.sentCount(), 1);
  EXPECT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  // The held answer is delivered but leaves neither a row in the grid nor an entry in the cache.
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_TRUE(model.getAllSNO().isEmpty());
}

// What differs between the two families when ticked contracts apply for extension.
struct ExtendCase {
  const char* name;
  // Index into kFamilies.
  int family;
  const char* dateField;  // the row's field sent as "sysdate"
  const char* boxTitle;
};

// Five rows are loaded and 0, 2 and 4 are ticked; three applications must go out in row order and
// their outcomes meet in one box. The three scripted answers cover a success, a success without a
// row and an error.
TEST_F(ContractTest, TickedRowsApplyForExtensionIntoTheResultBox) {
  const ExtendCase cases[] = {{"margin", 0, "sysdate", "融资展期"}, {"short", 1, "orderdate", "展期"}};
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FamilyCase& f = kFamilies[c.family];
    auto model = f.make(&trade, session, true);
    trade.answer(f.funcid, ScriptedTrade::generated(5, [&](int i) {
                   // The two dates differ in every row, so sending the wrong field would show: row
                   // 2 has 20261212 as "sysdate" and 20261102 as "orderdate".
                   return f.row(i, {{"sysdate", QString("2026121%1").arg(i)}, {"orderdate", QString("2026110%1").arg(i)}});
                 }));
    const int before = trade.answered();
    model->sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    ComDataModel* grid = model->getGridModel();
    for (int r : {0, 2, 4}) grid->setData(r, 0, "1");
    // A hidden cell is not a tick: row 1 must send nothing, just like the unticked row 3.
    grid->setData(1, 0, "-1");
    // Two rows in one answer: the box must name the last one's number, L9.
    trade.answer("420434", ScriptedTrade::rows({{{"logsno", "L1"}}, {{"logsno", "L9"}}}));
    trade.answer("420434", ScriptedTrade::rows({}));
    trade.answer("420434", ScriptedTrade::error(-5, "合约已到期"));
    DialogResponder responder;
    responder.act([](QDialog*) {});  // the result box stays open
    const int sentBefore = trade.sentCount("420434");
    model->extendSelectedStock();
    // One answer for the list query and three for the applications.
    ASSERT_TRUE(trade.waitForAnswers(before + 4));
    const QList<ScriptedTrade::Sent> all = trade.sent();
    // The trader's record covers both families, so the last three entries are this round's
    // applications.
    const QList<ScriptedTrade::Sent> extensions = all.mid(all.size() - 3);
    ASSERT_EQ(trade.sentCount("420434"), sentBefore + 3);
    int k = 0;
    for (int r : {0, 2, 4}) {
      const QJsonObject row = f.row(r, {{"sysdate", QString("2026121%1").arg(r)}, {"orderdate", QString("2026110%1").arg(r)}});
      EXPECT_EQ(extensions[k].funcid, "420434");
      EXPECT_EQ(extensions[k].kind, 2);
      EXPECT_EQ(extensions[k].params, (Pairs{{"custid", "120000888"}, {"fundid", "120000889"},
                                             {"sno", row.value("sno").toString()}, {"speckinds", ""},
                                             {"sysdate", row.value(c.dateField).toString()}}));
      ++k;
    }
    CTradeMessageBox* box = model->resultBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->form().label->text(), c.boxTitle);
    // The empty second answer still counts as a success and leaves the number blank.
    EXPECT_EQ(contracttest::boxText(box).toStdString(),
              "第1笔：展期成功,序号为L9\n第2笔：展期成功,序号为\n第3笔：展期失败：合约已到期（错误代码：-5）");
    EXPECT_EQ(box->form().label_progress->text(), "3/3笔");
    box->OnclickedCloseBtn();
    EXPECT_EQ(model->getQueryStatus(), 2) << "extensions leave the query status";
  }
}

// Without a selection column, column 0 holds ordinary data. A "1" there must not be taken for a
// tick, or a contract would be extended that nobody chose.
TEST_F(ContractTest, NothingTickedOrNoSelectionColumnAsksToChoose) {
  for (bool selection : {true, false}) {
    SCOPED_TRACE(selection ? "nothing ticked" : "no selection column");
    CQueryMarginTradingModel model(&trade, session, nullptr, selection);
    trade.answer("420921", ScriptedTrade::rows({marginRow(1, {{"lifestatus", "0"}})}));
    const int before = trade.answered();
    model.sendQuery();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    if (!selection) model.getGridModel()->setData(0, 0, "1");  // the 发生日期 column: no tick
    DialogResponder responder;
    QList<credittest::Notice> notices;
    credittest::answerNotice(responder, &notices);
    model.extendSelectedStock();
    // Checked without waiting, so the notice has to open and be answered inside
    // extendSelectedStock.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().title, "展期申请");
    EXPECT_EQ(notices.first().text, "请选择需要展期的合约！");
    EXPECT_EQ(trade.sentCount("420434"), 0);
    EXPECT_FALSE(model.resultBox()->isVisible());
  }
}

// A refused application while the result box is open: its line in the box
// says so and no "请求失败!" comes over the box; the other answers' lines
// reach the box, which expects every ticked row, so the box ends.
TEST(ContractRefusal, ARefusalDuringTheResultBoxIsALineOfItNoBoxOverIt) {
  // A trader of its own instead of the fixture's, because one particular hand-over has to be
  // refused.
  contracttest::RefusingTrade trade;
  auto* session = trade.login("120000888", "120000889");
  CQueryShortSellingModel model(&trade, session, nullptr, true);
  trade.answer("420923", ScriptedTrade::generated(3, [](int i) { return shortRow(i); }));
  model.sendQuery();
  ASSERT_TRUE(trade.waitForAnswers(1));
  for (int r = 0; r < 3; ++r) model.getGridModel()->setData(r, 0, "1");
  // One scripted answer serves both applications that get through, which is why both lines name
  // 31.
  trade.answer("420434", ScriptedTrade::rows({{{"logsno", "31"}}}));
  // Hand-overs are counted from the trader's start, the list query included.
  trade.refuseCall = 3;  // the query, the first application, then the second
  DialogResponder responder;
  responder.act([](QDialog*) {});  // the result box stays open
  model.extendSelectedStock();
  // The list query and two applications are answered; the refused one gets no answer, so waiting
  // for four would fail.
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(responder.seen().size(), 1) << "the result box alone";
  // Refused hand-overs are counted as well, so the refusal of the second did not stop the third.
  EXPECT_EQ(trade.sentCount("420434"), 3);
  CTradeMessageBox* box = model.resultBox();
  // Lines in the order their outcomes came: the refusal's at once.
  EXPECT_EQ(contracttest::boxText(box), "第1笔：请求失败!\n第2笔：展期成功,序号为31\n第3笔：展期成功,序号为31");
  // The refusal counts as an outcome. If it did not, the box would stay at 2/3 and never finish.
  EXPECT_EQ(box->form().label_progress->text(), "3/3笔");
  EXPECT_EQ(box->form().progressBar->value(), 100);
  box->OnclickedCloseBtn();
}

}  // namespace
