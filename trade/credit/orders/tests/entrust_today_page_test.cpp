// Today's orders page as a user drives it: the factory's three uses, the
// group cancels over the displayed rows, select-same-stock and select-all,
// shortcut keys, the bus command of the compact panel, the filter box,
// button fitting and paging on scrolling; screenshots in both skins.
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "common/dialogs/trade_config.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/entrust_today_view.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/orders/tests/entrust_today_fixture.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using todaytest::orderRow;
using todaytest::TodayTest;

// Fixture in which a real page works against the scripted trade object: a test queues answers by
// function number, acts through buttons, cells or slots, then compares the grid with the requests
// that `trade` recorded. 420510 queries all of today's orders, 420414 the cancelable ones, and
// 420413 cancels one order.
class PageTest : public TodayTest {
 protected:
  // A today's-orders page showing `rows`.
  std::unique_ptr<CEntrustTodayView> page(const QList<QJsonObject>& rows, bool panel = false) {
    // With both flags false the page is neither the embedded list nor the cancel page, so its
    // reload asks 420510, which is the answer queued below.
    auto view = std::make_unique<CEntrustTodayView>(&trade, params, false, false, nullptr, panel);
    view->resize(900, 320);
    trade.answer("420510", ScriptedTrade::rows(rows));
    // Taken before the reload, as a test may call page() several times on one trade object;
    // waiting for before + 1 then means this query and not an earlier one.
    const int before = trade.answered();
    view->RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAnswers(before + 1));
    return view;
  }
  // Column 0 holds the check state as text: "1" checked, "0" unchecked, "-1" for an order that
  // cannot be cancelled and so cannot be checked.
  static QString check(const CEntrustTodayView& view, int row) { return view.model()->getGridModel()->getData(row, 0); }
  // Waits until the page's batch is sent (its cancels go from the event
  // loop, 10 ms apart) and `n` cancels were sent in all.
  bool waitForCancels(const CEntrustTodayView& view, int n) const {
    // Both halves are needed: cancelling() is also false before a batch starts, and the count
    // alone would not show that further cancels are still to come. `n` counts from the start of
    // the test, so a caller with earlier cancels adds those.
    return orvex::testing::waitUntil(
        [&] { return !view.model()->cancelling() && trade.sentCount("420413") >= n; });
  }
  // The order numbers of the last `n` cancels sent.
  QStringList cancelled(int n) const {
    // The log holds requests of other kinds too, so the cancels are picked out by function number,
    // in the order they were sent.
    QStringList out;
    const QList<ScriptedTrade::Sent> all = trade.sent();
    for (const ScriptedTrade::Sent& s : all)
      if (s.funcid == "420413") out << s.param("ordersno");
    // Cancels of earlier runs stay in the log, hence only the tail. Callers wait for at least `n`
    // cancels first, which keeps the start from going below zero.
    return out.mid(out.size() - n);
  }
  // The mixed book: buys and sells of two stocks, one final order.
  QList<QJsonObject> mixed() const {
    // Row i carries order number 5000 + i. Rows 0, 2 and 4 are buys, 1 and 3 sells; row 2 has
    // status 8 and is final, so the cancelable orders are 5000, 5001, 5003 and 5004.
    return {orderRow(0, {{"bsflag2", "01"}, {"stkcode", "600000"}}),
            orderRow(1, {{"bsflag2", "02"}, {"stkcode", "600036"}, {"creditdigestid", "c"}}),
            orderRow(2, {{"bsflag2", "01"}, {"stkcode", "600036"}, {"orderstatus", "8"}}),
            orderRow(3, {{"bsflag2", "02"}, {"stkcode", "600000"}, {"creditdigestid", "c"}}),
            orderRow(4, {{"bsflag2", "01"}, {"stkcode", "600036"}})};
  }
};

