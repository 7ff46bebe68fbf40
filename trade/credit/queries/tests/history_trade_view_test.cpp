// The date-range history page: the eight titles, default ranges, the
// reservation pages' selection row and extension dialog, the export map,
// the factory's rows, and screenshots in both shipped skins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "common/controls/common_dlg.h"
#include "skin/skin.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/queries/export_worker.h"
#include "trade/credit/queries/history_trade_view.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/queries/tests/reserve_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// The customer number is the one the fixture's session uses, and the page has to hand the whole
// string back unchanged from GetElementInfo.
const char kParams[] = R"({"custid":"120000888"})";

// Adds to the reservation fixture a way to build a page by its title and a way to find the
// extension dialogs it has opened.
class HistoryView : public credittest::ReserveFixture {
 protected:
  // Builds the page directly, without the factory, which has its own test below. The caller owns
  // the page, so a test decides when it goes.
  std::unique_ptr<CHistoryTradeView> page(const QString& title, bool panel = false) {
    return std::make_unique<CHistoryTradeView>(&trade, kParams, title, panel);
  }
  // The dialogs are searched for among the application's top-level windows by object name. A
  // closed dialog is deleted later by the event loop, but it is hidden at once and so no longer
  // counted.
  QList<CCommonDlg*> extendDialogs() const {
    QList<CCommonDlg*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CCommonDlg*>(w); d && d->objectName() == "reserveExtendDlg" && d->isVisible()) found << d;
    return found;
  }
};

TEST_F(HistoryView, EachTitleGivesItsKindCaptionModelAndFields) {
  struct Case {
    const char* title;
    int kind;
    const char* caption;
    const char* model;
    // The stock code edit is hidden for kinds 2 and 4, and the export button is shown for kinds 1
    // to 4.
    bool code;
    bool exportShown;
  };
  const Case cases[] = {
      {"历史成交", 1, "信用-历史成交", "CHistoryTradeModel", true, true},
      {"对账单", 2, "信用-对账单", "CQueryAccountStatmentModel", false, true},
      {"历史委托", 3, "信用-历史委托", "CHistoryEntrustModel", true, true},
      {"交割单", 4, "信用-交割单", "CQueryDelieveryModel", false, true},
      {"展期申请结果", 5, "信用-展期申请结果", "CQueryExtendResultModel", true, false},
      {"预约申请查询", 6, "信用-预约申请查询", "CQueryPreCreditModel", true, false},
      {"预约结果查询", 7, "信用-预约结果查询", "CQueryReserveResultModel", true, false},
      {"预约展期申请查询", 8, "信用-预约展期申请查询", "CQueryReserveExtendResultModel", true, false},
  };
  for (const Case& c : cases) {
    auto view = page(c.title);
    SCOPED_TRACE(c.title);
    EXPECT_EQ(view->kind(), c.kind);
    EXPECT_EQ(view->caption()->form().titleLbl->text(), c.caption);
    ASSERT_TRUE(view->model());
    // The class name from the meta object tells the exact model class, which a cast to a common
    // base would not.
    EXPECT_STREQ(view->model()->metaObject()->className(), c.model);
    // The page is not shown here, so isVisible() would be false for every child. isHidden() tells
    // whether the widget itself was hidden explicitly.
    EXPECT_EQ(view->form().stockCodeLedt->isHidden(), !c.code);
    EXPECT_EQ(view->form().stockCodeLbl->isHidden(), !c.code);
    EXPECT_EQ(view->form().exportBtn->isHidden(), !c.exportShown);
    EXPECT_TRUE(view->form().sumBtn->isHidden());
    EXPECT_TRUE(view->form().typeCmb->isHidden());
    EXPECT_EQ(view->form().stockCodeLedt->property("InputType").toInt(), 3);
    EXPECT_EQ(view->form().stockCodeLedt->width(), 120);
    EXPECT_TRUE(view->caption()->refreshButton());
    EXPECT_EQ(view->form().startDateLbl->text(), "起始日期");
    EXPECT_EQ(view->form().endDateDedt->date(), QDate::currentDate());
    // This ties the edit to the function; the dates the function gives are pinned down in the next
    // test.
    EXPECT_EQ(view->form().startDateDedt->date(), CHistoryTradeView::defaultStart(c.kind, QDate::currentDate()));
    EXPECT_EQ(view->form().historyTradeTable->dataModel(), view->model()->getGridModel());
    EXPECT_EQ(view->selectionCaption() != nullptr, c.kind == 6);
    EXPECT_EQ(view->GetElementInfo(), kParams);
  }
}

