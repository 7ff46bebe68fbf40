// The order-entry model against the scripted trader: its four requests,
// the stock information per market and account, and the answers of the
// maximum quantity, the orders and the order type.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/common/trade_message_box.h"

namespace {

using entrusttest::chooseRow;
using entrusttest::EntrustTest;
using entrusttest::stockRow;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

using EntrustModel = EntrustTest;

// Sends the stock information of `code` and waits for the scripted answer.
void loadStock(ScriptedTrade& trade, CEntrustModel& model, ScriptedTrade::Answer answer, QString code = "600000") {
  // The answer is scripted before the request goes, and the answer count is read before it too, so
  // a reply that comes back at once is still counted by the wait below.
  trade.answer("420421", std::move(answer));
  const int before = trade.answered();
  model.sendQueryStockInfoReq(code);
  // A failed ASSERT leaves only this helper, not the test that called it. After a missing answer
  // the caller therefore runs on with the model as it was.
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
}

TEST_F(EntrustModel, StockInformationGoesWithTheFormsSide) {
  // Each side gets its own trader, so the first entry of the sent list is this side's request and
  // the count to wait for is 1.
  for (int bs : {0, 1}) {
    ScriptedTrade fresh;
    auto* s = fresh.login("c1", "880001", "770001");
    s->SetCreditGdInfo("1", "A100");
    // The third argument is the side (0 buys, anything else tried here sells) and the fourth the
    // credit type, which later tests find again in the `credittype` parameter.
    CEntrustModel model(&fresh, s, bs, 1, nullptr);
    fresh.answer("420421", ScriptedTrade::rows({stockRow()}));
    model.sendQueryStockInfoReq("600000");
    ASSERT_TRUE(fresh.waitForAnswers(1));
    const auto sent = fresh.sent().first();
    EXPECT_EQ(sent.funcid, "420421");
    EXPECT_EQ(sent.kind, 2);
    // The comparison of two lists also checks the order, so a parameter moved within the request
    // fails here just as a missing one does.
    EXPECT_EQ(sent.names(), (QStringList{"fundid", "stkcode", "bsflag", "custid"}));
    EXPECT_EQ(sent.param("fundid"), "880001") << "the credit fund account";
    EXPECT_EQ(sent.param("stkcode"), "600000");
    EXPECT_EQ(sent.param("bsflag"), bs == 0 ? "0B" : "0S");
    EXPECT_EQ(sent.param("custid"), "c1");
    EXPECT_EQ(model.getStockCode(), "600000");
  }
}

TEST_F(EntrustModel, NothingGoesWithoutSessionAndARefusalChangesNothing) {
  // Without a session the three calls return quietly: no request and no notice. The order type
  // still becomes "-1", whereas a model that was never asked holds an empty text.
  CEntrustModel alone(&trade, nullptr, 0, 1, nullptr);
  alone.sendQueryStockInfoReq("600000");
  alone.sendEntrustReq("10.00", "100", "A100", "0B");
  alone.sendQueryOrderType("A100", "600000", "0S", "10.00", "100");
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(alone.getOrderType(), "-1");

  CEntrustModel model(&trade, session, 0, 1, nullptr);
  DialogResponder responder;
  QList<entrusttest::Notice> notices;
  entrusttest::answerNotice(responder, &notices);
  // The refusal applies to the next send only, so it is set again before the second request below.
  // The responder likewise takes one dialog per call and must be armed before the request that
  // raises it.
  trade.refuseNext();
  model.sendQueryStockInfoReq("600036");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  EXPECT_EQ(model.getStockCode(), "") << "a code that never went is not kept";

  entrusttest::answerNotice(responder, &notices);
  trade.refuseNext();
  model.sendQueryOrderType("A100", "600000", "0S", "10.00", "100");
  // A refused order-type query leaves the same "-1" as one still waiting for its answer, so a
  // caller can't mistake it for a type.
  EXPECT_EQ(model.getOrderType(), "-1");
  // An unknown account gives two empty texts, not an empty list, so the market and the submarket
  // can be read by index without a size check.
  EXPECT_EQ(model.getMarketBySecuid("X9"), (QStringList{"", ""}));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(notices.last().text, "请求失败!");
}

TEST_F(EntrustModel, ACodeInTwoMarketsAsksWhichAndKeepsOnlyThatMarket) {
  CEntrustModel model(&trade, session, 0, 1, nullptr);
  DialogResponder responder;
  QVector<QVector<QString>> shown;
  // The rows are copied before the choice, because confirming ends the dialog. Row 1 is the second
  // row, the Shenzhen one.
  responder.act([&](QDialog* dialog) {
    shown = qobject_cast<XSelectDialog*>(dialog)->rows();
    chooseRow(dialog, 1);
  });
  loadStock(trade, model,
            ScriptedTrade::rows({stockRow({{"market", "1"}, {"stkcode", "000001"}, {"stkname", "上证指数"}}),
                                 stockRow({{"market", "2"}, {"stkcode", "000001"}, {"stkname", "平安银行"},
                                           {"submkttype", "0002"}})}),
            "000001");
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[1][1], "000001");
  EXPECT_EQ(shown[1][2], "平安银行");
  EXPECT_EQ(model.getStockInfo().value("market"), "2");
  EXPECT_EQ(model.getStockInfo().value("stock_name"), "平安银行");
  // Only accounts of the chosen market remain: the Shanghai accounts A100 and A200 drop out, and
  // asking for the market of A100 gives the two blanks of an unknown account.
  EXPECT_EQ(model.getSecuids(), QStringList{"B300"});
  EXPECT_EQ(model.getMarketBySecuid("B300"), (QStringList{"2", "0002"}));
  EXPECT_EQ(model.getMarketBySecuid("A100"), (QStringList{"", ""}));