TEST_F(PageTest, TheFactorysThreeUsesAndTheEmbeddedList) {
  struct Row {
    const char* type;
    const char* title;  // "" for no caption title
    bool filterShown;
    int columns;
    const char* windowTitle;
  };
  // The cancel page starts with its filter on, so it hides the box, and it has one column fewer
  // than the two others.
  const Row rows[] = {{"cancel", "信用-委托撤单", false, 15, "CEntrustTodayView"},
                      {"query_entrust", "信用-当日委托", true, 16, "CEntrustTodayView"},
                      {"panel_entrust", "", true, 16, "当日委托(信用)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    std::unique_ptr<CZoTradePage> made(credit::createPage(row.type, params, &trade));
    ASSERT_TRUE(made);
    // Must hold before the static_cast below, which would be undefined on a page of another class.
    ASSERT_STREQ(made->metaObject()->className(), "CEntrustTodayView");
    auto* view = static_cast<CEntrustTodayView*>(made.get());
    EXPECT_EQ(view->GetElementInfo(), params);
    // Only the panel gets a window title of its own; the two other uses keep the class name there.
    EXPECT_EQ(view->windowTitle(), row.windowTitle);
    ASSERT_TRUE(view->caption());
    EXPECT_EQ(view->caption()->form().titleLbl->text(), row.title);
    // `*row.title` is the first character, so "" reads as 0: a use without a caption title must
    // have no refresh button, and the others must have one.
    EXPECT_EQ(view->caption()->refreshButton() != nullptr, *row.title != 0) << "the panel has no refresh button";
    EXPECT_EQ(!view->form().canBeCanceledCbx->isHidden(), row.filterShown);
    EXPECT_EQ(view->model()->getGridModel()->columnCount(), row.columns);
    EXPECT_EQ(view->font().family(), "Noto Sans CJK SC");
    EXPECT_EQ(view->model()->filterFlag(), std::string(row.type) == "cancel");
  }
  // The cancel-page flag is true as well, yet filterFlag() must stay off: the embedded list starts
  // unfiltered and leaves filtering to its check box.
  CEntrustTodayView embedded(&trade, params, true, true, nullptr, false);
  EXPECT_FALSE(embedded.caption());
  EXPECT_TRUE(embedded.model()->extended());
  EXPECT_FALSE(embedded.model()->filterFlag());
}

TEST_F(PageTest, TheCaptionCountsAndTheFilterBoxReloads) {
  std::unique_ptr<CEntrustTodayView> view = page(mixed());
  EXPECT_EQ(view->caption()->form().queryResult->text(), "查询结果：共「5」条记录");
  EXPECT_EQ(view->getTableCount(), 5);
  // One row against the five already shown: a count of 1 afterwards proves that the filtered
  // answer replaced the rows, where appending would give 6.
  trade.answer("420414", ScriptedTrade::rows({orderRow(9)}));
  const int before = trade.answered();
  view->form().canBeCanceledCbx->setChecked(true);
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(trade.sent().last().funcid, "420414");
  EXPECT_EQ(view->getTableCount(), 1);
}

TEST_F(PageTest, TheEmbeddedListsFilterHidesTheAmount) {
  CEntrustTodayView view(&trade, params, true, true, nullptr, false);
  trade.answer("420510", ScriptedTrade::rows({orderRow(0)}));
  trade.answer("420414", ScriptedTrade::rows({orderRow(0)}));
  view.RefreshFormInfo();
  // The trade object is fresh in each test, so plain totals do here: 1 is the first load, 2 the
  // filtered reload.
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(trade.sent().last().param("bankcode"), "B01");
  const int amount = view.model()->getColumnIndexByName("成交金额");
  // Stops the test if the column has moved or is missing, before the hidden checks below use its
  // index.
  ASSERT_EQ(amount, 14);
  view.form().canBeCanceledCbx->setChecked(true);
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(trade.sent().last().funcid, "420414");
  EXPECT_TRUE(view.form().entrustTable->isColumnHidden(amount));
  // Checked with no wait in between: the column has to come back at once, not when an answer
  // arrives.
  view.form().canBeCanceledCbx->setChecked(false);
  EXPECT_FALSE(view.form().entrustTable->isColumnHidden(amount));
}

TEST_F(PageTest, GroupCancelsTakeTheirRows) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop run the three group cancels, each called below through
    // `->*`.
    void (CEntrustTodayView::*run)();
    const char* question;
    QStringList orders;
  };
  // 5002 is in none of the lists: it is a buy, but final. "all" also keeps the grid's order,
  // mixing buys and sells.
  const Case cases[] = {
      {"all", &CEntrustTodayView::cancelAll, "是否撤销全部可撤委托？", {"5000", "5001", "5003", "5004"}},
      {"buys", &CEntrustTodayView::cancelBuy, "是否撤销全部买入委托？", {"5000", "5004"}},
      {"sells", &CEntrustTodayView::cancelSell, "是否撤销全部卖出委托？", {"5001", "5003"}},
  };
  // At 1 a group cancel asks first; at 0, as in later tests, it sends without a question.
  trade.GetConfig()->iCancleConfirm = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CEntrustTodayView> view = page(mixed());
    // Baseline for this case, since the cancels of the cases before it stay counted: the second
    // case starts at 4 and expects 4 + 2.
    const int sent = trade.sentCount("420413");
    trade.answer("420413", ScriptedTrade::rows({}));
    {
      DialogResponder responder;
      QStringList questions;
      // The responder's steps are used up in order, one for each dialog, so the question's answer
      // must be queued ahead of the step for the result box.
      todaytest::answerQuestion(responder, &questions, true);
      responder.act([](QDialog*) {});  // the result box stays open
      // Read before the run; taken later, it could already include some of this batch's answers
      // and the wait below would ask for too many.
      const int answers = trade.answered();
      (view.get()->*c.run)();
      ASSERT_TRUE(waitForCancels(*view, sent + c.orders.size()));
      EXPECT_EQ(cancelled(c.orders.size()), c.orders);
      EXPECT_EQ(questions, QStringList{c.question});
      EXPECT_TRUE(view->model()->resultBox()->isVisible());
      // The next run waits for these answers.
      ASSERT_TRUE(trade.waitForAnswers(answers + c.orders.size())) << "the cancels' answers";
      // The box was left open on purpose, so it is put away before the refused run begins.
      view->model()->resultBox()->hide();
    }
    // A refused question sends nothing.
    DialogResponder refuse;
    QStringList questions;
    todaytest::answerQuestion(refuse, &questions, false);
    (view.get()->*c.run)();
    // The total is still that of the confirmed run, so the refusal added nothing.
    EXPECT_EQ(trade.sentCount("420413"), sent + c.orders.size());
    // One recorded question shows that the dialog did come up, so it was the "no" that stopped the
    // cancels.
    EXPECT_EQ(questions.size(), 1);
  }
}

