// The contract pages as a user drives them: the factory's rows, the
// captions, scrolling to the end for the next page, a refresh while a
// query is out, and clicks on the selection column.
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/query_margin_trading_view.h"
#include "trade/credit/queries/query_short_selling_view.h"
#include "trade/credit/queries/query_to_date_credit_view.h"
#include "trade/credit/queries/tests/contracts_fixture.h"

namespace {

using contracttest::ContractTest;
using contracttest::marginRow;
using contracttest::shortRow;
using orvex::testing::ScriptedTrade;

// Reads the label the page shows, so the tests check what the user sees and not the model's own
// counts.
QString captionText(const CCreditCaption* caption) { return caption->form().queryResult->text(); }

// Walks a table of type names through the factory. Each page is held by a unique_ptr and destroyed
// before the next one is made.
TEST_F(ContractTest, TheFactoryMakesTheThreePagesWithTheirParameters) {
  struct Row {
    const char* type;
    const char* className;
    const char* title;
  };
  const Row rows[] = {{"query_margin_trading", "CQueryMarginTradingView", "融资情况查询"},
                      {"query_short_selling", "CQueryShortSellingView", "融券情况查询"},
                      {"credit_todate", "CQueryToDateCreditView", "信用-预到期合约"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    std::unique_ptr<CZoTradePage> page(credit::createPage(row.type, params, &trade));
    ASSERT_TRUE(page);
    // The meta-object gives the name of the nearest class that has Q_OBJECT, so a page class
    // without the macro would show its base's name here.
    EXPECT_STREQ(page->metaObject()->className(), row.className);
    EXPECT_EQ(page->GetParams(), params) << "handed over unchanged";
    const auto* caption = page->findChild<CCreditCaption*>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->form().titleLbl->text(), row.title);
    // The cast gives null for a page that is not a contract list, and the selection checks are
    // then passed over.
    if (auto* list = qobject_cast<CContractListView*>(page.get())) {
      ASSERT_TRUE(list->extendButton()) << "the factory's pages carry the selection column";
      EXPECT_EQ(list->extendButton()->text(), "展期申请");
      EXPECT_EQ(list->model()->getColumnNameByIndex(0), "选择");
      const CreditGrid::GridColumn* tick = list->getTableView()->existingColumn(0);
      ASSERT_TRUE(tick);
      // The tick is not one of the grid's built-in editors: the column hands its cells to an
      // adapted delegate, which has to be the CheckDelegate.
      EXPECT_EQ(tick->editorType(), CreditGrid::EditorType::DelegateAdapter);
      EXPECT_TRUE(qobject_cast<CheckDelegate*>(tick->adaptedDelegate()));
    }
  }
  auto* todate = new CQueryToDateCreditView(&trade, params);
  EXPECT_EQ(todate->GetElementInfo(), params);
  delete todate;
  // Embedded without the selection column: no bar, no tick column.
  CQueryMarginTradingView embedded(&trade, params, nullptr, false);
  EXPECT_FALSE(embedded.extendButton());
  // Without the tick column the data columns move one to the left: the order date sits in column 0
  // here, and in column 1 when ticks are shown.
  EXPECT_EQ(embedded.model()->getGridModel()->columnCount(), 18);
}

TEST_F(ContractTest, AScrollToTheEndAsksTheNextPageOnceAndARefreshRestartsFromTheTop) {
  // Held answers wait for releaseHeld, which lets the test look at the page between a request and
  // its answer.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  CQueryMarginTradingView page(&trade, params, nullptr, true);
  page.resize(900, 300);
  page.show();
  // Rows 0 to 199, so the last one carries the position P0199 that the next request has to send.
  trade.answer("420921", ScriptedTrade::generated(200, [](int i) { return marginRow(i); }));
  page.setCurrCustId("120000888");
  EXPECT_EQ(captionText(page.caption()), "正在查询...");
  // The return value is the number of answers let go: 1 means that setting the customer sent one
  // request and no second one.
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(captionText(page.caption()), "查询结果：共「200」条记录");
  QScrollBar* bar = page.getTableView()->verticalScrollBar();
  // The scroll range exists only after the view has laid out its rows. With a maximum still at 0
  // the moves below would change nothing.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return bar->maximum() > 0; }));
  bar->setValue(bar->maximum() / 2);
  EXPECT_EQ(trade.sentCount("420921"), 1) << "half way down asks nothing";
  // Scripted before the scroll, because reaching the end sends the request at once. These are rows
  // 200 and 201, with order numbers 1200 and 1201.
  trade.answer("420921", ScriptedTrade::generated(2, [](int i) { return marginRow(200 + i); }));
  bar->setValue(bar->maximum());
  ASSERT_EQ(trade.sentCount("420921"), 2);
  EXPECT_EQ(trade.sent().last().param("poststr"), "P0199");
  // With that page out, neither a scroll nor a refresh sends anything.
  bar->setValue(bar->maximum() - 1);
  // A scroll bar signals a changed value only, so the step back by one makes this a new arrival at
  // the end.
  bar->setValue(bar->maximum());
  page.RefreshFormInfo();
  EXPECT_EQ(trade.sentCount("420921"), 2);
  // The pending answer refills the list from the top. The shorter list
  // moves the scroll bar to its end, which asks once more: answered empty.
  trade.setDelivery(ScriptedTrade::Delivery::Worker);
  trade.answer("420921", ScriptedTrade::rows({}));
  // Still one held answer, the page asked for by the scroll. The refresh did not send its own
  // request but changed how this answer is used.
  ASSERT_EQ(trade.releaseHeld(), 1);
  // The refill can send a follow-up by itself, so the wait is for a finished query with nothing
  // outstanding and not for a fixed number of answers.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return page.model()->getQueryStatus() == 2 && trade.answered() == trade.sentCount(); }));
  // 2 and not 202: the answer replaced the first 200 rows instead of being added to them.
  EXPECT_EQ(page.model()->getGridModel()->rowCount(), 2);
  EXPECT_EQ(page.model()->getGridModel()->getData(0, 3), "1200");
  EXPECT_EQ(captionText(page.caption()), "查询结果：共「2」条记录");
  // The refresh button: a first page again.
  const int sent = trade.sentCount("420921");
  trade.answer("420921", ScriptedTrade::rows({marginRow(7)}));
  // A second, empty answer is ready in case the shorter list moves the scroll bar to its end
  // again.
  trade.answer("420921", ScriptedTrade::rows({}));
  page.caption()->refreshButton()->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return page.model()->getQueryStatus() == 2 && trade.answered() == trade.sentCount(); }));
  // The count taken before the click is the zero-based index of the first request after it. This
  // holds because the list query is all that this trader has been sent.
  EXPECT_EQ(trade.sent().at(sent).param("poststr"), "");
  EXPECT_EQ(page.model()->getGridModel()->rowCount(), 1);
  EXPECT_EQ(page.model()->getGridModel()->getData(0, 3), "1007");
  // A customer without a session: the page empties.
  page.setCurrCustId("999");
  // Read without a wait: the fixture logs in 120000888 alone, so row 7 has to be gone as soon as
  // the customer is set.
  EXPECT_EQ(page.model()->getGridModel()->rowCount(), 0);
  EXPECT_EQ(captionText(page.caption()), "");
}