// Today is passed in, so the expected dates are fixed and do not depend on the day of the run.
TEST_F(HistoryView, DefaultRangesFollowThePageKind) {
  struct Case {
    int kind;
    QDate today;
    QDate start;
  };
  // Kinds 1, 2, 4 and 5 start a month back plus a day: 15 May gives 15 April, then 16 April. A
  // missing day falls back to the month's last: 31 March 2023 gives 28 February, then 1 March.
  // Kind 6 does the same with six months, so 31 August 2024 gives 29 February, then 1 March. For
  // kinds 7 and 8 the start lies 270 days before today.
  const Case cases[] = {{1, {2024, 5, 15}, {2024, 4, 16}}, {5, {2024, 5, 15}, {2024, 4, 16}},
                        {2, {2023, 3, 31}, {2023, 3, 1}},  {4, {2024, 3, 31}, {2024, 3, 1}},
                        {6, {2024, 5, 15}, {2023, 11, 16}}, {6, {2024, 8, 31}, {2024, 3, 1}},
                        {7, {2024, 5, 15}, {2023, 8, 19}}, {8, {2024, 5, 15}, {2023, 8, 19}}};
  for (const Case& c : cases)
    EXPECT_EQ(CHistoryTradeView::defaultStart(c.kind, c.today), c.start) << c.kind << " " << qPrintable(c.today.toString());
}

TEST_F(HistoryView, ThePanelFormHasNoTitleShortLabelsAndANarrowCode) {
  auto view = page("交割单", true);
  // Either way of having no title will do: a hidden label or an empty one.
  EXPECT_TRUE(view->caption()->form().titleLbl->isHidden() || view->caption()->form().titleLbl->text().isEmpty());
  EXPECT_FALSE(view->caption()->refreshButton());
  EXPECT_EQ(view->form().startDateLbl->text(), "日期");
  EXPECT_EQ(view->form().endDateLbl->text(), "至");
  // The full page has 120 here.
  EXPECT_EQ(view->form().stockCodeLedt->width(), 100);
}

TEST_F(HistoryView, QueryHandsTheDatesAndCodeToTheModel) {
  // The first query stays unanswered, so the second press surely meets a running one and the
  // caption keeps its text for the check.
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  trade.answer("411513", ScriptedTrade::rows({}));
  auto view = page("历史成交");
  view->form().startDateDedt->setDate({2024, 1, 2});
  view->form().endDateDedt->setDate({2024, 2, 3});
  view->form().stockCodeLedt->setText("600036");
  // Checked before any query: typing alone passes the code to the model's filter.
  EXPECT_EQ(view->model()->filterStock(), "600036") << "the edit's text filters";
  view->form().queryBtn->click();
  view->form().queryBtn->click();
  ASSERT_EQ(trade.sentCount("411513"), 1) << "two quick presses, one query";
  EXPECT_EQ(trade.sent().first().param("strdate"), "20240102");
  EXPECT_EQ(trade.sent().first().param("enddate"), "20240203");
  EXPECT_EQ(trade.sent().first().param("stkcode"), "600036");
  EXPECT_EQ(view->caption()->form().queryResult->text(), "正在查询...");
  // Without a session a refresh asks nothing and the grid empties.
  view->ClearFormInfo();
  // No answer has come, so it is the clearing that ended the running query and brought the status
  // back to 0.
  EXPECT_EQ(view->model()->getQueryStatus(), 0);
  view->RefreshFormInfo();
  EXPECT_EQ(trade.sentCount(), 1);
}