TEST_F(PageTest, CancelSelectedNeedsCheckedRows) {
  std::unique_ptr<CEntrustTodayView> view = page(mixed());
  trade.GetConfig()->iCancleConfirm = 1;
  {
    // The scope ends this responder before the one for the question is made further down.
    DialogResponder responder;
    QList<credittest::Notice> notices;
    credittest::answerNotice(responder, &notices);
    // With no row checked, a notice takes the place of the question. click() returns only after
    // the notice is closed, so its text can be compared right away.
    view->form().calcelSelectedBtn->click();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().title, "撤单");
    EXPECT_EQ(notices.first().text, "请先选中想要撤单的委托！");
    EXPECT_EQ(trade.sentCount("420413"), 0);
  }
  ComDataModel* grid = view->model()->getGridModel();
  // Row 3 is clicked before row 1, yet the cancels are expected as 5001, 5003: they follow the
  // grid's order and not the order of the clicks.
  view->onCellCliecked(grid->index(3, 0));
  view->onCellCliecked(grid->index(1, 0));
  view->onCellCliecked(grid->index(2, 0));  // final: stays -1
  view->onCellCliecked(grid->index(4, 5));  // not the check column
  // Row 2 shows that a click cannot check a final order, row 4 that a click outside column 0
  // leaves the check state alone.
  EXPECT_EQ((QStringList{check(*view, 1), check(*view, 2), check(*view, 3), check(*view, 4)}),
            (QStringList{"1", "-1", "1", "0"}));
  DialogResponder responder;
  QStringList questions;
  todaytest::answerQuestion(responder, &questions, true);
  responder.act([](QDialog*) {});  // the result box stays open
  view->form().calcelSelectedBtn->click();
  EXPECT_EQ(questions, QStringList{"是否撤销全部选中委托？"});
  ASSERT_TRUE(waitForCancels(*view, 2));
  EXPECT_EQ(cancelled(2), (QStringList{"5001", "5003"}));
  view->model()->resultBox()->hide();
}

