// The underlying and collateral securities: their models' requests,
// answers and paging, and the page that drives them, against the
// scripted trader.
#include <QPushButton>
#include <QSignalSpy>

#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/query_backed_securities_model.h"
#include "trade/credit/queries/query_underlying_security_model.h"
#include "trade/credit/queries/query_underlying_security_view.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/queries/tests/secinfo_fixture.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using namespace secinfotest;
using orvex::testing::DialogResponder;
using orvex::testing::LogCapture;

QJsonObject underlyingRow(const QString& market, const QString& code, const QString& fundCtrl,
                          const QString& stkCtrl, const QString& fundRate, const QString& stkRate) {
  return {{"market", market},        {"stkcode", code},         {"stkname", "浦发银行"},
          {"creditfundctrl", fundCtrl}, {"creditstkctrl", stkCtrl}, {"marginratefund", fundRate},
          {"marginratestk", stkRate}};
}

QJsonObject backedRow(int i, const QString& rate = "0.70") {
  return {{"market", i % 2 ? "1" : "2"},
          {"stkcode", QString::number(600000 + i)},
          {"stkname", QStringLiteral("证券%1").arg(i)},
          {"pledgerate", rate},
          {"poststr", QStringLiteral("P%1").arg(i, 5, 10, QChar('0'))}};
}

ScriptedTrade::Answer backedPage(int from, int n) {
  return ScriptedTrade::generated(n, [from](int i) { return backedRow(from + i); });
}

using UnderlyingModel = ScriptedPages;

TEST_F(UnderlyingModel, SendsTheListRequestInOrderAndLogsIt) {
  LogCapture log;
  CQueryUnderlyingSecurityModel model(&trade, session, nullptr);
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  model.sendQueryUnderlyingSecurityReq("600000");
  ASSERT_EQ(trade.sentCount("420903"), 1);
  EXPECT_EQ(trade.sent().first().kind, 2);
  EXPECT_EQ(fieldsOf(0), (Pairs{{"custid", kCustId}, {"market", ""}, {"qryflag", "1"}, {"count", ""},
                                {"poststr", ""}, {"stkcode", "600000"}}));
  ASSERT_EQ(updates.count(), 1);
  EXPECT_EQ(updates.first().at(0).toInt(), -2);
  EXPECT_TRUE(log.contains(QtInfoMsg, "sendQueryFundReq:420903"));
  // No query status: a second request goes while the first is out.
  model.sendQueryUnderlyingSecurityReq(QString());
  EXPECT_EQ(trade.sentCount("420903"), 2);
  EXPECT_EQ(trade.sent().at(1).param("stkcode"), "");
  EXPECT_EQ(model.getQueryStatus(), 0);
}

TEST_F(UnderlyingModel, CellsAreConvertedColumnByColumn) {
  CQueryUnderlyingSecurityModel model(&trade, session, nullptr);
  EXPECT_EQ(headers(model.getGridModel()), (QStringList{"交易市场", "证券代码", "证券名称", "融资允许", "融券允许",
                                                        "融资保证金比例", "融券保证金比例"}));
  trade.answer("420903", ScriptedTrade::rows({underlyingRow("1", "600000", "0", "1", ".3", "1.00"),
                                              underlyingRow("2", "000001", "1", "0", "0.50", ".75"),
                                              underlyingRow("X", "900901", "", "9", "", "-.5")}));
  model.sendQueryUnderlyingSecurityReq(QString());
  ASSERT_TRUE(trade.waitForAnswers(1));
  const ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(rowOf(grid, 0), (QStringList{"沪A", "600000", "浦发银行", "允许", "不允许", "0.3", "1.00"}));
  EXPECT_EQ(rowOf(grid, 1), (QStringList{"深A", "000001", "浦发银行", "不允许", "允许", "0.50", "0.75"}));
  EXPECT_EQ(rowOf(grid, 2), (QStringList{"市场类型解析错误", "900901", "浦发银行", "不允许", "不允许", "", "-.5"}));
}

TEST_F(UnderlyingModel, EachAnswerReplacesTheListAndAnEmptyOneEmptiesIt) {
  CQueryUnderlyingSecurityModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420903", ScriptedTrade::generated(3, [](int i) {
                 return underlyingRow("1", QString::number(600000 + i), "0", "0", "1", "1");
               }));
  trade.answer("420903", ScriptedTrade::rows({underlyingRow("2", "000001", "0", "0", "1", "1")}));
  trade.answer("420903", ScriptedTrade::rows({}));
  model.sendQueryUnderlyingSecurityReq(QString());
  ASSERT_TRUE(trade.waitForAnswers(1));
  model.sendQueryUnderlyingSecurityReq("000001");
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(column(model.getGridModel(), 1), QStringList{"000001"});
  model.sendQueryUnderlyingSecurityReq("999999");
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), 0) << "the count text reads 0";
  QList<int> counts;
  for (const auto& update : updates) counts << update.at(0).toInt();
  EXPECT_EQ(counts, (QList<int>{-2, 3, -2, 1, -2, 0}));
}

