// The contract page's three lists: their requests, columns, code tables,
// the automatic walks of the detail lists, and refreshes during a walk.
#include <QPushButton>
#include <QSignalSpy>

#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/query_contract_models.h"
#include "trade/credit/queries/query_contract_view.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/queries/tests/secinfo_fixture.h"

namespace {

using namespace secinfotest;
using orvex::testing::DialogResponder;

// The index drives three fields so a test can foretell the row: sno is i, poststr is i padded to
// four digits (199 gives "C0199"), and fundeffect is ".25" for even and "-.5" for odd rows, which
// puts a positive and a negative bare fraction into the list.
QJsonObject capitalRow(int i) {
  return {{"sno", QString::number(i)},           {"moneytype", "0"},
          {"digestname", "融资买入"},            {"fundeffect", i % 2 ? "-.5" : ".25"},
          {"fundbal", "1000.00"},                {"stkeffect", "100"},
          {"stkbal", "200"},                     {"poststr", QStringLiteral("C%1").arg(i, 4, 10, QChar('0'))}};
}

// Codes cycle with the index so that one page covers the tables: i % 20 runs through 'a' to 't', i
// % 14 through the fourteen characters of kinds, i % 2 through both directions. Row 1 therefore
// carries "b", "1" and "0", the values that DebtRowsShowTheirCodesAsTexts expects as texts.
QJsonObject debtRow(int i) {
  static const char kinds[] = "*0123456789ABC";
  return {{"sno", QString::number(i)},
          {"creditdebtstype", QString(QChar('a' + i % 20))},
          {"direct", QString::number(i % 2)},
          {"paykind", QString(QChar(kinds[i % 14]))},
          {"stkcode", "600000"},
          {"stkname", "浦发银行"},
          {"fundeffect", ".5"},
          {"stkeffect", "0"},
          {"reladate", "20261218"},
          {"moneytype", "0"},
          {"poststr", QStringLiteral("D%1").arg(i, 4, 10, QChar('0'))}};
}

// The generator counts from 0 within each page, so from shifts it to the place in the whole list:
// capitalPage(200, 200) yields sno 200 to 399 and ends on poststr "C0399".
ScriptedTrade::Answer capitalPage(int from, int n) {
  return ScriptedTrade::generated(n, [from](int i) { return capitalRow(from + i); });
}
ScriptedTrade::Answer debtPage(int from, int n) {
  return ScriptedTrade::generated(n, [from](int i) { return debtRow(from + i); });
}

class ContractPage : public ScriptedPages {
 protected:
  // The view is given the fixture's trade by address. A test keeps the returned pointer in a local
  // variable, so the view is gone before the fixture and its trade are destroyed.
  std::unique_ptr<CQueryContractView> page(int kind) {
    return std::make_unique<CQueryContractView>(&trade, kParams, kind);
  }
};

// The page picks its list by the kind number. Only 1 and 2 select the detail lists here; 0, 3 and
// -1 end on the contract list, so an unlisted number still gives a working page.
TEST_F(ContractPage, EachKindHasItsTitleColumnsAndRequest) {
  struct Kind {
    int kind;
    const char* title;
    const char* funcid;
    int columns;
    // Compared as a whole with the parameters sent, so a missing or an added parameter fails the
    // test as well as a wrong value.
    Pairs fields;
  };
  const Kind kinds[] = {
      {0, "信用-合同查询", "420928", 17, {{"fundid", kCreditFund}, {"moneytype", "0"}}},
      {3, "信用-合同查询", "420928", 17, {{"fundid", kCreditFund}, {"moneytype", "0"}}},
      {-1, "信用-合同查询", "420928", 17, {{"fundid", kCreditFund}, {"moneytype", "0"}}},
      {1, "信用-当日资金流水查询", "410523", 7,
       {{"fundid", kCreditFund}, {"qryflag", "0"}, {"count", "200"}, {"poststr", ""}}},
      {2, "信用-当日负债流水查询", "420924", 10,
       {{"fundid", kCreditFund}, {"qryflag", "0"}, {"moneytype", "0"}, {"count", "200"}, {"poststr", ""}}}};
  // With no answer coming in, the caption still reads as querying when it is checked at the end of
  // each round.
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  // All five views share one trade, so n is the running number of requests. It is compared before
  // the click, to show that building a view sends nothing, and raised by one after it.
  int n = 0;
  for (const Kind& k : kinds) {
    auto view = page(k.kind);
    EXPECT_EQ(view->caption()->form().titleLbl->text(), k.title) << k.kind;
    EXPECT_EQ(view->model()->getGridModel()->columnCount(), k.columns) << k.kind;
    EXPECT_EQ(view->form().verticalLayout->indexOf(view->caption()), 0);
    EXPECT_EQ(view->form().tableView->dataModel(), view->model()->getGridModel());
    EXPECT_EQ(view->windowTitle(), "CQueryContractView");
    EXPECT_EQ(view->GetElementInfo(), kParams);
    EXPECT_EQ(trade.sentCount(), n) << "nothing at construction";
    view->caption()->refreshButton()->click();
    ASSERT_EQ(trade.sentCount(), ++n);
    EXPECT_EQ(trade.sent().last().funcid, k.funcid);
    EXPECT_EQ(trade.sent().last().kind, 2);
    EXPECT_EQ(trade.sent().last().params, k.fields) << k.kind;
    EXPECT_EQ(resultText(view->caption()), "正在查询...");
  }
}

TEST_F(ContractPage, ContractCellsAreConverted) {
  auto view = page(0);
  EXPECT_EQ(headers(view->model()->getGridModel()).mid(0, 6),
            (QStringList{"币种", "合同编号", "合同期限", "合同起始日期", "合同结束日期", "合同状态"}));
  // Values are chosen for the number format: ".0835" gains a leading zero and becomes "0.0835",
  // "-.01" stays as it came, and "0", "0.002" and the amounts with decimals pass unchanged.
  QJsonObject row{{"moneytype", "0"},     {"contractno", "HT001"},  {"contractlimit", "180"}, {"begindate", "20260601"},
                  {"enddate", "20261201"}, {"contractstatus", "0"},  {"creditbal", "800000.00"},
                  {"fcreditbal", "500000.00"}, {"fcreditrate", ".0835"}, {"fyearmgfee", "0"},
                  {"fyearsrfee", "-.01"}, {"fprate", ".12"},       {"dcreditbal", "300000.00"},
                  {"dcreditrate", ".1035"}, {"dyearmgfee", ".001"}, {"dyearsrfee", "0.002"}, {"dprate", ".15"}};
  // Two copies probe the code tables past their usual entries. Status "9" has no text and is shown
  // as the raw code, while money type "7" turns into the fixed text for an unknown currency, so
  // the two columns fall back differently.
  QJsonObject other = row;
  other["moneytype"] = "2";
  other["contractstatus"] = "9";
  QJsonObject unknown = row;
  unknown["moneytype"] = "7";
  trade.answer("420928", ScriptedTrade::rows({row, other, unknown}));
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  const ComDataModel* grid = view->model()->getGridModel();
  EXPECT_EQ(rowOf(grid, 0), (QStringList{"人民币", "HT001", "180", "20260601", "20261201", "正常", "800000.00",
                                         "500000.00", "0.0835", "0", "-.01", "0.12", "300000.00", "0.1035", "0.001",
                                         "0.002", "0.15"}));
  EXPECT_EQ(grid->getData(1, 0), "港币");
  EXPECT_EQ(grid->getData(1, 5), "9");
  EXPECT_EQ(grid->getData(2, 0), "未知货币");
  EXPECT_EQ(resultText(view->caption()), counted(3));
}

// The parsers are held in plain function pointers, which works because they are static members.
// Two of them look at the first character alone: "ab" reads as "a" and "C1" as "C". parseDirect
// differs, since "10" gives no text although it starts with "1". Case counts in both letter
// tables, and an empty or unlisted code gives an empty text.
TEST_F(ContractPage, DebtCodesReadTheirFirstCharacter) {
  struct Case {
    QString (*parse)(const QString&);
    const char* code;
    const char* text;
  };
  using M = CQueryDebtDetailModel;
  const Case cases[] = {{&M::parseCreditdebtstype, "a", "融资负债本金"},
                        {&M::parseCreditdebtstype, "ab", "融资负债本金"},
                        {&M::parseCreditdebtstype, "b", "融券负债市值"},
                        {&M::parseCreditdebtstype, "k", "融资逾期负债罚息"},
                        {&M::parseCreditdebtstype, "t", "融券逾期管理费罚息"},
                        {&M::parseCreditdebtstype, "z", ""},
                        {&M::parseCreditdebtstype, "A", ""},
                        {&M::parseCreditdebtstype, "", ""},
                        {&M::parseDirect, "0", "增加"},
                        {&M::parseDirect, "1", "偿还"},
                        {&M::parseDirect, "2", ""},
                        {&M::parseDirect, "10", ""},
                        {&M::parseDirect, "", ""},
                        {&M::parsePaykind, "*", "无意义"},
                        {&M::parsePaykind, "0", "定期扣收"},
                        {&M::parsePaykind, "9", "合同到期扣收"},
                        {&M::parsePaykind, "A", "现金替代还券"},
                        {&M::parsePaykind, "C1", "清偿强制还款"},
                        {&M::parsePaykind, "D", ""},
                        {&M::parsePaykind, "a", ""},
                        {&M::parsePaykind, "", ""}};
  for (const Case& c : cases) EXPECT_EQ(c.parse(QString::fromUtf8(c.code)), QString::fromUtf8(c.text)) << c.code;
}

TEST_F(ContractPage, DebtRowsShowTheirCodesAsTexts) {
  auto view = page(2);
  trade.answer("420924", debtPage(0, 3));
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  const ComDataModel* grid = view->model()->getGridModel();
  // Row 1 follows from debtRow(1): "b", "1" and "0" become texts, ".5" gains its zero, and the
  // money type, sent as "0", lands in the last column.
  EXPECT_EQ(rowOf(grid, 1), (QStringList{"1", "融券负债市值", "偿还", "定期扣收", "600000", "浦发银行", "0.5", "0",
                                         "20261218", "人民币"}));
  // Rows 0, 1 and 2 carry the pay kinds "*", "0" and "1", the first three characters of kinds.
  EXPECT_EQ(column(grid, 3), (QStringList{"无意义", "定期扣收", "直接还款"}));
  EXPECT_FALSE(grid->data(grid->index(0, 0), Qt::CheckStateRole).isValid()) << "a serial, no check box";
  // A later answer without rows empties the list.
  trade.answer("420924", ScriptedTrade::rows({}));
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(resultText(view->caption()), counted(0));
}

// A page of exactly 200 rows, the count asked for, makes the model send the next request with the
// poststr of the last row received. Pages of 200, 200 and 199 rows thus give the cursors "C0199"
// and "C0399", three requests and 599 rows.
TEST_F(ContractPage, AFullCapitalPageAsksForTheNextAtOnce) {
  auto view = page(1);
  trade.answer("410523", capitalPage(0, 200));
  trade.answer("410523", capitalPage(200, 200));
  trade.answer("410523", capitalPage(400, 199));
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(3));
  ASSERT_EQ(trade.sentCount("410523"), 3);
  EXPECT_EQ(trade.sent().at(1).param("poststr"), "C0199");
  EXPECT_EQ(trade.sent().at(2).param("poststr"), "C0399");
  EXPECT_EQ(trade.sent().at(2).param("count"), "200");
  const ComDataModel* grid = view->model()->getGridModel();
  ASSERT_EQ(grid->rowCount(), 599);
  EXPECT_EQ(grid->getData(598, 0), "598");
  EXPECT_EQ(rowOf(grid, 0), (QStringList{"0", "人民币", "融资买入", "0.25", "1000.00", "100", "200"}));
  EXPECT_EQ(grid->getData(1, 3), "-.5");
  EXPECT_EQ(resultText(view->caption()), counted(599));
  EXPECT_EQ(view->model()->getQueryStatus(), 0);
  // Gives a wrong fourth request time to go out; counting at once could pass before it was sent.
  orvex::testing::settle(30);
  EXPECT_EQ(trade.sentCount("410523"), 3) << "199 rows end the walk";
}