TEST_F(HistoryView, ReservationApplicationsHaveTheSelectionRow) {
  // Y1 can be withdrawn and Y2 cannot, as their different status codes decide; the checks on
  // column 0 below depend on this pair.
  trade.answer("11360032", ScriptedTrade::rows({{{"kx_sNo", "Y1"}, {"tradeDate", "20240105"}, {"kx_chkStatus", "0"},
                                                 {"kx_status", "0"}},
                                                {{"kx_sNo", "Y2"}, {"kx_chkStatus", "1"}, {"kx_status", "1"}}}));
  auto view = page("预约申请查询");
  // The cast relies on the title giving this model class, which the test of the eight titles
  // checks.
  auto* model = static_cast<CQueryPreCreditModel*>(view->model());
  model->resultBox()->setProperty("answersItself", true);
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  ASSERT_TRUE(view->selectionCaption());
  EXPECT_TRUE(view->selectionCaption()->form().queryResult->isHidden());
  // "全选" leftmost, then "撤单".
  QHBoxLayout* row = view->selectionCaption()->form().mainHLayout;
  // indexOf() gives -1 for a widget that is not in the layout, so the button's presence is
  // asserted before the positions are compared.
  ASSERT_GE(row->indexOf(view->cancelButton()), 0);
  EXPECT_LT(row->indexOf(view->selectAllButton()), row->indexOf(view->cancelButton()));
  EXPECT_EQ(view->form().historyTradeTable->column(0)->editorType(), CreditGrid::EditorType::DelegateAdapter);
  view->selectAllButton()->click();
  EXPECT_EQ(view->selectAllButton()->text(), "全不选");
  // Column 0 holds the tick: 1 is ticked, 0 is not ticked, and -1 marks a row that cannot be
  // ticked. Selecting all leaves the -1 as it is, so Y2 is not included in a withdrawal.
  EXPECT_EQ(model->getGridModel()->getData(0, 0), "1");
  EXPECT_EQ(model->getGridModel()->getData(1, 0), "-1");
  view->selectAllButton()->click();
  EXPECT_EQ(view->selectAllButton()->text(), "全选");
  EXPECT_EQ(model->getGridModel()->getData(0, 0), "0");
  // A grid click ticks, "撤单" withdraws.
  emit view->form().historyTradeTable->cellClicked(model->getGridModel()->index(0, 4));
  EXPECT_EQ(model->getGridModel()->getData(0, 0), "1");
  // The answer has to be in place before the press, because the request goes out as soon as the
  // question is confirmed.
  trade.answer("11360033", ScriptedTrade::rows({{{"kx_sNo", "Y1"}, {"kx_status", "2"}}}));
  DialogResponder responder;
  reply(responder);
  view->cancelButton()->click();
  // The counts cover all functions: the list query is the first request, the withdrawal the
  // second.
  ASSERT_TRUE(trade.waitForSent(2));
  EXPECT_EQ(trade.sentCount("11360033"), 1);
  EXPECT_EQ(trade.sent().at(1).param("kx_sNo"), "Y1");
  // The third answer comes without another press in the test: the withdrawal is followed by a
  // further request.
  ASSERT_TRUE(trade.waitForAnswers(3));
  model->resultBox()->OnclickedCloseBtn();
}

