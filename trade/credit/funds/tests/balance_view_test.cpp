// The asset-liability sheet against the scripted trader: the query, the
// rows it fills, the computed rows and every state of its caption.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/funds/balance_view.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// Drives a balance page through a scripted trader and reads back its table cells, row headers and
// caption text. The page sends its 420920 query while it is constructed, so a test scripts the
// answer, or forbids delivery, before it builds the page. It then waits until the trader has
// counted the answer and only then reads the tables. Later queries start from RefreshFormInfo or
// the caption's refresh button, and the counts of sent and answered requests run on over the
// trader's whole life. A cell without an item reads as an empty string, which the expectations
// keep apart from the "--" of an unknown figure.
QString cell(QTableWidget* table, int row) {
  QTableWidgetItem* item = table->item(row, 0);
  return item ? item->text() : QString();
}

// Row names sit in the vertical header, not in column 0. A row without a header item gives an
// empty string, which is what the shape test expects of the unnamed rows.
QString label(QTableWidget* table, int row) {
  QTableWidgetItem* item = table->verticalHeaderItem(row);
  return item ? item->text() : QString();
}

// The trader is logged in before a test body runs, because a page looks for its session as soon as
// it is built. Pages are locals of the tests, so they are destroyed before the trader they point
// to.
class Sheet : public ::testing::Test {
 protected:
  // The first argument is the custid named in the page's parameters. The second is the account the
  // query has to carry as its fundid.
  Sheet() { trade.login("120000888", "120000889"); }
  QString resultText(const BalanceView& page) const { return page.caption()->form().queryResult->text(); }
  // A page whose first query got `answer`.
  std::unique_ptr<BalanceView> pageAnswered(ScriptedTrade::Answer answer) {
    // The answer has to be queued before the page exists, because the constructor already sends
    // the query it belongs to.
    trade.answer("420920", std::move(answer));
    auto page = std::make_unique<BalanceView>(&trade, R"({"custid":"120000888"})");
    // Waiting for sentCount() instead of a fixed 1 keeps the helper usable in a loop: on the
    // second call two requests have gone out, so it waits for the second answer. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(trade.waitForAnswers(trade.sentCount()));
    return page;
  }
  ScriptedTrade trade;
};