// The walk goes on at 200 rows and at no other size tried: 201 ends it just as 0 does. The
// contract list stays at one request even with 200 rows, because it does not page.
TEST_F(ContractPage, PagesOtherThan200EndTheWalkAndTheContractListIsOneRequest) {
  struct Case {
    int kind;
    const char* funcid;
    int rows;
    int sent;
  };
  const Case cases[] = {{1, "410523", 201, 1}, {2, "420924", 201, 1}, {2, "420924", 0, 1},
                        {2, "420924", 200, 2}, {0, "420928", 200, 1}};
  for (const Case& c : cases) {
    // Each case has its own trade, so neither counters nor unused answers carry over. It is
    // declared before the view and therefore outlives it.
    ScriptedTrade local;
    local.login(kCustId, kCreditFund);
    CQueryContractView view(&local, kParams, c.kind);
    // Kind 0 is fed debt rows too: only the number of rows is checked, not what the cells show.
    local.answer(c.funcid, c.kind == 1 ? capitalPage(0, c.rows) : debtPage(0, c.rows));
    // Second page for the debt case with 200 rows: being empty, it ends that walk with the count
    // still at 200. The other cases send one request and leave it unused.
    local.answer(c.funcid, ScriptedTrade::rows({}));
    view.RefreshFormInfo();
    ASSERT_TRUE(local.waitForAnswers(c.sent)) << c.kind << " " << c.rows;
    orvex::testing::settle(20);
    EXPECT_EQ(local.sentCount(c.funcid), c.sent) << c.kind << " " << c.rows;
    EXPECT_EQ(view.model()->getGridModel()->rowCount(), c.rows);
    EXPECT_EQ(view.model()->getQueryStatus(), 0);
    EXPECT_EQ(resultText(view.caption()), counted(c.rows));
  }
}