// A time-out, an error or a refusal after a good answer: the caption
// tells the failure and no row of the earlier answer stays under it.
TEST_F(UnderlyingModel, FailedAndRefusedRequestsLeaveNoOldRows) {
  CQueryUnderlyingSecurityModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  const auto good = [] { return ScriptedTrade::rows({underlyingRow("1", "600000", "0", "0", "1", "1")}); };
  const struct {
    ScriptedTrade::Answer failure;
    int count;
    const char* text;
  } cases[] = {{ScriptedTrade::timeout(), -1, ""}, {ScriptedTrade::error(-420903, "客户不存在"), -3, "客户不存在"}};
  for (const auto& c : cases) {
    trade.answer("420903", good());
    trade.answer("420903", c.failure);
    for (int i = 0; i < 2; ++i) {
      const int answered = trade.answered();
      model.sendQueryUnderlyingSecurityReq(QString());
      ASSERT_TRUE(trade.waitForAnswers(answered + 1));
      EXPECT_EQ(model.getGridModel()->rowCount(), i == 0 ? 1 : 0) << c.count;
    }
    EXPECT_EQ(updates.last().at(0).toInt(), c.count);
    EXPECT_EQ(updates.last().at(1).toString(), c.text);
  }

  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.answer("420903", good());
  model.sendQueryUnderlyingSecurityReq(QString());
  ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
  ASSERT_EQ(model.getGridModel()->rowCount(), 1);
  trade.refuseNext();
  model.sendQueryUnderlyingSecurityReq(QString());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  EXPECT_EQ(updates.last().at(0).toInt(), -3) << "the caption says so, never the old count";
  EXPECT_EQ(updates.last().at(1).toString(), "请求失败!");
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
}

TEST_F(UnderlyingModel, NothingIsSentWithoutTraderOrSession) {
  CQueryUnderlyingSecurityModel noSession(&trade, nullptr, nullptr);
  noSession.sendQueryUnderlyingSecurityReq("600000");
  CQueryUnderlyingSecurityModel noTrader(nullptr, session, nullptr);
  noTrader.sendQueryUnderlyingSecurityReq("600000");
  CQueryBackedSecutitiesModel backedNoSession(&trade, nullptr, nullptr);
  backedNoSession.sendQueryBackedSecuritiesReq(QString());
  CQueryBackedSecutitiesModel backedNoTrader(nullptr, session, nullptr);
  backedNoTrader.sendQueryBackedSecuritiesReq(QString());
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(backedNoSession.getQueryStatus(), 0);
}

using BackedModel = ScriptedPages;

TEST_F(BackedModel, AFullPageContinuesFromItsLastRowAndAShortOneEnds) {
  LogCapture log;
  CQueryBackedSecutitiesModel model(&trade, session, nullptr);
  EXPECT_EQ(headers(model.getGridModel()), (QStringList{"交易市场", "证券代码", "证券名称", "折扣率"}));
  QSignalSpy ends(&model, &CommonTradeModel::noMore);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420902", backedPage(0, 2500));
  trade.answer("420902", backedPage(2500, 2499));
  model.sendQueryBackedSecuritiesReq("");
  EXPECT_EQ(fieldsOf(0), (Pairs{{"custid", kCustId}, {"market", ""}, {"qryflag", "1"}, {"count", "2500"},
                                {"stkcode", ""}, {"poststr", ""}}));
  EXPECT_TRUE(log.contains(QtInfoMsg, "sendQueryBacked:420902"));
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(ends.count(), 0) << "a full page";
  EXPECT_EQ(model.getGridModel()->rowCount(), 2500);
  EXPECT_EQ(model.getQueryStatus(), 2);
  EXPECT_EQ(model.positionString(), "P02499");
  EXPECT_EQ(trade.sentCount(), 1) << "further pages only on request";

  model.sendQueryBackedSecuritiesReq("");
  EXPECT_EQ(trade.sent().at(1).param("poststr"), "P02499");
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(ends.count(), 1);
  const ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), 4999) << "the second page is appended";
  EXPECT_EQ(grid->getData(0, 1), "600000");
  EXPECT_EQ(grid->getData(2500, 1), "602500");
  EXPECT_EQ(grid->getData(4998, 1), "604998");
  EXPECT_EQ(rowOf(grid, 1), (QStringList{"沪A", "600001", "证券1", "0.70"}));
  EXPECT_EQ(updates.last().at(0).toInt(), 4999);
}