TEST_F(PageTest, NothingCancelableAsksThenSaysSo) {
  std::unique_ptr<CEntrustTodayView> view = page({orderRow(0, {{"orderstatus", "6"}})});
  // A single order of status 6, which is final, so the page has a row but nothing to cancel.
  trade.GetConfig()->iCancleConfirm = 1;
  DialogResponder responder;
  QStringList questions;
  todaytest::answerQuestion(responder, &questions, true);
  QList<credittest::Notice> notices;
  // Queued second because the page asks first and looks for cancelable orders only after a yes; in
  // the other order the notice's step would meet the question.
  credittest::answerNotice(responder, &notices);
  view->form().cancelAllBtn->click();
  EXPECT_EQ(questions, QStringList{"是否撤销全部可撤委托？"});
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices.first().text, "无对应可撤委托！");
  EXPECT_EQ(trade.sentCount("420413"), 0);
}

TEST_F(PageTest, RowsTheGridDoesNotShowTakePartInNothing) {
  std::unique_ptr<CEntrustTodayView> view = page(mixed());
  CreditGrid::GridView* grid = view->form().entrustTable;
  // Sorted by 证券代码 descending, then the first shown row hidden.
  grid->sortByModelColumn(3, CreditGrid::SortDescending);
  // Lists model row numbers in display order: shown[0] is the model row at the top. It is taken
  // before the hiding, so it still names the row that disappears.
  const QVector<int> shown = grid->displayedRows();
  ASSERT_EQ(shown.size(), 5);
  EXPECT_EQ(view->model()->getGridModel()->getData(shown[0], 3), "600036");
  // Takes a position on screen, not a model row: 0 is the top line, which after the sort is model
  // row shown[0].
  grid->setRowHidden(0, true);
  view->form().selectAllBtn->click();
  // "0" also tells that the hidden row is a cancelable one; for the final order it would be "-1".
  EXPECT_EQ(check(*view, shown[0]), "0") << "the hidden row is left alone";
  EXPECT_EQ(view->form().selectAllBtn->text(), "全不选");
  trade.GetConfig()->iCancleConfirm = 0;
  view->cancelAll();
  // Five rows less the hidden one and the final one leave three cancels.
  ASSERT_TRUE(waitForCancels(*view, 3));
  // Display order, without the hidden row and the final order.
  QStringList expected;
  // Starts at 1 to pass over the hidden row. The list is built from `shown` because three orders
  // share 600036 and the sort decides how they stand among themselves.
  for (int i = 1; i < shown.size(); ++i)
    if (check(*view, shown[i]) != "-1") expected << view->model()->getGridModel()->getData(shown[i], 1);
  EXPECT_EQ(expected.size(), 3);
  EXPECT_EQ(cancelled(expected.size()), expected);
  // The total is compared as well, since cancelled(3) looks at the last three only and would not
  // notice a fourth sent before them.
  EXPECT_EQ(trade.sentCount("420413"), 3);
  view->model()->resultBox()->hide();
}