// Status 1 is what holds a refresh back. It is set once the first request is out and must last
// until the final page; were it dropped between pages, a refresh could start a second walk into
// the same list. The refresh button is held back just like a direct call.
TEST_F(ContractPage, ARefreshDuringTheCapitalWalkSendsNothing) {
  auto view = page(1);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("410523", capitalPage(0, 200));
  trade.answer("410523", capitalPage(200, 5));
  view->RefreshFormInfo();
  EXPECT_EQ(view->model()->getQueryStatus(), 1);
  view->RefreshFormInfo();
  EXPECT_EQ(trade.sentCount(), 1);
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForSent(2));
  EXPECT_EQ(view->model()->getQueryStatus(), 1) << "between two pages";
  view->caption()->refreshButton()->click();
  EXPECT_EQ(trade.sentCount(), 2);
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 205);
  EXPECT_EQ(view->model()->getQueryStatus(), 0);
}

// The debt list marks no walk as running: a refresh in the middle of one
// starts the list again, and what the abandoned walk still receives is
// dropped, so every row is listed once.
TEST_F(ContractPage, ARefreshDuringTheDebtWalkRestartsItAndListsEachRowOnce) {
  auto view = page(2);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  // Answers are taken in the order of the requests. The first two serve the walk that gets
  // abandoned, the last three the restarted one, which ends with 200 + 200 + 10 = 410 rows.
  trade.answer("420924", debtPage(0, 200));
  trade.answer("420924", debtPage(200, 200));
  trade.answer("420924", debtPage(0, 200));
  trade.answer("420924", debtPage(200, 200));
  trade.answer("420924", debtPage(400, 10));
  view->RefreshFormInfo();
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForSent(2));  // the first page asked for the second
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 200);
  view->RefreshFormInfo();
  ASSERT_EQ(trade.sentCount(), 3);
  EXPECT_EQ(trade.sent().at(2).param("poststr"), "") << "the refresh starts from the top";
  // The old walk's second page arrives now: dropped, so it asks nothing.
  trade.releaseHeld();
  // The release let in two answers, the old second page and the first page of the new walk, hence
  // three in all. Had the old page been accepted, it would have asked for a page after "D0399" and
  // raised the sent count to five.
  ASSERT_TRUE(trade.waitForAnswers(3));
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount(), 4) << "only the new walk goes on";
  EXPECT_EQ(trade.sent().at(3).param("poststr"), "D0199");
  while (trade.answered() < 5 && trade.releaseHeld() > 0) trade.waitForAnswers(trade.answered() + 1);
  // Every page let in sends the request for the next, whose answer is held again, so the loop
  // above has to release repeatedly. It stops when nothing is left to release, and this line then
  // reports the shortfall.
  ASSERT_TRUE(trade.waitForAnswers(5));
  const ComDataModel* grid = view->model()->getGridModel();
  ASSERT_EQ(grid->rowCount(), 410);
  QStringList expected;
  for (int i = 0; i < 410; ++i) expected << QString::number(i);
  EXPECT_EQ(column(grid, 0), expected) << "each row once, in order";
  EXPECT_EQ(resultText(view->caption()), counted(410));
}