TEST_F(Sheet, TheFormHasFourDisabledOneColumnTablesWithTheirRows) {
  // With no delivery the page stays as construction left it, so the caption can still be read in
  // its querying state at the end of the test.
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  BalanceView page(&trade, R"({"custid":"120000888"})");
  const Ui_BalanceView& ui = page.form();
  // `rows` is the height of the whole table, while `row` is the one row whose header text is
  // compared with `text`.
  struct Shape {
    QTableWidget* table;
    int rows;
    int row;
    QString text;
  };
  // A table is listed once for each header checked, so its general properties are simply tested
  // again. The two empty texts are rows 16 of the balance table and 6 of the short-sell table,
  // which carry no name.
  const Shape shapes[] = {{ui.balanceTable, 18, 0, "资金余额"},          {ui.balanceTable, 18, 16, ""},
                          {ui.balanceTable, 18, 17, "资产合计"},          {ui.marginBalanceTable, 6, 5, "合计"},
                          {ui.shortSellBalanceTable, 9, 8, "总负债合计"}, {ui.shortSellBalanceTable, 9, 6, ""},
                          {ui.availableTable, 18, 0, "维持担保比例"},     {ui.availableTable, 18, 17, "净资产"},
                          {ui.availableTable, 18, 9, "授信额度"}};
  for (const Shape& s : shapes) {
    EXPECT_EQ(s.table->rowCount(), s.rows) << qPrintable(s.table->objectName());
    EXPECT_EQ(s.table->columnCount(), 1);
    EXPECT_FALSE(s.table->isEnabled());
    EXPECT_FALSE(s.table->hasAutoScroll());
    EXPECT_FALSE(s.table->horizontalHeader()->isVisible() && !s.table->horizontalHeader()->isHidden());
    EXPECT_EQ(s.table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(s.table->verticalHeader()->defaultSectionSize(), 30);
    EXPECT_EQ(label(s.table, s.row), s.text) << qPrintable(s.table->objectName()) << " row " << s.row;
  }
  EXPECT_FALSE(ui.balanceTable->verticalHeader()->isEnabled());
  EXPECT_EQ(ui.marginDebtLbl->text(), "融\n资\n负\n债");
  EXPECT_EQ(ui.shortSellDebtLbl->text(), "融\n券\n负\n债");
  EXPECT_EQ(page.caption()->form().titleLbl->text(), "信用-资产负债表");
  ASSERT_TRUE(page.caption()->refreshButton());
  EXPECT_EQ(page.caption()->refreshButton()->text(), "刷新");

  ASSERT_EQ(trade.sentCount(), 1) << "the first query goes out during construction";
  const ScriptedTrade::Sent sent = trade.sent().first();
  EXPECT_EQ(sent.funcid, "420920");
  EXPECT_EQ(sent.kind, 2);
  // The list comparison covers the order of the parameters as well as their names.
  EXPECT_EQ(sent.names(), QStringList({"fundid", "moneytype"}));
  EXPECT_EQ(sent.param("fundid"), "120000889");
  EXPECT_EQ(sent.param("moneytype"), "0");
  EXPECT_EQ(resultText(page), "正在查询...");
}

TEST_F(Sheet, AnAnswerFillsTheRowsAsReceivedAndComputesTheTotals) {
  // The values are chosen so that copied and computed rows differ in form. ftotaldebts "200.5"
  // must stay "200.5" in its own row, while the sum 200.5 + 100 is written with two decimals as
  // "300.50".
  auto page = pageAnswered(ScriptedTrade::rows({{{"asset", "1000"}, {"ftotaldebts", "200.5"},
                                                 {"dtotaldebts", "100"}, {"marginrate", "1.5"},
                                                 {"fundbal", "150000.00"}, {"hbjjremainamt", "7"},
                                                 {"fundfee", "12.30"}, {"dcreditavl", "88"}}}));
  const Ui_BalanceView& ui = page->form();
  struct Expect {
    QTableWidget* table;
    int row;
    QString text;
  };
  // The first three entries are computed: 1.5 becomes "150.00%", 200.5 + 100 gives "300.50" and
  // 1000 - 300.5 gives "699.50". The filled ones after them are copies of a field, "--" marks a
  // field the record lacks, and the empty ones are rows that take no figure.
  const Expect expected[] = {
      {ui.availableTable, 0, "150.00%"},     {ui.shortSellBalanceTable, 8, "300.50"},
      {ui.availableTable, 17, "699.50"},     {ui.marginBalanceTable, 5, "200.5"},
      {ui.shortSellBalanceTable, 5, "100"},  {ui.balanceTable, 17, "1000"},
      {ui.balanceTable, 0, "150000.00"},     {ui.balanceTable, 15, "7"},
      {ui.marginBalanceTable, 1, "12.30"},   {ui.availableTable, 14, "88"},
      {ui.marginBalanceTable, 0, "--"},      {ui.balanceTable, 16, ""},
      {ui.availableTable, 3, ""},
  };
  for (const Expect& e : expected)
    EXPECT_EQ(cell(e.table, e.row), e.text) << qPrintable(e.table->objectName()) << " row " << e.row;
  EXPECT_TRUE(ui.marginBalanceTable->item(0, 0)) << "a missing field shows as missing, the empty rows stay empty";
  EXPECT_EQ(resultText(*page), "查询结果：共「1」条记录");
}

TEST_F(Sheet, TheLastRecordWinsAndAnEmptyAnswerLeavesNoOldFigure) {
  // Only the first record has fundavl. If records were merged instead of replaced, its 11 would
  // survive beside the asset of the second.
  auto page = pageAnswered(ScriptedTrade::rows({{{"asset", "1"}, {"fundavl", "11"}}, {{"asset", "2"}}}));
  const Ui_BalanceView& ui = page->form();
  EXPECT_EQ(cell(ui.balanceTable, 17), "2");
  EXPECT_EQ(cell(ui.balanceTable, 1), "--") << "the second record has no fundavl";
  EXPECT_EQ(cell(ui.availableTable, 17), "--") << "no debts, no net asset (never 2.00)";
  EXPECT_EQ(cell(ui.availableTable, 0), "--") << "no ratio (never 0.00%)";

  trade.answer("420920", ScriptedTrade::rows({}));
  page->RefreshFormInfo();
  // The count includes the answer to the construction query, so the refresh's answer is number 2.
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(cell(ui.balanceTable, 17), "--") << "no records: nothing of the old sheet stays";
  EXPECT_EQ(cell(ui.shortSellBalanceTable, 8), "--");
  EXPECT_EQ(resultText(*page), "查询结果：共「0」条记录");
}

// A sheet that got its figures logs its caption as a count of records,
// never as a message (-3, the state of a refusal or a request not sent).
TEST_F(Sheet, ASheetThatGotItsFiguresLogsACountNeverAMessage) {
  const struct {
    const char* name;
    QList<QJsonObject> rows;
    int count;
  } cases[] = {{"one record", {{{"asset", "1000"}, {"ftotaldebts", "1"}, {"dtotaldebts", "2"}}}, 1},
               {"two records", {{{"asset", "1"}}, {{"asset", "2"}}}, 2},
               {"no record", {}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture has to exist before the page does, because the caption already logs states
    // during construction. Each case gets a new one, so lines of an earlier case cannot satisfy
    // it.
    orvex::testing::LogCapture log;
    auto page = pageAnswered(ScriptedTrade::rows(c.rows));
    ASSERT_TRUE(log.contains(QStringLiteral("balance sheet: "))) << "the figures were shown";
    QStringList states;
    // The prefix is 22 characters long, blank included, so mid(22) leaves just the state number as
    // text.
    for (const auto& line : log.lines())
      if (line.text.startsWith(QStringLiteral("credit caption result "))) states << line.text.mid(22);
    // last() must not be called on an empty list, so the test stops here if no state was logged.
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), QString::number(c.count)) << qPrintable(states.join(","));
    // The whole list is searched, so a message state that appeared only briefly before the final
    // count fails as well.
    EXPECT_FALSE(states.contains(QStringLiteral("-3"))) << qPrintable(states.join(","));
    EXPECT_EQ(resultText(*page), QStringLiteral("查询结果：共「%1」条记录").arg(c.count));
  }
}