TEST_F(PageTest, SelectSameStockAndSelectAll) {
  std::unique_ptr<CEntrustTodayView> view = page(mixed());
  ComDataModel* grid = view->model()->getGridModel();
  {
    DialogResponder responder;
    QList<credittest::Notice> notices;
    credittest::answerNotice(responder, &notices);
    // No row is checked yet, so there is no stock to go by and the page shows a notice.
    view->selectCurrentStock();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().title, "提示");
    EXPECT_EQ(notices.first().text, "请选择一只股票！");
  }
  view->onCellCliecked(grid->index(1, 0));  // 600036
  // Row 4 has the same stock and gets checked; row 2 has it too, but is final and stays "-1".
  view->selectCurrentStock();
  EXPECT_EQ((QStringList{check(*view, 0), check(*view, 1), check(*view, 2), check(*view, 3), check(*view, 4)}),
            (QStringList{"0", "1", "-1", "0", "1"}));
  view->onCellCliecked(grid->index(0, 0));  // and 600000
  {
    DialogResponder responder;
    QList<credittest::Notice> notices;
    credittest::answerNotice(responder, &notices);
    // Rows 0, 1 and 4 are checked now, in two stocks, so the page cannot tell which one is meant
    // and refuses.
    view->selectCurrentStock();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().text, "您已选中多只股票，无法进行该操作！");
  }
  // Starts from a mix of checked and unchecked rows: the first call checks every cancelable row
  // instead of flipping each, and the second clears them.
  view->onSelectAllClicked();
  EXPECT_EQ((QStringList{check(*view, 0), check(*view, 1), check(*view, 2), check(*view, 3), check(*view, 4)}),
            (QStringList{"1", "1", "-1", "1", "1"}));
  view->onSelectAllClicked();
  EXPECT_EQ((QStringList{check(*view, 0), check(*view, 1), check(*view, 2), check(*view, 3), check(*view, 4)}),
            (QStringList{"0", "0", "-1", "0", "0"}));
  EXPECT_EQ(view->form().selectAllBtn->text(), "全选");
  // Switches select-all on once more, so that the reload has a state to forget.
  view->onSelectAllClicked();
  trade.answer("420510", ScriptedTrade::rows({}));
  view->RefreshFormInfo();
  // Compared without waiting for the answer: the text goes back when the reload starts.
  EXPECT_EQ(view->form().selectAllBtn->text(), "全选") << "a reload forgets select-all";
}

TEST_F(PageTest, ShortcutTextsAndKeys) {
  // A reference into the live configuration, so a later change through `keys` reaches the page
  // that is already open.
  auto& keys = trade.GetConfig()->shortcutCredit;
  // The keys are set before page() builds the view, because the button texts that carry them are
  // compared right after it.
  keys.sAllCancle = "";
  keys.sBuyCancle = "Alt+B";
  keys.sSellCancle = "Ctrl+Shift+S";
  std::unique_ptr<CEntrustTodayView> view = page(mixed());
  EXPECT_EQ(view->form().cancelAllBtn->text(), "全撤") << "no key, no empty brackets";
  EXPECT_EQ(view->form().cancelBuyBtn->text(), "撤买(Alt+B)");
  EXPECT_EQ(view->form().cancelSellBtn->text(), "撤卖(Ctrl+Shift+S)");
  trade.GetConfig()->iCancleConfirm = 0;
  trade.answer("420413", ScriptedTrade::rows({}));
  int answers = trade.answered();
  DialogResponder responder;
  responder.act([](QDialog*) {});  // the result box stays open
  QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::AltModifier);
  // The key goes to a child button and not to the page, as it would when the child has the focus;
  // the page must still act on it and the event must end up accepted.
  EXPECT_TRUE(QCoreApplication::sendEvent(view->form().toolButton, &press) && press.isAccepted());
  ASSERT_TRUE(waitForCancels(*view, 2));
  EXPECT_EQ(cancelled(2), (QStringList{"5000", "5004"})) << "Alt+B ran 撤买";
  // The first batch has to be answered in full before the next one starts, or its late answers
  // would count towards the second wait.
  ASSERT_TRUE(trade.waitForAnswers(answers + 2)) << "the cancels' answers";
  view->model()->resultBox()->hide();
  QKeyEvent other(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier);
  const int sent = trade.sentCount("420413");
  // A key bound to none of the three cancels returns false, which tells the caller that it was not
  // used.
  EXPECT_FALSE(view->handleShortCut("Alt+X"));
  EXPECT_EQ(trade.sentCount("420413"), sent);
  // Read at the time of the call.
  keys.sSellCancle = "F9";
  // The earlier step was spent on the first batch's box, so the second showing needs one of its
  // own.
  responder.act([](QDialog*) {});  // the result box again
  answers = trade.answered();
  EXPECT_TRUE(view->handleShortCut("F9"));
  // Four in all: the two buys from Alt+B and the two sells from F9.
  ASSERT_TRUE(waitForCancels(*view, 4));
  EXPECT_EQ(cancelled(2), (QStringList{"5001", "5003"}));
  ASSERT_TRUE(trade.waitForAnswers(answers + 2)) << "the cancels' answers";
  view->model()->resultBox()->hide();
}