// Rows hidden by the debt-only filter still count for paging. The next request has to continue
// after the last row received, not after the last row shown.
TEST_F(ContractTest, AShortPageEndingInRepaidContractsScrollsOnAfterTheLastRowReceived) {
  CQueryShortSellingView page(&trade, params, nullptr, false);
  page.enableShowDebtOnly();
  page.resize(900, 300);
  page.show();
  trade.answer("420923", ScriptedTrade::generated(200, [](int i) {
                 return shortRow(i, {{"lifestatus", i >= 180 ? "1" : "0"}});
               }));
  page.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // Rows 180 to 199 have lifestatus 1 and are left out: 200 received, 180 shown.
  EXPECT_EQ(page.model()->getGridModel()->rowCount(), 180);
  trade.answer("420923", ScriptedTrade::rows({shortRow(200)}));
  QScrollBar* bar = page.getTableView()->verticalScrollBar();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return bar->maximum() > 0; }));
  bar->setValue(bar->maximum());
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The last visible row is S0179. Continuing from there would fetch the 20 hidden contracts
  // again.
  EXPECT_EQ(trade.sent().last().param("poststr"), "S0199");
  // 180 rows plus the new one: a scrolled page is added to the list, where a refresh replaces it.
  EXPECT_EQ(page.model()->getGridModel()->rowCount(), 181);
}