  // The same code asked again (a refresh, the link's return): the market
  // chosen stays, with no dialog (the responder fails on any).
  const ScriptedTrade::Answer twoMarkets =
      ScriptedTrade::rows({stockRow({{"market", "1"}, {"stkcode", "000001"}, {"stkname", "上证指数"}}),
                           stockRow({{"market", "2"}, {"stkcode", "000001"}, {"stkname", "平安银行"},
                                     {"submkttype", "0002"}, {"upprice", "12.000"}})});
  // The upper limit of the Shenzhen row is now 12.000 instead of the default 11.000. Reading
  // "12.00" afterwards shows that the remembered market picked its row from the new answer and
  // that the old maps were not simply kept.
  loadStock(trade, model, twoMarkets, "000001");
  EXPECT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(model.getSecuids(), QStringList{"B300"});
  EXPECT_EQ(model.getStockInfo().value("up_price"), "12.00") << "the new answer's";
  // Another code in between: asked again which.
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  // Loading 600000 made the model forget the choice for 000001, so a dialog must be scripted
  // again. This time the Shanghai row is taken, to show that the earlier choice doesn't linger.
  responder.act([&](QDialog* dialog) { chooseRow(dialog, 0); });
  loadStock(trade, model, twoMarkets, "000001");
  EXPECT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(model.getStockInfo().value("market"), "1");

  // One market: no dialog (the responder fails on any), both Shanghai accounts.
  QSignalSpy updated(&model, &CEntrustModel::dataUpdated);
  // The spy is created after the earlier loads, so the count of 1 belongs to this load alone.
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  EXPECT_EQ(updated.count(), 1);
  EXPECT_EQ(model.getSecuids(), (QStringList{"A100", "A200"}));
  // The map joins the accounts with a colon, in the order in which the session received them.
  EXPECT_EQ(model.getStockInfo().value("secuids"), "A100:A200");
  const QStringList summary = model.getStockData("A200");
  // The nine fields are market and submarket, name, last price, upper and lower limit, available
  // shares, available funds, the unit word and the board flags. The prices keep the three decimals
  // of the answer, while the detail map holds them formatted, "11.00" for "11.000".
  EXPECT_EQ(summary, (QStringList{"1:0001", "浦发银行", "10.000", "11.000", "9.000", "0", "100000.00", "股", ""}))
      << "raw texts as received";
  // A200 belongs to the stock's market and gets a summary; B300 belongs to the other one and gets
  // an empty list, not nine blanks.
  EXPECT_TRUE(model.getStockData("B300").isEmpty());
}