TEST_F(PageTest, OnlyThePanelReloadsOnTheBusCommand) {
  for (bool panel : {true, false}) {
    SCOPED_TRACE(panel);
    std::unique_ptr<CEntrustTodayView> view = page({orderRow(0)}, panel);
    const int sent = trade.sentCount("420510");
    // Two rows against the one on display, so the reload can be seen in the row count.
    trade.answer("420510", ScriptedTrade::rows({orderRow(0), orderRow(1)}));
    view->onModuleMessage("Stock", R"({"cmd":"refreshtabledata"})");
    view->onModuleMessage("Stock", R"({"cmd":"Other"})");
    view->onModuleMessage("Stock", "not json");
    // Of the three messages only the first may cause a query, and only in the panel: another
    // command and text that is not JSON are both passed over.
    EXPECT_EQ(trade.sentCount("420510"), sent + (panel ? 1 : 0));
    if (panel) {
      // Waits until everything sent so far has been answered, the reload included.
      ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
      EXPECT_EQ(view->getTableCount(), 2);
    } else {
      trade.answer("420510", ScriptedTrade::rows({}));  // left for nobody
      (void)0;
    }
  }
}

// Every button stays within reach: at a panel's width, or in the
// standalone window's narrow orders tab (only 撤单 fitted there, 全撤, 全选
// and 撤买 were hidden), the row goes on in more lines, the buttons in
// their order, each whole and inside the page, and the grid below them.
TEST_F(PageTest, EveryButtonShowsInLinesAsTheWidthAllows) {
  for (const bool cancelPage : {false, true}) {  // with the check box, without
    CEntrustTodayView view(&trade, params, false, cancelPage, nullptr, false);
    view.show();
    // The order in which the buttons must be read, line by line; the loop below compares each
    // button with the one before it in this list.
    const QList<QPushButton*> order{view.form().calcelSelectedBtn, view.form().cancelAllBtn,
                                    view.form().selectAllBtn,      view.form().cancelBuyBtn,
                                    view.form().cancelSellBtn,     view.form().markSameStockBtn};
    int lines = 0;
    // The widths must go down, as each line count is compared with that of the wider page before
    // it.
    for (int width : {900, 420, 220}) {
      view.resize(width, 300);
      view.changeSize(false);
      // Layout requests are posted events, so they are delivered and the layout is activated
      // before any geometry is read; otherwise the positions could be those of the previous width.
      QCoreApplication::sendPostedEvents();
      view.layout()->activate();
      QSet<int> tops;
      const QPushButton* before = nullptr;
      for (const QPushButton* b : order) {
        EXPECT_FALSE(b->isHidden()) << width << " " << b->text().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << width << ": whole";
        EXPECT_GE(b->x(), 0) << width;
        EXPECT_LE(b->geometry().right(), width) << width << " " << b->text().toStdString();
        EXPECT_LT(b->geometry().bottom(), view.form().entrustTable->y()) << width << ": above the grid";
        if (before) {
          // Reading order: either on a lower line, or on the same line and further right.
          EXPECT_TRUE(b->y() > before->y() || (b->y() == before->y() && b->x() > before->x()))
              << width << ": " << b->text().toStdString() << " after " << before->text().toStdString();
        }
        before = b;
        // Buttons on one line share their y, so the number of different values is the number of
        // lines.
        tops.insert(b->y());
      }
      EXPECT_GE(tops.size(), lines) << width << ": narrower, no fewer lines";
      lines = tops.size();
    }
    // `lines` now holds the count at 220, the narrowest width.
    EXPECT_GT(lines, 1) << "a narrow page wraps";
  }
}