// Calls the click slot directly with model indexes, so neither page needs to be on screen. Ticking
// and reporting are separate effects of one click, and the two pages combine them differently.
TEST_F(ContractTest, ClicksTickAndReportTheOrderNumber) {
  CQueryMarginTradingView margin(&trade, params, nullptr, true);
  CQueryShortSellingView lending(&trade, params, nullptr, true);
  trade.answer("420921", ScriptedTrade::rows({marginRow(1), marginRow(2)}));
  trade.answer("420923", ScriptedTrade::rows({shortRow(1), shortRow(2)}));
  margin.RefreshFormInfo();
  lending.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The spies start after the lists are filled, so they record what the clicks cause and nothing
  // from loading.
  QSignalSpy marginChosen(&margin, &CContractListView::snoChosed);
  QSignalSpy lendingChosen(&lending, &CContractListView::snoChosed);
  ComDataModel* m = margin.model()->getGridModel();
  ComDataModel* s = lending.model()->getGridModel();
  QSignalSpy marginChanged(m, &QAbstractItemModel::dataChanged);

  margin.onCellCliecked(m->index(1, 0));
  EXPECT_EQ(m->getData(1, 0), "1");
  EXPECT_FALSE(marginChanged.isEmpty()) << "written through the item model";
  ASSERT_EQ(marginChosen.size(), 1);
  EXPECT_EQ(marginChosen.last().at(0).toString(), "1002") << "the 委托号 that keys the cache";
  // Despite its name the lookup takes the order number, here 1002, and not the sno field, which is
  // R0000002 for the same row.
  EXPECT_FALSE(margin.model()->getOrderDataBySNO(marginChosen.last().at(0).toString()).isEmpty());
  margin.onCellCliecked(m->index(1, 0));
  EXPECT_EQ(m->getData(1, 0), "0");
  // Sets a value that is neither 0 nor 1. The toggle turns 0 into 1 and anything else into 0, so
  // this row ends unticked.
  m->setData(0, 0, "-1");
  margin.onCellCliecked(m->index(0, 0));
  EXPECT_EQ(m->getData(0, 0), "0") << "any other value becomes 0";
  margin.onCellCliecked(m->index(0, 5));
  EXPECT_EQ(m->getData(0, 0), "0") << "another column does not tick";
  // Four clicks so far and four reports: the margin page reports on ticking, on unticking and on a
  // click in another column.
  ASSERT_EQ(marginChosen.size(), 4);
  EXPECT_EQ(marginChosen.last().at(0).toString(), "1001");

  lending.onCellCliecked(s->index(0, 0));
  EXPECT_EQ(s->getData(0, 0), "1");
  EXPECT_TRUE(lendingChosen.isEmpty()) << "the short page ticks without a signal";
  // On the short-selling page a click outside the tick column does the reporting and leaves the
  // tick as it was.
  lending.onCellCliecked(s->index(1, 7));
  EXPECT_EQ(s->getData(1, 0), "0");
  ASSERT_EQ(lendingChosen.size(), 1);
  EXPECT_EQ(lendingChosen.last().at(0).toString(), "2002");

  // Without the selection column a click on column 0 only reports.
  CQueryMarginTradingView embedded(&trade, params, nullptr, false);
  trade.answer("420921", ScriptedTrade::rows({marginRow(3)}));
  embedded.RefreshFormInfo();
  // The trader counts answers over its whole life: two for the first two pages, and the third is
  // this one.
  ASSERT_TRUE(trade.waitForAnswers(3));
  QSignalSpy embeddedChosen(&embedded, &CContractListView::snoChosed);
  embedded.onCellCliecked(embedded.model()->getGridModel()->index(0, 0));
  EXPECT_EQ(embedded.model()->getGridModel()->getData(0, 0), "20261101") << "the 发生日期 stays";
  ASSERT_EQ(embeddedChosen.size(), 1);
  EXPECT_EQ(embeddedChosen.last().at(0).toString(), "1003");
}

// Ticks two of four rows and follows them through the button to the requests and the result box.
// Applications go out in grid order, one request for each ticked row.
TEST_F(ContractTest, TheExtendButtonSendsOneApplicationPerTickedRow) {
  CQueryMarginTradingView page(&trade, params, nullptr, true);
  trade.answer("420921", ScriptedTrade::generated(4, [](int i) { return marginRow(i); }));
  page.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  ComDataModel* grid = page.model()->getGridModel();
  page.onCellCliecked(grid->index(1, 0));
  page.onCellCliecked(grid->index(3, 0));
  // Scripted once but used for both applications, which is why both result lines show the number
  // 88.
  trade.answer("420434", ScriptedTrade::rows({{{"logsno", "88"}}}));
  orvex::testing::DialogResponder responder;
  // The action leaves the dialog alone, so the result box stays open to be read and is closed by
  // hand at the end.
  responder.act([](QDialog*) {});
  page.extendButton()->click();
  ASSERT_TRUE(trade.waitForAnswers(3));
  ASSERT_EQ(trade.sentCount("420434"), 2);
  // Request 0 was the list, so the applications are 1 and 2. They carry the sno field, not the
  // order number that a click reports.
  EXPECT_EQ(trade.sent().at(1).param("sno"), "R0000001");
  EXPECT_EQ(trade.sent().at(2).param("sno"), "R0000003");
  // The lines count applications and not grid rows: rows 1 and 3 become the first and second.
  EXPECT_EQ(contracttest::boxText(page.model()->resultBox()), "第1笔：展期成功,序号为88\n第2笔：展期成功,序号为88");
  page.model()->resultBox()->OnclickedCloseBtn();
}

