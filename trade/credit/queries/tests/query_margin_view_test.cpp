// The guarantee value page: its fixed request, the one-row table, the
// caption texts of every answer kind, clearing, and the panel form.
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/queries/query_margin_view.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/queries/tests/secinfo_fixture.h"

namespace {

using namespace secinfotest;
using orvex::testing::DialogResponder;

QString cell(const CQueryMarginView& view, int col) {
  const QTableWidgetItem* item = view.form().marginTable->item(0, col);
  return item ? item->text() : QStringLiteral("<none>");
}

using MarginPage = ScriptedPages;

TEST_F(MarginPage, TheTableIsOneItemRowWithFixedHeaders) {
  CQueryMarginView view(&trade, kParams, false);
  const QTableWidget* table = view.form().marginTable;
  EXPECT_EQ(view.objectName(), "CQueryMarginView");
  EXPECT_EQ(table->objectName(), "marginTable");
  EXPECT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(table->columnWidth(1), 200);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "项");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "值");
  EXPECT_FALSE(table->verticalHeader()->isVisibleTo(&view));
  EXPECT_EQ(view.caption()->form().titleLbl->text(), "信用-保证金查询");
  EXPECT_TRUE(view.caption()->refreshButton());
  EXPECT_EQ(view.form().verticalLayout->indexOf(view.caption()), 0);
  EXPECT_EQ(view.GetElementInfo(), kParams);
  EXPECT_EQ(trade.sentCount(), 0) << "no query at construction";
}

TEST_F(MarginPage, SendsTheFixedRequestAndShowsTheFirstRow) {
  orvex::testing::LogCapture log;
  CQueryMarginView view(&trade, kParams, false);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420911", ScriptedTrade::rows({{{"marginavl", "356820.45"}}, {{"marginavl", "1.00"}}}));
  view.caption()->refreshButton()->click();
  ASSERT_EQ(trade.sentCount("420911"), 1);
  EXPECT_EQ(fieldsOf(0), (Pairs{{"custid", kCustId}, {"fundid", kCreditFund}, {"moneytype", "0"}, {"market", "1"},
                                {"stkcode", "600000"}, {"secuid", ""}}));
  EXPECT_EQ(resultText(view.caption()), "正在查询...");
  EXPECT_TRUE(log.contains(QtInfoMsg, "sendQueryFundReq:420911"));
  // No query state: a second refresh sends again.
  view.RefreshFormInfo();
  EXPECT_EQ(trade.sentCount("420911"), 2);
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(cell(view, 0), "保证金余额");
  EXPECT_EQ(cell(view, 1), "356820.45");
  EXPECT_EQ(view.form().marginTable->rowCount(), 1) << "one row whatever the answer holds";
  EXPECT_EQ(resultText(view.caption()), counted(2));
}

// After a good answer, an empty, failed or timed-out one, or a value that
// is no number, leaves no old value beside its caption.
TEST_F(MarginPage, EmptyFailedAndTimedOutAnswersLeaveNoOldValue) {
  CQueryMarginView view(&trade, kParams, false);
  const struct {
    ScriptedTrade::Answer answer;
    QString caption;
  } cases[] = {{ScriptedTrade::rows({}), counted(0)},
               {ScriptedTrade::timeout(), "请求超时..."},
               {ScriptedTrade::error(-55, "账户状态异常"), "账户状态异常"},
               {ScriptedTrade::rows({{{"marginavl", "nan"}}}), counted(1)}};
  for (const auto& c : cases) {
    trade.answer("420911", ScriptedTrade::rows({{{"marginavl", "1000.00"}}}));
    trade.answer("420911", c.answer);
    for (const char* value : {"1000.00", "--"}) {
      const int answered = trade.answered();
      view.RefreshFormInfo();
      ASSERT_TRUE(trade.waitForAnswers(answered + 1));
      EXPECT_EQ(cell(view, 1), value) << qPrintable(c.caption);
    }
    EXPECT_EQ(resultText(view.caption()), c.caption);
  }
}

TEST_F(MarginPage, ClearingEmptiesTheCellsAndTheNextRefreshFillsThem) {
  CQueryMarginView view(&trade, kParams, false);
  trade.answer("420911", ScriptedTrade::rows({{{"marginavl", "88.80"}}}));
  view.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  view.ClearFormInfo();
  EXPECT_EQ(cell(view, 0), "<none>");
  EXPECT_EQ(cell(view, 1), "<none>");
  EXPECT_EQ(view.form().marginTable->rowCount(), 1);
  EXPECT_EQ(view.form().marginTable->horizontalHeaderItem(0)->text(), "项");
  EXPECT_EQ(view.form().marginTable->horizontalHeaderItem(1)->text(), "值");
  view.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(cell(view, 1), "88.80");
}

TEST_F(MarginPage, ARefusedRequestShowsOneNoticeAndSaysSoWithoutAnOldValue) {
  CQueryMarginView view(&trade, kParams, false);
  trade.answer("420911", ScriptedTrade::rows({{{"marginavl", "1000.00"}}}));
  view.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.refuseNext();
  view.RefreshFormInfo();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  EXPECT_EQ(resultText(view.caption()), "请求失败!") << "not querying for ever";
  EXPECT_EQ(cell(view, 1), "--");
}

TEST_F(MarginPage, WithoutASessionNothingIsSentAndTheLabelStays) {
  CQueryMarginView view(&trade, "{\"custid\":\"nobody\"}", false);
  const QString before = resultText(view.caption());
  view.RefreshFormInfo();
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(resultText(view.caption()), before);
}

TEST_F(MarginPage, ThePanelHasAnUntitledCaptionWithoutRefresh) {
  std::unique_ptr<CZoTradePage> panel(credit::createPage("panel_margin", kParams, &trade));
  std::unique_ptr<CZoTradePage> page(credit::createPage("query_margin_val", kParams, &trade));
  auto* p = qobject_cast<CQueryMarginView*>(panel.get());
  auto* q = qobject_cast<CQueryMarginView*>(page.get());
  ASSERT_TRUE(p && q);
  EXPECT_FALSE(p->caption()->refreshButton());
  EXPECT_FALSE(p->findChild<QPushButton*>()) << "no button at all";
  EXPECT_FALSE(p->caption()->form().titleLbl->isVisibleTo(p));
  EXPECT_EQ(p->windowTitle(), "保证金");
  EXPECT_TRUE(q->caption()->refreshButton());
  EXPECT_EQ(q->windowTitle(), "CQueryMarginView");
  trade.answer("420911", ScriptedTrade::rows({{{"marginavl", "5.00"}}}));
  p->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(cell(*p, 1), "5.00");
}

}  // namespace