// At a panel's width the check box keeps its whole text; buttons give way.
TEST_F(PageTest, TheCheckBoxTextStaysWholeWhenThePageIsNarrow) {
  CEntrustTodayView view(&trade, params, false, false, nullptr, false);
  QCheckBox* box = view.form().canBeCanceledCbx;
  ASSERT_FALSE(box->isHidden());
  view.show();
  for (int width : {900, 600, 420, 260}) {
    view.resize(width, 300);
    view.changeSize(false);
    QCoreApplication::sendPostedEvents();
    view.layout()->activate();
    // Below its size hint the box would cut its text.
    EXPECT_GE(box->width(), box->sizeHint().width()) << width;
    EXPECT_LE(box->geometry().right(), width) << width;
    // findChildren also goes down into nested widgets, whose x counts from another parent; only
    // the page's own buttons compare with its width. Hidden ones are skipped, as they may give way
    // here.
    for (QPushButton* b : view.findChildren<QPushButton*>())
      if (b->parentWidget() == &view && !b->isHidden()) {
        EXPECT_LE(b->geometry().right(), width) << "what is shown fits at " << width;
      }
  }
}

TEST_F(PageTest, ScrollingToTheBottomAsksTheNextPage) {
  trade.answer("420510", ScriptedTrade::generated(200, [](int i) { return orderRow(i); }));
  CEntrustTodayView view(&trade, params, false, false, nullptr, false);
  view.resize(900, 300);
  view.show();
  view.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  QScrollBar* bar = view.form().entrustTable->verticalScrollBar();
  // Until the grid is laid out the maximum is 0, and setting the bar to 0 would change nothing and
  // so ask for nothing.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return bar->maximum() > 0; }));
  // Holding the answer keeps the second query pending while the bar is moved again.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420510", ScriptedTrade::generated(200, [](int i) { return orderRow(200 + i); }));
  bar->setValue(bar->maximum());
  // The request carries the position of the last row loaded: with 200 rows, counted from 0, that
  // is P0199, and after the next page P0399.
  EXPECT_EQ(trade.sent().last().param("poststr"), "P0199");
  // A scroll bar reports changes only, so it has to leave the bottom before it can reach it a
  // second time.
  bar->setValue(bar->maximum() - 1);
  bar->setValue(bar->maximum());
  EXPECT_EQ(trade.sentCount("420510"), 2) << "one query at a time";
  // Exactly one held answer confirms that the extra scrolling queued no second query.
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(view.getTableCount(), 400);
  view.updateEntrustTodayInfo();
  EXPECT_EQ(trade.sent().last().param("poststr"), "P0399");
  trade.answer("420510", ScriptedTrade::rows({}));
  // Delivery is still held, so the last answer needs its own release before the wait can end.
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(3));
}

TEST_F(PageTest, ClearFormInfoForgetsTheSession) {
  std::unique_ptr<CEntrustTodayView> view = page(mixed());
  view->ClearFormInfo();
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 0);
  const int sent = trade.sentCount();
  // After the clearing, a request for the next page has no session to go on and must send nothing.
  view->updateEntrustTodayInfo();
  EXPECT_EQ(trade.sentCount(), sent);
}