TEST_F(BackedModel, ASecondRequestWhileOneIsOutIsDroppedSilently) {
  CQueryBackedSecutitiesModel model(&trade, session, nullptr);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420902", backedPage(0, 3));
  model.sendQueryBackedSecuritiesReq("");
  EXPECT_EQ(model.getQueryStatus(), 1);
  model.sendQueryBackedSecuritiesReq("600000");
  EXPECT_EQ(trade.sentCount("420902"), 1);
  EXPECT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getQueryStatus(), 2);
  model.sendQueryBackedSecuritiesReq("600000");
  EXPECT_EQ(trade.sentCount("420902"), 2) << "an answered request lets the next go";
}

TEST_F(BackedModel, AFirstPageReplacesAndAnEmptyLaterPageKeepsTheRows) {
  CQueryBackedSecutitiesModel model(&trade, session, nullptr);
  QSignalSpy ends(&model, &CommonTradeModel::noMore);
  trade.answer("420902", backedPage(0, 4));
  trade.answer("420902", ScriptedTrade::rows({}));
  trade.answer("420902", backedPage(100, 2));
  trade.answer("420902", ScriptedTrade::rows({}));
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(1));
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(model.getGridModel()->rowCount(), 4) << "an empty later page changes nothing";
  EXPECT_EQ(model.positionString(), "P00003");
  EXPECT_EQ(ends.count(), 2);

  // resetQuery empties the grid at once; the next page replaces.
  model.resetQuery();
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(model.positionString(), "");
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(column(model.getGridModel(), 1), (QStringList{"600100", "600101"}));
  model.resetQuery();
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(model.getGridModel()->rowCount(), 0) << "an empty first page empties the list";
  EXPECT_EQ(ends.count(), 4);
}

TEST_F(BackedModel, ARateStartingWithThePointGetsAZero) {
  CQueryBackedSecutitiesModel model(&trade, session, nullptr);
  trade.answer("420902", ScriptedTrade::rows({backedRow(0, ".5"), backedRow(1, "-.5"), backedRow(2, "1")}));
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(column(model.getGridModel(), 3), (QStringList{"0.5", "-.5", "1"}));
}

// A failed page leaves no rows of the earlier pages and the next request
// starts the list again from its top; a refusal returns to idle and says so.
TEST_F(BackedModel, ErrorsLeaveNoOldRowsAndRestartTheListAndRefusalsReturnToIdle) {
  CQueryBackedSecutitiesModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420902", backedPage(0, 2500));
  trade.answer("420902", ScriptedTrade::error(-1, "系统忙"));
  trade.answer("420902", backedPage(0, 2500));
  trade.answer("420902", ScriptedTrade::timeout());
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(1));
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(trade.sent().at(1).param("poststr"), "P02499");
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "系统忙");
  EXPECT_EQ(model.getQueryStatus(), 2);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0) << "no earlier page under the failure";
  EXPECT_EQ(model.positionString(), "");
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(trade.sent().at(2).param("poststr"), "") << "the list from its top";
  EXPECT_EQ(model.getGridModel()->rowCount(), 2500);
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(updates.last().at(0).toInt(), -1);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);

  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.refuseNext();
  model.sendQueryBackedSecuritiesReq("");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "请求失败!");
}

// The page of either kind.
class SecuritiesPage : public ScriptedPages {
 protected:
  std::unique_ptr<CQueryUnderlyingSecurityView> page(bool collateral) {
    return std::make_unique<CQueryUnderlyingSecurityView>(&trade, kParams, collateral);
  }
};

TEST_F(SecuritiesPage, TheSearchRowAndCaptionAreBuiltAndNothingIsSent) {
  for (bool collateral : {false, true}) {
    auto view = page(collateral);
    EXPECT_EQ(view->caption()->form().titleLbl->text(), collateral ? "信用-担保证券" : "信用-标的证券");
    EXPECT_TRUE(view->caption()->refreshButton());
    EXPECT_EQ(view->codeEdit()->width(), 150);
    EXPECT_EQ(view->codeEdit()->property("InputType").toInt(), 3);
    EXPECT_EQ(view->queryButton()->text(), "查询");
    EXPECT_EQ(bool(view->moreButton()), collateral);
    if (collateral) {
      EXPECT_EQ(view->moreButton()->text(), "加载更多");
    }
    // Left to right: the label, the edit, the button, in an untitled row.
    auto* row = qobject_cast<CCreditCaption*>(view->codeEdit()->parentWidget());
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->form().queryResult->isVisibleTo(row));
    EXPECT_FALSE(row->form().titleLbl->isVisibleTo(row));
    QHBoxLayout* items = row->form().mainHLayout;
    auto* label = qobject_cast<QLabel*>(items->itemAt(0)->widget());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "证券代码：");
    EXPECT_EQ(items->itemAt(1)->widget(), view->codeEdit());
    EXPECT_EQ(items->itemAt(2)->widget(), view->queryButton());
    EXPECT_FALSE(view->grid()->alternatingRowColors());
    EXPECT_EQ(view->grid()->dataModel(), view->model()->getGridModel());
  }
  EXPECT_EQ(trade.sentCount(), 0);
}