struct DetailCase {
  const char* what;
  // An initializer list doesn't own its elements. The nested braces of `cases` keep the arrays
  // alive as long as `cases` itself; a DetailCase returned from a function or copied beyond that
  // would point at dead arrays.
  entrusttest::Fields row;
  // Only the keys a case is about are listed; other keys of the detail map are not checked.
  std::map<QString, QString> expected;
};

TEST_F(EntrustModel, DetailMapsByBoardUnitAndFlags) {
  // A positive bond interest gives unit 1 and leaves volumes alone; otherwise they are cut to
  // whole hands of 100, so 12300 becomes 123 and the default fifth sale volume of 10000 becomes
  // 100. The 20-digit volume loses its last two digits exactly, which neither a signed 64-bit
  // integer nor a double could manage. Text that is no number gives "--", an empty one "0".
  // Submarket 1KSH is reported as 0KSH, with the STAR CDR flag keeping the difference, and there
  // type H no longer turns the unit word into 张.
  const DetailCase cases[] = {
      {"bond", {{"bondintr", "1.25"}, {"buy_amount1", "12300"}},
       {{"unit", "1"}, {"hand_flag", "张"}, {"buy_amount1", "12300"}}},
      {"share", {{"bondintr", ""}, {"buy_amount1", "12300"}},
       {{"unit", "100"}, {"hand_flag", "股"}, {"buy_amount1", "123"}, {"sale_amount5", "100"}}},
      {"zero interest is a share", {{"bondintr", "0"}}, {{"unit", "100"}}},
      {"volumes exact in hands, or none", {{"buy_amount1", "12345678901234567890"}, {"buy_amount2", "abc"},
                                           {"sale_amount1", "nan"}, {"sale_amount2", ""}},
       {{"buy_amount1", "123456789012345678"}, {"buy_amount2", "--"}, {"sale_amount1", "--"}, {"sale_amount2", "0"}}},
      {"fund type H in pieces", {{"stktype", "H"}}, {{"hand_flag", "张"}, {"unit", "100"}}},
      {"STAR CDR", {{"submkttype", "1KSH"}, {"stktype", "H"}, {"stkcode", "689009"}},
       {{"stk_flag", "[科CDR]"}, {"submarket", "0KSH"}, {"hand_flag", "股"}}},
      {"STAR", {{"submkttype", "0KSH"}, {"stkcode", "688001"}}, {{"stk_flag", "[科]"}, {"hand_flag", "股"}}},
      {"ChiNext registered", {{"market", "2"}, {"submkttype", "0003"}, {"cxcyflag", "01"}, {"stkcode", "300750"}},
       {{"stk_flag", "[创企]"}}},
      {"ChiNext", {{"market", "2"}, {"submkttype", "0003"}, {"cxcyflag", "00"}, {"stkcode", "300750"}},
       {{"stk_flag", "[创]"}}},
      {"ChiNext other flag", {{"market", "2"}, {"submkttype", "0003"}, {"cxcyflag", "02"}}, {{"stk_flag", ""}}},
      {"ChiNext CDR", {{"market", "2"}, {"submkttype", "0037"}}, {{"stk_flag", "[创CDR]"}}},
      {"London", {{"submkttype", "3ASH"}}, {{"stk_flag", "[UK]"}}},
      {"margin and index", {{"stkrzrqflag", "1"}, {"stk300flag", "1"}}, {{"stk_flag", "[R300]"}}},
      {"index only", {{"stkrzrqflag", "0"}, {"stk300flag", "1"}}, {{"stk_flag", "[300]"}}},
      {"no flags", {{"stkrzrqflag", "0"}, {"stk300flag", "0"}}, {{"stk_flag", ""}}},
      {"prices formatted", {},
       {{"up_price", "11.00"}, {"down_price", "9.00"}, {"last_price", "10.00"}, {"buy_price1", "9.99"},
        {"decimals", "2"}, {"stock_code", "600000"}, {"ph", "N"}, {"trade_time", "10000000"}}},
      {"fund decimals", {{"stkcode", "510050"}, {"stktype", "E"}, {"last_price", "2.5"}},
       {{"decimals", "3"}, {"last_price", "2.500"}, {"stk_type", "E"}}},
  };
  for (const DetailCase& c : cases) {
    // A new trader and model per case keep a remembered market, code or flag of one row from
    // reaching the next.
    ScriptedTrade fresh;
    auto* s = fresh.login("c1", "880001", "770001");
    s->SetCreditGdInfo("1", "A100");
    s->SetCreditGdInfo("2", "B300");
    CEntrustModel model(&fresh, s, 0, 0, nullptr);
    // The request asks for the default 600000 even where the row names another code. The answer is
    // scripted by function number, so the case is decided by the row's own fields.
    loadStock(fresh, model, ScriptedTrade::rows({stockRow(c.row)}));
    const QMap<QString, QString> info = model.getStockInfo();
    // A missing key reads as an empty text, so an expected "" holds both for an empty flag and for
    // one that was never stored.
    for (const auto& [key, value] : c.expected) EXPECT_EQ(info.value(key), value) << c.what << " " << key.toStdString();
    // One account per market is registered above, so whichever market the row names, the summary
    // and the submarket can be checked through an account that belongs to it.
    const QString account = info.value("market") == "1" ? "A100" : "B300";
    EXPECT_EQ(model.getStockData(account).value(8), info.value("stk_flag")) << c.what;
    EXPECT_EQ(model.getMarketBySecuid(account).value(1), info.value("submarket")) << c.what;
  }
}