// Unlike the capital list, this one sends a second request while the first is out. What counts is
// the end state: once both are answered, three contracts stand in the list once.
TEST_F(ContractPage, ARefreshOfTheContractsWhileOneIsOutListsThemOnce) {
  auto view = page(0);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420928", ScriptedTrade::generated(3, [](int i) {
                 return QJsonObject{{"contractno", QString::number(i)}, {"moneytype", "0"}};
               }));
  view->RefreshFormInfo();
  view->RefreshFormInfo();
  EXPECT_EQ(trade.sentCount(), 2) << "the contract list is never held back";
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(column(view->model()->getGridModel(), 1), (QStringList{"0", "1", "2"}));
}

// After a good answer, a time-out, an error or a refusal: the caption
// tells it and no row of the earlier answer stays under it.
TEST_F(ContractPage, RefusalsAndFailuresLeaveNoOldRows) {
  // Good answers alternate with failures, so each failure meets a list of three rows and has
  // something to clear. Three rows are fewer than a full page, so one refresh means one answer and
  // the waits can count from 1 to 5.
  for (int kind : {0, 1, 2}) {
    ScriptedTrade local;
    local.login(kCustId, kCreditFund);
    CQueryContractView view(&local, kParams, kind);
    const char* funcid = kind == 0 ? "420928" : kind == 1 ? "410523" : "420924";
    const auto good = [&] { return kind == 1 ? capitalPage(0, 3) : debtPage(0, 3); };
    local.answer(funcid, good());
    local.answer(funcid, ScriptedTrade::timeout());
    local.answer(funcid, good());
    local.answer(funcid, ScriptedTrade::error(-8, "查询失败"));
    local.answer(funcid, good());
    view.RefreshFormInfo();
    ASSERT_TRUE(local.waitForAnswers(1));
    view.RefreshFormInfo();
    ASSERT_TRUE(local.waitForAnswers(2));
    EXPECT_EQ(resultText(view.caption()), "请求超时...") << kind;
    // The status has to return to 0 after a failure; for the capital list a leftover 1 would make
    // the next refresh send nothing.
    EXPECT_EQ(view.model()->getQueryStatus(), 0);
    EXPECT_EQ(view.model()->getGridModel()->rowCount(), 0) << kind;
    view.RefreshFormInfo();
    ASSERT_TRUE(local.waitForAnswers(3));
    ASSERT_EQ(view.model()->getGridModel()->rowCount(), 3) << kind;
    view.RefreshFormInfo();
    ASSERT_TRUE(local.waitForAnswers(4));
    EXPECT_EQ(resultText(view.caption()), "查询失败") << kind;
    EXPECT_EQ(view.model()->getGridModel()->rowCount(), 0) << kind;
    view.RefreshFormInfo();
    ASSERT_TRUE(local.waitForAnswers(5));
    ASSERT_EQ(view.model()->getGridModel()->rowCount(), 3) << kind;

    // Not sent: the page's own list, so its caption says it and no box.
    DialogResponder responder;
    // The responder is set up before the refusal, so a message box would be recorded; the settling
    // time below lets a late one appear before the check.
    local.refuseNext();
    view.RefreshFormInfo();
    orvex::testing::settle(20);
    EXPECT_TRUE(responder.seen().isEmpty()) << kind;
    EXPECT_EQ(view.model()->getQueryStatus(), 0) << kind;
    EXPECT_EQ(resultText(view.caption()), "请求失败！") << kind;
    EXPECT_EQ(view.model()->getGridModel()->rowCount(), 0) << kind;
  }
}