TEST_F(HistoryView, AnExtensionDialogOpensPerClickOnTheOperationAndSendsWhenConfirmed) {
  trade.answer("420618", ScriptedTrade::rows({{{"sysdate", "20240110"}, {"sno", "L1"}, {"stkcode", "600036"},
                                               {"stkname", "招商银行"}, {"begindate", "20240110"},
                                               {"enddate", "20240710"}, {"hsstatus", "0"}},
                                              {{"sno", "L2"}, {"hsstatus", "2"}}}));
  auto view = page("预约结果查询");
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  ComDataModel* grid = view->model()->getGridModel();
  CreditGrid::GridView* table = view->form().historyTradeTable;
  // The first click is on the right row but the wrong column, the second on the right column but
  // on L2, whose hsstatus is 2. Column 0 of L1 meets both conditions.
  emit table->cellClicked(grid->index(0, 3));
  emit table->cellClicked(grid->index(1, 0));
  EXPECT_TRUE(extendDialogs().isEmpty()) << "another column, or a row without the operation";
  emit table->cellClicked(grid->index(0, 0));
  // A window-modal dialog keeps the user's input from its parent, but a signal emitted directly
  // still arrives, so the second dialog can be opened here.
  emit table->cellClicked(grid->index(0, 0));
  QList<CCommonDlg*> dialogs = extendDialogs();
  ASSERT_EQ(dialogs.size(), 2) << "one dialog per click";
  // Deleted directly and not closed, so it is gone at once, and the steps below work on the one
  // that remains.
  delete dialogs.takeLast();
  CCommonDlg* dialog = dialogs.first();
  EXPECT_EQ(dialog->windowTitle(), "预约展期申请");
  EXPECT_EQ(dialog->size(), QSize(350, 350));
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  QStringList labels;
  // The texts are gathered from all labels whatever their place, so moving a label does not matter
  // here, but a changed wording does.
  for (QLabel* l : dialog->findChildren<QLabel*>()) labels << l->text();
  for (const char* text : {"证券代码：", "600036", "招商银行", "流水号：", "L1", "起始日：", "20240110", "原到期日：",
                           "20240710", "展期期限：", "申请融券费率%：", "申请管理费率%：", "需求数量："})
    EXPECT_TRUE(labels.contains(text)) << text;
  // The inputs are found by object name, so renaming one in the dialog makes these lookups return
  // null.
  auto* days = dialog->findChild<QComboBox*>("daysCmb");
  ASSERT_TRUE(days);
  // The period can be typed freely and is not limited to the five entries, which is why it has to
  // be checked before sending.
  EXPECT_TRUE(days->isEditable());
  EXPECT_EQ(days->count(), 5);
  days->setCurrentText("14");
  // Values with fewer decimals than are sent: 8.5 must become 8.50 in both the question and the
  // request.
  dialog->findChild<QDoubleSpinBox*>("usedRateSpin")->setValue(8.5);
  dialog->findChild<QDoubleSpinBox*>("unusedRateSpin")->setValue(1.25);
  dialog->findChild<QSpinBox*>("qtySpin")->setValue(500);
  EXPECT_EQ(dialog->findChild<QSpinBox*>("qtySpin")->maximum(), 999999999);
  auto* extend = dialog->findChild<QPushButton*>("extendBtn");
  ASSERT_TRUE(extend);
  EXPECT_EQ(extend->width(), 80);

  DialogResponder responder;
  // What is sent is checked before the question: a notice, nothing asked.
  const struct {
    const char* days;
    int qty;
    const char* error;
  } refused[] = {{"", 500, "请输入正确的展期期限!"},
                 {"0", 500, "请输入正确的展期期限!"},
                 {"7天", 500, "请输入正确的展期期限!"},
                 {"14", 0, "请输入正确的需求数量!"}};
  for (const auto& r : refused) {
    days->setCurrentText(QString::fromUtf8(r.days));
    dialog->findChild<QSpinBox*>("qtySpin")->setValue(r.qty);
    // Each refusal shows one notice and takes one reply. The record is cleared at the end of each
    // round, so a count of one holds for every row.
    reply(responder);
    extend->click();
    ASSERT_EQ(shown.size(), 1) << r.days;
    EXPECT_EQ(shown.at(0).text, QString::fromUtf8(r.error)) << r.days;
    shown.clear();
  }
  // The last refused row left the quantity at 0, so valid values are put back before the question
  // can appear.
  days->setCurrentText("14");
  dialog->findChild<QSpinBox*>("qtySpin")->setValue(500);
  // The false declines the question; it must then end without a request.
  reply(responder, false);
  extend->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).title, "委托确认");
  EXPECT_EQ(shown.at(0).text,
            "是否展期预约流水号为 [L1] 的锁券？\n展期期限：14天\n申请融券费率：8.50%\n申请管理费率：1.25%\n需求数量：500")
      << "every value sent";
  EXPECT_EQ(trade.sentCount("420620"), 0) << "declined";
  trade.answer("420620", ScriptedTrade::rows({{{"applysno", "E9"}}}));
  // Both replies are queued ahead, as the two dialogs come one after the other from a single
  // press.
  reply(responder);  // the question
  reply(responder);  // the answer's notice
  extend->click();
  // The first answer was the list's. Neither the refused inputs nor the declined question sent
  // anything, so the extension is the second.
  ASSERT_TRUE(trade.waitForAnswers(2));
  const auto sent = trade.sent().last();
  EXPECT_EQ(sent.funcid, "420620");
  EXPECT_EQ(sent.param("sno"), "L1");
  // The date comes from the clicked row, not from the current day.
  EXPECT_EQ(sent.param("sysdate"), "20240110");
  EXPECT_EQ(sent.param("app_delaydays"), "14");
  EXPECT_EQ(sent.param("app_usedfeerate"), "8.50");
  EXPECT_EQ(sent.param("app_unusedfeerate"), "1.25");
  EXPECT_EQ(sent.param("app_delayqty"), "500");
  // The notice appears after the answer has been counted, so it is waited for. The three dialogs
  // are the declined question, the accepted question and the notice.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 3; }, orvex::testing::kEventMs));
  EXPECT_EQ(shown.at(2).text, "申请编号为E9");
  EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
  dialog->close();
}