// The first two fields go into the row as `phytime` and `phmatchqty`; the last two are the
// after-hours mark and the matched hands expected back.
struct AfterHoursCase {
  const char *time, *matched, *ph, *qty;
};

TEST_F(EntrustModel, AfterHoursOfChiNextRows) {
  // The mark is "Y" at 15050000, 15100000 and 15300000 even with nothing matched, and "N" again at
  // 15300100. At 14000000 it needs at least one matched hand after rounding: 149 gives 1 and "Y",
  // 49 gives 0 and "N". Hands are rounded here, not cut as in the order book: 150 gives 2, and the
  // 20-digit quantity ending in 850 goes up to 679 at its end, so the division must stay exact. A
  // quantity that is no finite number gives "--" and "N".
  const AfterHoursCase cases[] = {{"15100000", "0", "Y", "0"},   {"14000000", "149", "Y", "1"},
                                  {"14000000", "49", "N", "0"},  {"15050000", "0", "Y", "0"},
                                  {"15300000", "0", "Y", "0"},   {"15300100", "0", "N", "0"},
                                  {"bad", "0", "N", "0"},        {"14000000", "150", "Y", "2"},
                                  {"14000000", "abc", "N", "--"},  {"14000000", "inf", "N", "--"},
                                  {"14000000", "12345678901234567850", "Y", "123456789012345679"}};
  for (const AfterHoursCase& c : cases) {
    CEntrustModel model(&trade, session, 0, 0, nullptr);
    loadStock(trade, model,
              ScriptedTrade::rows({stockRow({{"market", "2"}, {"submkttype", "0003"}, {"stkcode", "300750"},
                                             {"phytime", c.time}, {"phmatchqty", c.matched},
                                             {"phmatchamt", "123.45"}})}),
              "300750");
    const QMap<QString, QString> info = model.getStockInfo();
    EXPECT_EQ(info.value("ph"), c.ph) << c.time << " " << c.matched;
    EXPECT_EQ(info.value("ph_qty"), c.qty) << c.time << " " << c.matched;
    // The amount is passed on as received, in the "N" cases too.
    EXPECT_EQ(info.value("ph_amt"), "123.45");
  }
  // Main-board rows never carry after-hours figures.
  CEntrustModel model(&trade, session, 0, 0, nullptr);
  // Both conditions would hold on a ChiNext row, a time inside the window and 9 matched hands, so
  // only the board can be the reason for the "N" here.
  loadStock(trade, model, ScriptedTrade::rows({stockRow({{"phytime", "15100000"}, {"phmatchqty", "900"}})}));
  EXPECT_EQ(model.getStockInfo().value("ph"), "N");
  // Checked with contains, because value() would give an empty text for a missing key and for an
  // empty entry alike.
  EXPECT_FALSE(model.getStockInfo().contains("ph_qty"));
}