TEST_F(Sheet, FailuresShowInTheCaptionAndEmptyTheSheet) {
  // A good answer comes first so that the tables hold figures; otherwise finding "--" after a
  // failure would prove nothing.
  auto page = pageAnswered(ScriptedTrade::rows({{{"asset", "1000"}, {"ftotaldebts", "1"}}}));
  const Ui_BalanceView& ui = page->form();
  struct Case {
    ScriptedTrade::Answer answer;
    QString shown;
  };
  const Case cases[] = {{ScriptedTrade::timeout(), "请求超时..."},
                        {ScriptedTrade::error(-120, "资金账号不存在"), "资金账号不存在"}};
  int answers = 1;
  for (const Case& c : cases) {
    trade.answer("420920", c.answer);
    page->caption()->refreshButton()->click();
    // The counter starts at 1 for the construction query, so the two clicks wait for totals 2 and
    // 3.
    ASSERT_TRUE(trade.waitForAnswers(++answers));
    EXPECT_EQ(resultText(*page), c.shown);
    // Figures of an earlier answer beside a failure would pass for current.
    EXPECT_EQ(cell(ui.balanceTable, 17), "--");
    EXPECT_EQ(cell(ui.availableTable, 17), "--");
    EXPECT_EQ(cell(ui.availableTable, 0), "--");
  }
  EXPECT_EQ(trade.sentCount("420920"), 3) << "the refresh button queries again";
}