TEST_F(ContractPage, ClearingEmptiesThePageAndDropsAnswersStillDue) {
  auto view = page(2);
  trade.answer("420924", debtPage(0, 4));
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // Holding starts after the first answer, so four rows are on show and a second request is out
  // when the page is cleared.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  view->RefreshFormInfo();
  view->ClearFormInfo();
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 0);
  EXPECT_EQ(resultText(view->caption()), "");
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(view->model()->getGridModel()->rowCount(), 0) << "the cleared customer's rows stay away";
  // Clearing takes the session away along with the rows, so this refresh leaves the count at the
  // two requests already sent.
  view->RefreshFormInfo();
  EXPECT_EQ(trade.sentCount(), 2) << "no session, nothing sent";
}

TEST_F(ContractPage, TheFactoryMakesTheThreeKinds) {
  struct Row {
    const char* type;
    const char* model;
  } const rows[] = {{"query_contract", "CQueryContractModel"},
                    {"query_capital_detail", "CQueryCapitalDetailModel"},
                    {"query_debt_detail", "CQueryDebtDetailModel"}};
  for (const Row& r : rows) {
    // The test owns the page that the factory returns, and the smart pointer deletes it at the end
    // of each round.
    std::unique_ptr<CZoTradePage> made(credit::createPage(r.type, kParams, &trade));
    // The cast gives null for a page of another class, and the assertion then stops before the
    // pointer is used.
    auto* view = qobject_cast<CQueryContractView*>(made.get());
    ASSERT_TRUE(view) << r.type;
    // metaObject() is virtual, so it names the class of the model actually made even though the
    // view hands it out through a base pointer.
    EXPECT_STREQ(view->model()->metaObject()->className(), r.model);
  }
}

}  // namespace