TEST_F(EntrustModel, AFailedStockAnswerIsAHintAndKeepsTheMaps) {
  CEntrustModel model(&trade, session, 0, 1, nullptr);
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  // Both spies start after the successful load, so they count the three answers below and nothing
  // else.
  QSignalSpy hints(&model, &CEntrustModel::tooltipMsg);
  QSignalSpy updated(&model, &CEntrustModel::dataUpdated);
  loadStock(trade, model, ScriptedTrade::timeout());
  loadStock(trade, model, ScriptedTrade::error(-1, "[-1]{证券代码不存在}"));
  loadStock(trade, model, ScriptedTrade::rows({}));
  // Three answers but two hints: the timeout and the error each give one, the answer without rows
  // none. None of the three reports an update.
  ASSERT_EQ(hints.count(), 2);
  EXPECT_EQ(hints[0][0].toString(), "请求超时");
  EXPECT_EQ(hints[1][0].toString(), "证券代码不存在") << "the reason, without the gateway's code";
  EXPECT_EQ(updated.count(), 0);
  EXPECT_TRUE(model.getStockInfo().isEmpty()) << "an answer without rows empties the maps and says nothing";
}

TEST_F(EntrustModel, MaximumQuantityRequestsAndAnswers) {
  CEntrustModel model(&trade, session, 0, 1, nullptr);
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  // The stock query is already in this count. The four calls that follow must leave it unchanged,
  // and the later count of base + 4 relies on that.
  const int base = trade.sentCount();
  model.sendQueryCanBuyReq("0B", "60000", "A100", "10.00", true);
  model.sendQueryCanBuyReq("0B", "600000", "", "10.00", true);
  model.sendQueryCanBuyReq("0B", "600000", "B300", "10.00", true);
  model.sendQueryCanBuyReq("0B", "600000", "A100", "", true);
  EXPECT_EQ(trade.sentCount(), base) << "short code, no account, unknown account, no price";

  QSignalSpy updated(&model, &CEntrustModel::canBuyUpdated);
  int answers = trade.answered();
  trade.answer("420410", ScriptedTrade::timeout());
  // 999999 is long enough to pass the check that stopped 60000, yet the request carries the loaded
  // 600000. The code argument decides whether to ask, not what is asked.
  model.sendQueryCanBuyReq("0B", "999999", "A100", "10.00", true);
  ASSERT_TRUE(trade.waitForAnswers(++answers));
  const auto sent = trade.sent().last();
  EXPECT_EQ(sent.funcid, "420410");
  EXPECT_EQ(sent.kind, 2);
  EXPECT_EQ(sent.names(), (QStringList{"fundid", "stkcode", "bsflag", "secuid", "market", "price", "credittype"}));
  EXPECT_EQ(sent.param("stkcode"), "600000") << "the code of the last stock information";
  EXPECT_EQ(sent.param("market"), "1");
  EXPECT_EQ(sent.param("credittype"), "1");
  // A timeout is reported through the same signal as figures. The list keeps its seven places, and
  // its first and last are checked to hold the timeout text, so a reader must not take an entry
  // for a number unseen.
  ASSERT_EQ(updated.count(), 1);
  QStringList data = model.getCanBuyData();
  ASSERT_EQ(data.size(), 7);
  EXPECT_EQ(data[0], "请求超时");
  EXPECT_EQ(data[6], "请求超时");

  // Two answers are queued for the same function and used in order: the first request below gets
  // the rows, the second gets the empty answer. The first row carries a different maximum, 100, so
  // that 1234 can only come from the last row.
  trade.answer("420410", ScriptedTrade::rows({QJsonObject{{"maxstkqty", "100"}},
                                               QJsonObject{{"maxstkqty", "1234"}, {"maxpayqty", "300"},
                                                           {"sepremqty", "500"}, {"fundcreditavl", "9000.00"},
                                                           {"stkdebtsavl", "7"}, {"sgmaxstkqty", "8"},
                                                           {"maxunlimitstkqty", "5000"}}}));
  trade.answer("420410", ScriptedTrade::rows({}));
  model.sendQueryCanBuyReq("0B", "600000", "A100", "10.00", true);
  ASSERT_TRUE(trade.waitForAnswers(++answers));
  EXPECT_EQ(model.getCanBuyData(), (QStringList{"1234", "300", "500", "9000.00", "7", "8", "5000"}))
      << "the last row wins";
  model.sendQueryCanBuyReq("0B", "600000", "A100", "10.00", true);
  ASSERT_TRUE(trade.waitForAnswers(++answers));
  // The three signals are those of the timeout, the rows and the empty answer.
  EXPECT_EQ(updated.count(), 3) << "an answer without rows still tells";
  EXPECT_EQ(model.getCanBuyData().value(0), "1234") << "and keeps the values";

  trade.answer("410410", ScriptedTrade::rows({}));
  // The last argument picks the request: true sent 420410 with kind 2, false sends 410410 with
  // kind 1.
  model.sendQueryCanBuyReq("0S", "600000", "A100", "10.00", false);
  // Four requests since `base`: the timeout, the rows, the empty answer and this one.
  ASSERT_TRUE(trade.waitForSent(base + 4));
  ASSERT_TRUE(trade.waitForAnswers(++answers));
  EXPECT_EQ(trade.sent().last().funcid, "410410");
  EXPECT_EQ(trade.sent().last().kind, 1);
}