// The computed rows need every figure: a missing, non-text or non-finite
// one (NaN, inf, 1e999) leaves them and its own row unknown instead of
// making a number of zeros, "nan" or "inf%"; amounts of 20 digits add up
// to the last digit.
TEST_F(Sheet, ComputedRowsNeedEveryFigureTheyAreMadeOf) {
  // `total` is the sum of both debts, `ratio` the margin rate as a percentage, `net` the asset
  // less both debts, and `financing` the row that copies ftotaldebts.
  struct Case {
    const char* what;
    QJsonObject record;
    QString total, ratio, net, financing;
  };
  // Each record spoils one input and shows how far that reaches. An infinite ftotaldebts takes
  // away total, net and its own row, but the ratio stays "150.00%" because it needs only
  // marginrate. In the last case the debts add up to 24691357802469135780 and leave
  // 5308642197530864220 of the asset, more digits than a double can hold.
  const Case cases[] = {
      {"all there", {{"asset", "1000"}, {"ftotaldebts", "200.5"}, {"dtotaldebts", "100"}, {"marginrate", "1.5"}},
       "300.50", "150.00%", "699.50", "200.5"},
      {"no asset", {{"ftotaldebts", "200.5"}, {"dtotaldebts", "100"}, {"marginrate", "1.5"}}, "300.50", "150.00%", "--",
       "200.5"},
      {"no margin rate", {{"asset", "1000"}, {"ftotaldebts", "200.5"}, {"dtotaldebts", "100"}}, "300.50", "--", "699.50",
       "200.5"},
      {"a debt as a number", {{"asset", "1000"}, {"ftotaldebts", 200.5}, {"dtotaldebts", "100"}}, "--", "--", "--", "--"},
      {"a debt that is no number", {{"asset", "1000"}, {"ftotaldebts", "n/a"}, {"dtotaldebts", "100"}}, "--", "--", "--",
       "--"},
      {"a NaN margin rate", {{"asset", "1000"}, {"ftotaldebts", "200.5"}, {"dtotaldebts", "100"}, {"marginrate", "nan"}},
       "300.50", "--", "699.50", "200.5"},
      {"an infinite debt", {{"asset", "1000"}, {"ftotaldebts", "inf"}, {"dtotaldebts", "100"}, {"marginrate", "1.5"}},
       "--", "150.00%", "--", "--"},
      {"an asset past every number", {{"asset", "1e999"}, {"ftotaldebts", "200.5"}, {"dtotaldebts", "100"},
       {"marginrate", "-inf"}}, "300.50", "--", "--", "200.5"},
      {"debts of 20 digits", {{"asset", "30000000000000000000"}, {"ftotaldebts", "12345678901234567890"},
       {"dtotaldebts", "12345678901234567890"}, {"marginrate", "1.2151"}},
       "24691357802469135780.00", "121.51%", "5308642197530864220.00", "12345678901234567890"},
  };
  for (const Case& c : cases) {
    // A trader for each case starts its counts at zero, so waitForAnswers(1) always means this
    // case's answer.
    ScriptedTrade own;
    own.login("120000888", "120000889");
    own.answer("420920", ScriptedTrade::rows({c.record}));
    BalanceView page(&own, R"({"custid":"120000888"})");
    ASSERT_TRUE(own.waitForAnswers(1)) << c.what;
    const Ui_BalanceView& ui = page.form();
    EXPECT_EQ(cell(ui.shortSellBalanceTable, 8), c.total) << c.what;
    EXPECT_EQ(cell(ui.availableTable, 0), c.ratio) << c.what;
    EXPECT_EQ(cell(ui.availableTable, 17), c.net) << c.what;
    EXPECT_EQ(cell(ui.marginBalanceTable, 5), c.financing) << c.what;
  }
}

// A refresh the trader refuses after a good answer: the box, the caption
// says so (not "querying" for ever) and no figure of the earlier answer.
TEST_F(Sheet, ARefusedQueryTellsTheUserAndLeavesNoOldFigure) {
  trade.answer("420920", ScriptedTrade::rows({{{"fundbal", "500.00"}, {"asset", "1000"}}}));
  BalanceView page(&trade, R"({"custid":"120000888"})");
  ASSERT_TRUE(trade.waitForAnswers(1));
  // Proves that there is an old figure to lose before the refused refresh is tried.
  ASSERT_EQ(cell(page.form().balanceTable, 0), "500.00");
  DialogResponder responder;
  QList<credittest::Notice> notices;
  // The responder is armed before the refresh, so it is ready for the notice whenever that opens.
  credittest::answerNotice(responder, &notices);
  trade.refuseNext();
  page.RefreshFormInfo();
  // A refused request brings no answer to count, so the test waits for the notice itself.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.at(0).text, "请求失败!");
  EXPECT_EQ(resultText(page), "请求失败!") << "not querying";
  EXPECT_EQ(cell(page.form().balanceTable, 0), "--");
  EXPECT_EQ(cell(page.form().balanceTable, 17), "--");
}

TEST_F(Sheet, WithoutASessionNothingIsSent) {
  // Only customer 120000888 is logged in. A page for any other customer finds no session, and
  // neither its construction nor the explicit refresh sends anything.
  BalanceView page(&trade, R"({"custid":"nobody"})");
  page.RefreshFormInfo();
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(resultText(page), "正在查询...");
}

TEST_F(Sheet, TheFactoryMakesTheSheetForItsType) {
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  std::unique_ptr<CZoTradePage> page(credit::createPage("query_asset_liability", R"({"custid":"120000888"})", &trade));
  ASSERT_TRUE(page);
  // The factory returns the base type, so the real class is read from the meta object.
  EXPECT_STREQ(page->metaObject()->className(), "BalanceView");
  EXPECT_EQ(trade.sentCount("420920"), 1);
}

}  // namespace