// An extension whose answer timed out locks the page's sends: the open
// dialog's 展期 button is disabled (it looks as it acts) until a refresh
// has answered; no second dialog opens meanwhile.
TEST_F(HistoryView, ALockedExtensionButtonIsDisabledUntilARefreshAnswered) {
  // Used for both list answers, so the operation is on offer again after the refresh and only the
  // lock can stop the second dialog.
  const QJsonObject row{{"sysdate", "20240110"}, {"sno", "L1"},          {"stkcode", "600036"}, {"stkname", "招商银行"},
                        {"begindate", "20240110"}, {"enddate", "20240710"}, {"hsstatus", "0"}};
  trade.answer("420618", ScriptedTrade::rows({row}));
  auto view = page("预约结果查询");
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  CreditGrid::GridView* table = view->form().historyTradeTable;
  const QModelIndex operation = view->model()->getGridModel()->index(0, 0);
  emit table->cellClicked(operation);
  ASSERT_EQ(extendDialogs().size(), 1);
  CCommonDlg* first = extendDialogs().first();
  // The same button is followed through the whole test: enabled, locked and freed, without its
  // dialog being opened anew.
  auto* extend = first->findChild<QPushButton*>("extendBtn");
  ASSERT_TRUE(extend);
  EXPECT_TRUE(extend->isEnabled());
  // With a quantity of 0 the press would be refused before sending. The period is left as the
  // dialog starts with it, which passes the check.
  first->findChild<QSpinBox*>("qtySpin")->setValue(500);

  DialogResponder responder;
  trade.answer("420620", ScriptedTrade::timeout());
  reply(responder);  // the question
  reply(responder);  // the outcome's notice
  extend->click();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The timeout counts as an answer, but the guard may change its state a little later, so that
  // state is polled instead of being read once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->sendGuard()->ready(); }, orvex::testing::kEventMs));
  EXPECT_FALSE(extend->isEnabled()) << "locked: it looks so";
  emit table->cellClicked(operation);
  EXPECT_EQ(extendDialogs().size(), 1) << "no second dialog while locked";

  trade.answer("420618", ScriptedTrade::rows({row}));
  // Counted relative to the present number, so the wait is for an answer that arrives after the
  // refresh has been asked for.
  const int before = trade.answered();
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->sendGuard()->ready(); }, orvex::testing::kEventMs));
  EXPECT_TRUE(extend->isEnabled()) << "freed by the refresh's answer";
  emit table->cellClicked(operation);
  const QList<CCommonDlg*> dialogs = extendDialogs();
  // The dialog from before the lock is still open, and the new click adds one.
  ASSERT_EQ(dialogs.size(), 2);
  for (CCommonDlg* d : dialogs) EXPECT_TRUE(d->findChild<QPushButton*>("extendBtn")->isEnabled());
  for (CCommonDlg* d : dialogs) d->close();
}

// With kind 0 there is no model, so each of these calls has to return before it uses one; a
// missing check would crash here instead of failing an expectation.
TEST_F(HistoryView, AnUnknownTitleHasNoModelAndItsOperationsDoNothing) {
  auto view = page("别的");
  EXPECT_EQ(view->kind(), 0);
  EXPECT_FALSE(view->model());
  view->queryClicked();
  view->RefreshFormInfo();
  view->ClearFormInfo();
  view->selectAll();
  view->textChanged("600000");
  view->form().queryBtn->click();
  EXPECT_EQ(trade.sentCount(), 0);
}