TEST_F(EntrustModel, OrdersGoWithTheirAccountsMarket) {
  CEntrustModel model(&trade, session, 1, 2, nullptr);
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  trade.answer("420411", ScriptedTrade::rows({QJsonObject{{"ordersno", "77"}}}));
  model.sendEntrustReq("10.05", "300", "A200", "0S");
  // Unlike the maximum quantity, which isn't asked for an unknown account, an order for one is
  // still sent, with an empty market.
  model.sendEntrustReq("10.05", "300", "Z1", "0S");
  // Three answers: the stock information and the two orders. Accordingly sent[0] is the stock
  // query and the orders start at sent[1].
  ASSERT_TRUE(trade.waitForAnswers(3));
  const auto sent = trade.sent();
  EXPECT_EQ(sent[1].funcid, "420411");
  EXPECT_EQ(sent[1].kind, 2);
  EXPECT_EQ(sent[1].names(), (QStringList{"custid", "fundid", "bsflag", "market", "stkcode", "secuid", "price",
                                          "qty", "credittype"}));
  EXPECT_EQ(sent[1].param("market"), "1");
  EXPECT_EQ(sent[1].param("price"), "10.05");
  EXPECT_EQ(sent[1].param("credittype"), "2");
  EXPECT_EQ(sent[2].param("market"), "") << "an unknown account goes without a market";
}