// The image is not one flat colour: something was drawn.
bool drawn(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  // Every third pixel in both directions is enough to find a difference and keeps the scan short
  // on large images.
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return true;
  return false;
}

void save(QWidget* widget, const QString& name) {
  // Gives the widget time to finish painting before it is grabbed.
  QTest::qWait(50);
  const QImage image = widget->grab().toImage();
  EXPECT_TRUE(drawn(image)) << qPrintable(name);
  // save() returns false when the file cannot be written, for instance if the folder is absent, so
  // that fails the test too.
  EXPECT_TRUE(image.save(QString("%1/%2.png").arg(SCREENSHOT_DIR, name)));
}

TEST_F(PageTest, ThePagesInBothSkins) {
  credit::setUpModule();
  trade.GetConfig()->shortcutCredit.sAllCancle = "Alt+Q";
  const QList<QJsonObject> book{
      orderRow(0, {{"creditdigestid", "b"}}), orderRow(1, {{"bsflag2", "02"}, {"stkcode", "600036"}, {"stkname", "招商银行"}, {"creditdigestid", "d"}}),
      orderRow(2, {{"orderstatus", "8"}, {"matchqty", "100"}, {"matchprice", "9.80"}}),
      orderRow(3, {{"cancelflag", "T"}, {"orderstatus", "6"}}), orderRow(4, {{"orderstatus", "7"}, {"matchqty", "40"}})};
  credittest::shootInBothSkins([&](const char* skin) {
    SCOPED_TRACE(skin);
    struct Use {
      const char* type;
      const char* name;
    };
    for (const Use use : {Use{"cancel", "cancel"}, Use{"query_entrust", "today"}, Use{"panel_entrust", "panel"}}) {
      std::unique_ptr<CZoTradePage> made(credit::createPage(use.type, params, &trade));
      auto* view = static_cast<CEntrustTodayView*>(made.get());
      // The cancel page asks 420414 and the two others 420510; an answer queued under the wrong
      // number would not serve the reload.
      trade.answer(view->model()->filterFlag() ? "420414" : "420510", ScriptedTrade::rows(book));
      const int before = trade.answered();
      view->RefreshFormInfo();
      ASSERT_TRUE(trade.waitForAnswers(before + 1));
      // Checks the second row, so that the picture shows a checked box beside unchecked ones and
      // rows that cannot be checked.
      view->onCellCliecked(view->model()->getGridModel()->index(1, 0));
      OrvexSkin::CSkin::Instance()->setStyleSheet(view);
      view->resize(1100, 300);
      view->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(view, orvex::testing::kEventMs));
      save(view, QString("credit_entrust_today_%1_%2").arg(use.name, skin));
    }
    // A result box after a batch of three.
    CEntrustTodayView view(&trade, params, false, true, nullptr, false);
    // The three answers are used in the order queued, so the box shows two accepted cancels and
    // one refused.
    trade.answer("420413", ScriptedTrade::rows({{{"msgok", "撤单请求已提交"}}}));
    trade.answer("420413", ScriptedTrade::rows({{{"msgok", "撤单请求已提交"}}}));
    trade.answer("420413", ScriptedTrade::error(-1, "-990[-150906090]委托已成交，不能撤单"));
    DialogResponder responder;
    responder.act([](QDialog*) {});
    // Taken anew for the batch, as the three page loads above have already raised the count.
    const int before = trade.answered();
    view.model()->cancelByList({"5000", "5001", "5002"});
    ASSERT_TRUE(trade.waitForAnswers(before + 3));
    CTradeMessageBox* box = view.model()->resultBox();
    OrvexSkin::CSkin::Instance()->setStyleSheet(box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box, orvex::testing::kEventMs));
    save(box, QString("credit_entrust_today_box_%1").arg(skin));
    box->hide();
  });
}

}  // namespace