TEST_F(HistoryView, TheExportMapFollowsThePageKind) {
  struct Case {
    const char* title;
    const char* funcid;
    // The keys a kind has beyond those common to all pages.
    QStringList extra;
  };
  const Case cases[] = {{"历史成交", "411513", {}},
                        {"对账单", "411521", {"digestid", "printflag"}},
                        {"历史委托", "411511", {"ordersno"}},
                        {"交割单", "411520", {"bizdate", "sno", "printflag"}},
                        {"展期申请结果", "", {}},
                        {"预约申请查询", "", {}},
                        {"预约结果查询", "", {}},
                        {"预约展期申请查询", "", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto view = page(c.title);
    const QMap<QString, QString> map = view->exportParameters();
    EXPECT_EQ(map.value("funcid"), c.funcid);
    // QMap::value() gives an empty string for an absent key as well. Kinds 5 to 8 expect an empty
    // id, so the presence of the key is checked separately.
    EXPECT_TRUE(map.contains("funcid"));
    EXPECT_EQ(map.value("custid"), "120000888");
    EXPECT_EQ(map.value("fundid"), "120000889");
    EXPECT_EQ(map.value("title"), c.title);
    // These keys must be there but empty: even the two dates are not filled in from the page's
    // edits.
    for (const char* key : {"qryflag", "count", "poststr", "market", "secuid", "stkcode", "bankcode", "strdate", "enddate"})
      EXPECT_TRUE(map.contains(key) && map.value(key).isEmpty()) << key;
    for (const QString& key : c.extra) EXPECT_TRUE(map.contains(key)) << key.toStdString();
    // Of the extra keys this one has a preset value; for the others their presence is enough.
    if (c.extra.contains("printflag")) {
      EXPECT_EQ(map.value("printflag"), "0");
    }
    // Both column lists are joined with commas in the model's own order.
    EXPECT_EQ(map.value("columns"), view->model()->getAllColumns().join(","));
    EXPECT_EQ(map.value("server_columns"), view->model()->getAllServerColumns().join(","));
  }
}

// "批量导出" opens the batch export on this page with the page's map.
TEST_F(HistoryView, TheExportButtonOpensTheBatchExportWithThePagesMap) {
  auto view = page("历史委托");
  view->show();
  QString title;
  ExportWorker::Params given;
  QWidget* parent = nullptr;
  DialogResponder responder;
  // Set up before the press, because the dialog is opened and ended while click() runs. What the
  // checks need is copied out here, as the dialog may be gone afterwards.
  responder.act([&](QDialog* d) {
    title = d->windowTitle();
    parent = d->parentWidget();
    if (auto* worker = d->findChild<ExportWorker*>()) given = worker->params();
    // Ends the dialog with the rejected result and without starting the export.
    d->done(0);
  });
  const int sentBefore = trade.sentCount();
  view->form().exportBtn->click();
  EXPECT_EQ(title, QStringLiteral("数据批量导出"));
  EXPECT_EQ(parent, view.get());
  EXPECT_EQ(given.value("funcid"), "411511");
  EXPECT_EQ(given.value("title"), "历史委托");
  EXPECT_EQ(given.value("custid"), "120000888");
  EXPECT_EQ(trade.sentCount(), sentBefore) << "nothing is asked before the user starts the run";
}

TEST_F(HistoryView, TheFactoryMakesEveryHistoryRow) {
  // The page types have to be registered before createPage() can find them.
  credit::setUpModule();
  struct Case {
    const char* type;
    int kind;
    // Null where the title is not checked. The one row that has a title is also the one expected
    // in the panel form, so kind 4 appears twice, as page and as panel.
    const char* windowTitle;
  };
  const Case cases[] = {{"query_history_entrust", 3, nullptr}, {"query_history_deal", 1, nullptr},
                        {"query_account_statment", 2, nullptr}, {"query_delievery", 4, nullptr},
                        {"extend_result", 5, nullptr},          {"query_pre_credit", 6, nullptr},
                        {"query_reserve_result", 7, nullptr},   {"query_reserve_extend_result", 8, nullptr},
                        {"panel_delievery", 4, "交割单(信用)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The caller owns the page made by the factory, so it is put into a unique_ptr at once.
    std::unique_ptr<CZoTradePage> made(credit::createPage(c.type, kParams, &trade));
    // The cast gives null for a page of another class, which the assertion then reports together
    // with the type name.
    auto* view = qobject_cast<CHistoryTradeView*>(made.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->kind(), c.kind);
    if (c.windowTitle) {
      EXPECT_EQ(view->windowTitle(), c.windowTitle);
      EXPECT_FALSE(view->caption()->refreshButton()) << "the panel form";
    }
  }
}

// Every kind, the panel page, kind 6 ticked and the extension dialog.
TEST_F(HistoryView, ScreenshotsInBothSkins) {
  credit::setUpModule();
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  // The rows for kinds 6 and 7 are scripted once, although both skins refresh the pages. The
  // answer serves again in the second round, where a row is still needed to open the dialog.
  trade.answer("11360032", ScriptedTrade::rows({{{"kx_sNo", "Y1"}, {"tradeDate", "20240105"}, {"kx_chkStatus", "0"},
                                                 {"kx_status", "0"}, {"kx_usedFeeRate", ".085"}, {"stkCode", "600036"},
                                                 {"kx_stkName", "招商银行"}, {"kx_market", "1"}},
                                                {{"kx_sNo", "Y2"}, {"tradeDate", "20240106"}, {"kx_chkStatus", "1"},
                                                 {"kx_status", "1"}, {"stkCode", "600000"}, {"kx_market", "1"}}}));
  trade.answer("420618", ScriptedTrade::rows({{{"sysdate", "20240110"}, {"sno", "L1"}, {"stkcode", "600036"},
                                               {"stkname", "招商银行"}, {"lockqty", "500"}, {"backqty", "100"},
                                               {"usedqty", "150"}, {"begindate", "20240110"}, {"enddate", "20240710"},
                                               {"hsstatus", "0"}}}));
  const char* const titles[] = {"历史成交", "对账单", "历史委托", "交割单", "展期申请结果", "预约申请查询", "预约结果查询",
                                "预约展期申请查询"};
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    // The style sheet is applied before the size is set and the page is shown, and the short wait
    // lets layout and painting finish before the picture is taken.
    auto shoot = [&](QWidget* w, const QString& name) {
      OrvexSkin::CSkin::Instance()->setStyleSheet(w);
      w->resize(1032, 300);
      w->show();
      QTest::qWait(50);
      EXPECT_TRUE(w->grab().save(QString("%1/history_view_%2_%3.png").arg(SCREENSHOT_DIR, name, skin)));
    };
    // Counted along with the titles, so their order has to stay that of the kinds, or the special
    // steps for 6 and 7 would meet the wrong page.
    int kind = 1;
    for (const char* title : titles) {
      auto view = page(title);
      // These two get rows, because one is to show a tick and the other has to open its dialog;
      // the others are pictured without a query.
      if (kind == 6 || kind == 7) {
        if (kind == 6) static_cast<CQueryPreCreditModel*>(view->model())->resultBox()->setProperty("answersItself", true);
        const int before = trade.answered();
        view->RefreshFormInfo();
        ASSERT_TRUE(trade.waitForAnswers(before + 1));
      }
      // Ticks the first row before the picture, so that it shows the selection.
      if (kind == 6) emit view->form().historyTradeTable->cellClicked(view->model()->getGridModel()->index(0, 0));
      shoot(view.get(), QString("kind%1").arg(kind));
      if (kind == 7) {
        emit view->form().historyTradeTable->cellClicked(view->model()->getGridModel()->index(0, 0));
        QList<CCommonDlg*> dialogs = extendDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        // The dialog is a window of its own, so the style is applied to it separately.
        OrvexSkin::CSkin::Instance()->setStyleSheet(dialogs.first());
        QTest::qWait(50);
        EXPECT_TRUE(dialogs.first()->grab().save(QString("%1/history_view_extend_dialog_%2.png").arg(SCREENSHOT_DIR, skin)));
        // Locked by an extension whose outcome is unknown.
        view->sendGuard()->begin("420620");
        view->sendGuard()->timedOut();
        QTest::qWait(50);
        EXPECT_TRUE(dialogs.first()->grab().save(
            QString("%1/history_view_extend_dialog_locked_%2.png").arg(SCREENSHOT_DIR, skin)));
        // Removed before the page itself goes; the round with the next skin again expects exactly
        // one dialog.
        delete dialogs.first();
      }
      ++kind;
    }
    // The panel form is made from the same title as kind 4, so its picture can be compared with
    // that of the full page.
    auto panel = page("交割单", true);
    shoot(panel.get(), "panel");
  }
}

}  // namespace