TEST_F(EntrustModel, OrderAnswersInDialogsOrInTheBatchBox) {
  CEntrustModel model(&trade, session, 0, 1, nullptr);
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  QSignalSpy results(&model, &CEntrustModel::entrustResult);
  QSignalSpy successes(&model, &CEntrustModel::entrustSuccess);
  DialogResponder responder;
  int answers = trade.answered();
  // The notice of an order opens while its answer is being handled, so answerNotice has to be
  // called before this helper, once for each dialog expected.
  auto order = [&](ScriptedTrade::Answer answer) {
    trade.answer("420411", std::move(answer));
    model.sendEntrustReq("10.00", "100", "A100", "0B");
    ASSERT_TRUE(trade.waitForAnswers(++answers));
  };
  config().iWtsucceedConfirm = 0;
  order(ScriptedTrade::rows({QJsonObject{{"ordersno", "5001"}}}));
  EXPECT_EQ(results.count(), 1);
  // The result signal carries 0 for an accepted order and -9999 for a timeout, as the third result
  // below shows.
  EXPECT_EQ(results[0][0].toInt(), 0);
  EXPECT_EQ(successes.count(), 1);
  EXPECT_TRUE(responder.seen().isEmpty()) << "no notice while the setting is off";

  config().iWtsucceedConfirm = 1;
  QList<entrusttest::Notice> notices;
  entrusttest::answerNotice(responder, &notices);
  order(ScriptedTrade::rows({QJsonObject{{"ordersno", "5002"}}}));
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].title, "委托");
  EXPECT_EQ(notices[0].text, "委托发送成功，该笔委托合同号为：5002");

  entrusttest::answerNotice(responder, &notices);
  order(ScriptedTrade::timeout());
  entrusttest::answerNotice(responder, &notices);
  order(ScriptedTrade::error(-51, "[-51]价格超出涨跌停范围"));
  ASSERT_EQ(notices.size(), 3);
  EXPECT_EQ(notices[1].title, "提示");
  // A timeout is worded as an unknown result, not as a failure, since the order may have been
  // accepted all the same.
  EXPECT_EQ(notices[1].text, "委托请求超时，结果未知，请查询当日委托确认");
  EXPECT_EQ(notices[2].title, "提示");
  EXPECT_EQ(notices[2].text, "委托失败：价格超出涨跌停范围（错误代码：-51）") << "a refusal, with the gateway's code";
  // Each of the four orders gives one result, but only 5001 and 5002 count as successes.
  EXPECT_EQ(results.count(), 4);
  EXPECT_EQ(results[2][0].toInt(), -9999);
  EXPECT_EQ(successes.count(), 2);

  // Batch mode: lines of the result box, no dialog.
  model.setBatchEntrust();
  model.setMsgTitle("融资买入");
  // The box runs beside the form; the responder leaves it alone.
  model.messageBox()->setProperty("answersItself", true);
  // Announcing the number of orders already shows the box, before any answer has arrived.
  model.setEntrustCnt(2);
  EXPECT_TRUE(model.messageBox()->isVisible());
  order(ScriptedTrade::rows({QJsonObject{{"ordersno", "5003"}}}));
  order(ScriptedTrade::error(-1, "资金不足"));
  // A success and a refusal each add one line, so the count follows the answers and not the
  // accepted orders.
  EXPECT_EQ(model.messageBox()->currentCount(), 2);
  EXPECT_EQ(model.messageBox()->form().label->text(), "融资买入");
  // Still the three dialogs from before batch mode (5002, the timeout and the refusal), although
  // the success notice is still switched on.
  EXPECT_EQ(responder.seen().size(), 3);
  model.messageBox()->hide();
}

TEST_F(EntrustModel, OrderTypeFollowsItsAnswer) {
  CEntrustModel model(&trade, session, 1, 0, nullptr);
  EXPECT_EQ(model.getOrderType(), "");
  loadStock(trade, model, ScriptedTrade::rows({stockRow()}));
  struct Case {
    ScriptedTrade::Answer answer;
    // With several rows the last one wins, "3" over "2". No rows leave "-1", an error gives "-2",
    // so a failed query can be told from one without a result.
    const char* expected;
  } cases[] = {{ScriptedTrade::rows({QJsonObject{{"ordertype", "2"}}, QJsonObject{{"ordertype", "3"}}}), "3"},
               {ScriptedTrade::rows({}), "-1"},
               {ScriptedTrade::error(-1, "x"), "-2"}};
  int answers = trade.answered();
  for (auto& c : cases) {
    // The answer is held back so that the state between request and answer can be seen; delivered
    // at once, it could replace the "-1" before the check.
    trade.setDelivery("420625", ScriptedTrade::Delivery::Held);
    trade.answer("420625", c.answer);
    model.sendQueryOrderType("A100", "600000", "0S", "10.00", "100");
    EXPECT_EQ(model.getOrderType(), "-1") << "while the query is out";
    const auto sent = trade.sent().last();
    EXPECT_EQ(sent.funcid, "420625");
    EXPECT_EQ(sent.names(), (QStringList{"custid", "fundid", "bsflag", "market", "stkcode", "secuid", "price",
                                         "qty", "credittype"}));
    EXPECT_EQ(sent.param("market"), "1");
    trade.releaseHeld();
    ASSERT_TRUE(trade.waitForAnswers(++answers));
    EXPECT_EQ(model.getOrderType(), c.expected);
  }
}

}  // namespace