TEST_F(SecuritiesPage, CollateralLoadsMoreUntilThereIsNoMore) {
  auto view = page(true);
  trade.answer("420902", backedPage(0, 2500));
  trade.answer("420902", backedPage(2500, 7));
  trade.answer("420902", backedPage(0, 2));
  trade.answer("420902", backedPage(2, 1));
  view->codeEdit()->setText("600");
  view->queryButton()->click();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(trade.sent().at(0).param("stkcode"), "600");
  EXPECT_EQ(resultText(view->caption()), counted(2500));
  EXPECT_TRUE(view->moreButton()->isEnabled());

  view->moreButton()->click();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(trade.sent().at(1).param("stkcode"), "") << "the next page without the code filter";
  EXPECT_EQ(trade.sent().at(1).param("poststr"), "P02499");
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 2507);
  EXPECT_FALSE(view->moreButton()->isEnabled());
  EXPECT_EQ(view->moreButton()->text(), "没有更多了");

  // "查询" opens the button again and starts from the top.
  view->queryButton()->click();
  EXPECT_TRUE(view->moreButton()->isEnabled());
  EXPECT_EQ(view->moreButton()->text(), "加载更多");
  EXPECT_EQ(trade.sent().at(2).param("poststr"), "");
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 2);
  EXPECT_FALSE(view->moreButton()->isEnabled());
  // A refresh opens it again too, with the code still in the edit.
  view->caption()->refreshButton()->click();
  EXPECT_TRUE(view->moreButton()->isEnabled());
  EXPECT_EQ(view->moreButton()->text(), "加载更多");
  EXPECT_EQ(trade.sent().at(3).param("stkcode"), "600");
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(resultText(view->caption()), counted(1));
}

TEST_F(SecuritiesPage, UnderlyingQueryAndRefreshSendTheEditsCode) {
  auto view = page(false);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420903", ScriptedTrade::rows({underlyingRow("1", "600000", "0", "0", "1", "1")}));
  view->RefreshFormInfo();
  view->codeEdit()->setText("600000");
  view->queryButton()->click();
  ASSERT_EQ(trade.sentCount("420903"), 2);
  EXPECT_EQ(trade.sent().at(0).param("stkcode"), "");
  EXPECT_EQ(trade.sent().at(1).param("stkcode"), "600000");
  EXPECT_EQ(resultText(view->caption()), "正在查询...");
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 1) << "each answer replaces the list";
  EXPECT_EQ(resultText(view->caption()), counted(1));
}

TEST_F(SecuritiesPage, ClearingForgetsTheSessionAndTheNextCustomerIsQueried) {
  for (bool collateral : {false, true}) {
    auto view = page(collateral);
    const char* funcid = collateral ? "420902" : "420903";
    trade.answer(funcid, collateral ? backedPage(0, 3) : ScriptedTrade::rows({underlyingRow("1", "600000", "0", "0",
                                                                                            "1", "1")}));
    const int before = trade.answered();
    view->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    ASSERT_GT(view->model()->getGridModel()->rowCount(), 0);
    view->ClearFormInfo();
    EXPECT_EQ(view->model()->getGridModel()->rowCount(), 0);
    EXPECT_EQ(resultText(view->caption()), "");
    const int sent = trade.sentCount(funcid);
    view->RefreshFormInfo();
    EXPECT_EQ(trade.sentCount(funcid), sent) << "no session, nothing sent";

    trade.login("120000999", "120000998");
    view->setCurrCustId("120000999");
    ASSERT_EQ(trade.sentCount(funcid), sent + 1);
    EXPECT_EQ(trade.sent().last().param("custid"), "120000999");
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
  }
}

TEST_F(SecuritiesPage, TheFactoryMakesEitherKind) {
  std::unique_ptr<CZoTradePage> underlying(credit::createPage("query_underlying_security", kParams, &trade));
  std::unique_ptr<CZoTradePage> backed(credit::createPage("query_backed_security", kParams, &trade));
  auto* u = qobject_cast<CQueryUnderlyingSecurityView*>(underlying.get());
  auto* b = qobject_cast<CQueryUnderlyingSecurityView*>(backed.get());
  ASSERT_TRUE(u && b);
  EXPECT_FALSE(u->moreButton());
  EXPECT_TRUE(qobject_cast<CQueryUnderlyingSecurityModel*>(u->model()));
  EXPECT_TRUE(b->moreButton());
  EXPECT_TRUE(qobject_cast<CQueryBackedSecutitiesModel*>(b->model()));
  EXPECT_EQ(b->parentWidget(), nullptr);
}

}  // namespace