// An application that timed out may have been filed: its line says so, the
// list is asked again from the top, and 展期申请 stays off, whatever is
// ticked and however often it is pressed, until a refresh has answered.
TEST_F(ContractTest, AnExtensionThatTimedOutLocksTheApplicationsUntilARefreshAnswered) {
  // What differs between the two pages. The tick goes through a cast to the concrete class, while
  // the rest of the test works on the common base.
  struct Page {
    const char* name;
    const char* funcid;
    std::function<std::unique_ptr<CContractListView>()> make;
    std::function<QJsonObject(int)> row;
    void (*tick)(CContractListView*, const QModelIndex&);
  };
  const Page pages[] = {
      {"margin", "420921", [this] { return std::make_unique<CQueryMarginTradingView>(&trade, params, nullptr, true); },
       [](int i) { return marginRow(i); },
       [](CContractListView* v, const QModelIndex& i) { static_cast<CQueryMarginTradingView*>(v)->onCellCliecked(i); }},
      {"short", "420923", [this] { return std::make_unique<CQueryShortSellingView>(&trade, params, nullptr, true); },
       [](int i) { return shortRow(i); },
       [](CContractListView* v, const QModelIndex& i) { static_cast<CQueryShortSellingView*>(v)->onCellCliecked(i); }},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    std::unique_ptr<CContractListView> page = p.make();
    const auto list = ScriptedTrade::generated(3, p.row);
    trade.answer(p.funcid, list);
    // Both pages share one trader, so the second round starts from counts that are already above
    // zero. Each wait and count is therefore relative to a value read just before.
    int answers = trade.answered();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(answers + 1));
    ComDataModel* grid = page->model()->getGridModel();
    p.tick(page.get(), grid->index(1, 0));
    // Both answers are scripted before the click: the timeout for the application, then the list
    // that the page asks for again by itself.
    trade.answer("420434", ScriptedTrade::timeout());
    trade.answer(p.funcid, list);
    orvex::testing::DialogResponder responder;
    responder.act([](QDialog*) {});
    const int extensions = trade.sentCount("420434");
    const int lists = trade.sentCount(p.funcid);
    answers = trade.answered();
    page->extendButton()->click();
    ASSERT_TRUE(trade.waitForAnswers(answers + 2));
    EXPECT_EQ(contracttest::boxText(page->model()->resultBox()), "第1笔：展期请求超时，结果未知，请刷新后确认");
    EXPECT_EQ(trade.sentCount(p.funcid), lists + 1) << "the list again";
    // The same three rows arrived twice, so a reload that added to the list would show 6.
    EXPECT_EQ(grid->rowCount(), 3) << "every contract once";
    page->model()->resultBox()->OnclickedCloseBtn();

    // The automatic reload has already been answered at this point and did not lift the lock. That
    // takes a refresh asked for afterwards.
    EXPECT_FALSE(page->extendButton()->isEnabled());
    p.tick(page.get(), grid->index(1, 0));
    p.tick(page.get(), grid->index(2, 0));
    page->extendButton()->click();
    // Clicking a disabled button does nothing in Qt, so the model is also called directly to show
    // that it refuses by itself.
    page->model()->extendSelectedStock();
    EXPECT_EQ(trade.sentCount("420434"), extensions + 1) << "no second application";

    // A refresh that fails frees nothing; one that lists does.
    trade.answer(p.funcid, ScriptedTrade::error(-1, "系统忙"));
    answers = trade.answered();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(answers + 1));
    // An error is an answer too, so the lock has to depend on a list having arrived and not merely
    // on the request being over.
    EXPECT_FALSE(page->extendButton()->isEnabled()) << "the refresh failed";
    trade.answer(p.funcid, list);
    answers = trade.answered();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(answers + 1));
    EXPECT_TRUE(page->extendButton()->isEnabled()) << "the refresh answered";
  }
}

}  // namespace
