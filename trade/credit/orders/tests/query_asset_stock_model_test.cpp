// The credit positions model against the scripted trader: the 420503
// pages of a loop, the two layouts, the profit rate, the loop window, the
// subscription keys and the re-valuation by pushed last-price records.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>
#include <cstring>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// Builds a server row whose market value is derived from price and quantity, so the defaults give
// 10.00 × 1000 = "10000.00". The other money figures stay fixed whatever is passed in. The rate of
// "99" matches none of the prices used, so a cell showing it would mean the server's rate had been
// displayed instead of a computed one. Likewise "stkavl" stays 800 while the holding defaults to
// 1000, which lets a test tell the two quantities apart.
QJsonObject position(const QString& code, const QString& market = "1", const QString& last = "10.00",
                     const QString& cost = "10.00", const QString& quantity = "1000", const QString& poststr = "P1") {
  const double value = last.toDouble() * quantity.toDouble();
  return {{"stkcode", code},     {"stkname", "浦发银行"},      {"stkbal", quantity},
          {"rembal", quantity},  {"stkavl", "800"},            {"stkremain", "0"},
          {"lastprice", last},   {"profitprice", cost},        {"mktval", QString::number(value, 'f', 2)},
          {"proincome", "12.5"}, {"profitrate", "99"},         {"costprice", cost},
          {"income", "3.25"},    {"moneytype", "0"},           {"market", market},
          {"poststr", poststr}};
}

// One pushed record: market, code (12 bytes, zero padded unless full),
// price × 10000.
QByteArray record(const char* market, const QByteArray& code, qint32 price) {
  // The buffer starts as zeros, so a short market or code is padded without further work. Both
  // copies are capped at their field width: the market fills bytes 0 to 3, the code 4 to 15, the
  // price 16 to 19. A code of 12 characters therefore touches the price with no zero between them.
  // The price is copied in the machine's own byte order; 105000 stands for 10.50.
  QByteArray bytes(20, '\0');
  std::memcpy(bytes.data(), market, std::min<size_t>(4, std::strlen(market)));
  std::memcpy(bytes.data() + 4, code.constData(), std::min(12, code.size()));
  std::memcpy(bytes.data() + 16, &price, 4);
  return bytes;
}

// Gives each test its own scripted trader, a logged-in session and a hand-driven clock. The models
// hold a callback into this fixture, so they must not outlive it; the tests keep them in local
// variables, which are destroyed first.
class Positions : public ::testing::Test {
 protected:
  // The first number is the account the ordinary variant asks with and the second the one the
  // credit variant asks with. They differ so that a request sent for the wrong variant shows up in
  // its "fundid".
  Positions() { session = trade.login("120000888", "120000889", "120000888"); }
  std::unique_ptr<CQueryAssetStockModel> model(bool credit = true) {
    auto m = std::make_unique<CQueryAssetStockModel>(&trade, session, credit, nullptr);
    // The callback reads the member each time it is called, so a test moves the model's time
    // simply by changing `clock`. Without it the 3000 ms limits would depend on how fast the test
    // runs.
    m->setClock([this] { return clock; });
    return m;
  }
  // A finished loop over `rows` and a loaded summary (stock value 10000,
  // total asset 50000, debts 100 each).
  std::unique_ptr<CQueryAssetStockModel> loaded(const QList<QJsonObject>& rows) {
    // The answers are scripted before anything is sent, so each request finds its reply ready.
    // Four are awaited: three for the summary and one for the page of positions. The stock value
    // of 10000.00 equals one default row's market value, which keeps the expected sums easy to
    // follow. The wait is an EXPECT because the fatal ASSERT form can't be used in a function that
    // returns a value.
    auto m = model();
    trade.answer("420530", ScriptedTrade::rows({{{"stkvalue", "10000.00"}, {"fundavl", "1"}}}));
    trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "49000"}}}));
    trade.answer("420920", ScriptedTrade::rows({{{"asset", "50000.00"}, {"ftotaldebts", "100"}, {"dtotaldebts", "100"}}}));
    trade.answer("420503", ScriptedTrade::rows(rows));
    const int before = trade.answered();
    m->refreshAccountAsset();
    m->startNewQueryLoop();
    EXPECT_TRUE(trade.waitForAnswers(before + 4));
    return m;
  }
  // Reads the grid's text, so expectations cover formatting as well as value. Column numbers
  // depend on the layout: the last price is column 6 in the credit layout but column 5 in the
  // ordinary one.
  static QString cell(CQueryAssetStockModel& m, int row, int column) {
    return m.getGridModel()->getData(row, column);
  }

  ScriptedTrade trade;
  QelmTrade::ILoginSession* session = nullptr;
  qint64 clock = 36000000;  // 10:00
};

TEST_F(Positions, APageRequestCarriesItsParametersInOrder) {
  auto m = model();
  // With no answer ever delivered, the page stays outstanding for the whole test. That keeps the
  // status at 1 and makes the second request below one that has to be refused.
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  m->startNewQueryLoop();
  ASSERT_EQ(trade.sentCount(), 1);
  const ScriptedTrade::Sent sent = trade.sent().first();
  EXPECT_EQ(sent.funcid, "420503");
  EXPECT_EQ(sent.kind, 2);
  // Compared as a list of pairs, so the order of the parameters matters as well as their values.
  // The empty "poststr" asks for the list from its top.
  EXPECT_EQ(sent.params, (QList<QPair<QString, QString>>{{"fundid", "120000889"}, {"qryflag", "1"}, {"count", "200"},
                                                         {"poststr", ""}, {"market", ""}, {"secuid", ""},
                                                         {"stkcode", ""}}));
  EXPECT_EQ(m->stockQueryStatus(), 1);
  m->sendQueryStockReq();
  EXPECT_EQ(trade.sentCount(), 1) << "no second page while one is out";
}

TEST_F(Positions, A450RowLoopComesInThreePagesAndEndsOnce) {
  // Makes `n` rows with consecutive codes and position strings padded to four digits. With `from`
  // 200 the first row is code 600200 at "P0200" and the last of 200 rows is 600399 at "P0399", so
  // a string seen in a later request identifies the exact row it was taken from.
  const auto rows = [](int from, int n) {
    return ScriptedTrade::generated(n, [from](int i) {
      return position(QString::number(600000 + from + i), "1", "10", "10", "100",
                      QString("P%1").arg(from + i, 4, 10, QChar('0')));
    });
  };
  // Two pages as long as the requested count of 200 make the loop go on; the third has 50 rows,
  // fewer than asked for, and so ends it without a fourth request.
  trade.answer("420503", rows(0, 200));
  trade.answer("420503", rows(200, 200));
  trade.answer("420503", rows(400, 50));
  auto m = model();
  QSignalSpy ends(m.get(), &CommonTradeModel::noMore);
  QSignalSpy counts(m.get(), &CommonTradeModel::dataUpdated);
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(3));
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0].param("poststr"), "");
  // The next page continues from the last row received: row 199 of the first page gives "P0199",
  // and row 399 overall gives "P0399".
  EXPECT_EQ(sent[1].param("poststr"), "P0199");
  EXPECT_EQ(sent[2].param("poststr"), "P0399");
  EXPECT_EQ(ends.count(), 1);
  EXPECT_EQ(m->getDataSize(), 450);
  EXPECT_EQ(m->getGridModel()->rowCount(), 450);
  EXPECT_EQ(counts.last().at(0).toInt(), 450);
  EXPECT_EQ(m->stockQueryStatus(), 0);
  // The 450 codes are all different, so the first loop yields one new subscription key per row.
  // Repeated codes would give fewer keys than rows.
  EXPECT_EQ(m->getAddList().size(), 450u);
}

TEST_F(Positions, AFullPageWithoutAPositionStringEndsTheLoop) {
  // The page is full, which would normally call for another, but its last row has an empty
  // position string. Asking again with that would fetch the list from its top, so the loop has to
  // stop here.
  trade.answer("420503", ScriptedTrade::generated(200, [](int i) {
    return position(QString::number(600000 + i), "1", "10", "10", "100", i == 199 ? "" : "P");
  }));
  auto m = model();
  QSignalSpy ends(m.get(), &CommonTradeModel::noMore);
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // The awaited answer alone doesn't prove that nothing follows. The short pause gives an unwanted
  // second request time to appear before the count is checked.
  orvex::testing::settle(30);
  EXPECT_EQ(trade.sentCount("420503"), 1);
  EXPECT_EQ(ends.count(), 1);
}

TEST_F(Positions, TheOrdinaryVariantAsksWithItsOwnAccountOrTellsItIsMissing) {
  auto m = model(false);
  QStringList titles;
  // The ordinary layout has 13 columns and its own order, so the titles are compared as a whole.
  // The server column at index 8 must match the title at the same index, the floating profit.
  for (int c = 0; c < m->getAllColumns().size(); ++c) titles << m->getColumnNameByIndex(c);
  EXPECT_EQ(titles, QStringList({"证券代码", "证券名称", "股票余额", "拥股数量", "可用数量", "最新价", "盈亏成本",
                                 "证券市值", "浮动盈亏", "盈亏比例(%)", "买入成本", "币种", "交易市场"}));
  EXPECT_EQ(m->getAllServerColumns().at(8), "proincome");
  EXPECT_EQ(m->getAllServerColumns().size(), 13);
  trade.answer("420503", ScriptedTrade::rows({position("600000", "1")}));
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(trade.sent().first().kind, 1);
  EXPECT_EQ(trade.sent().first().param("fundid"), "120000888");
  EXPECT_EQ(cell(*m, 0, 12), "沪A");

  // The account is removed from the session after the model was built and has already run a loop.
  // The notice that follows shows that the model looks the account up for each request and keeps
  // no earlier copy.
  session->GetUserInfo()->fundid.clear();
  DialogResponder responder;
  QList<credittest::Notice> notices;
  // The responder has to be in place before the request, because the notice is raised inside that
  // call. After it nothing has been sent and the status is 0, so a later request isn't blocked by
  // a page that never went out.
  credittest::answerNotice(responder, &notices);
  m->sendQueryStockReq();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].title, "提示");
  EXPECT_EQ(notices[0].text, "普通资金账户未登录！");
  EXPECT_EQ(trade.sentCount(), 1);
  EXPECT_EQ(m->stockQueryStatus(), 0);
}

TEST_F(Positions, TheProfitRateIsComputedFromLastPriceAndCost) {
  struct Case {
    QString last, cost, rate;
  };
  // The rate is (last − cost) / |cost| × 100. With last 5 and cost −10 that is 15 / 10, or 150.00;
  // dividing by the signed cost would turn this gain into a loss. A cost of 0 gives "0.00" and no
  // division. The four rows share one code and still stay separate rows.
  const Case cases[] = {{"10", "0", "0.00"}, {"11", "10", "10.00"}, {"5", "-10", "150.00"}, {"9", "10", "-10.00"}};
  QList<QJsonObject> rows;
  for (const Case& c : cases) rows << position("600000", "1", c.last, c.cost);
  trade.answer("420503", ScriptedTrade::rows(rows));
  auto m = model();
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(1));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cell(*m, i, 10), cases[i].rate) << i;
  EXPECT_EQ(cell(*m, 0, 13), "人民币");
}

TEST_F(Positions, LoopsStartAtMostOnceIn3000Ms) {
  trade.answer("420503", ScriptedTrade::rows({position("600000")}));
  auto m = model();
  struct Step {
    qint64 at;
    int loops;  // loops started so far
  };
  // The second step is 2999 ms after the first start and is refused. The next two each come
  // exactly 3000 ms after the call before them and are accepted, so the limit itself counts as
  // elapsed. At 10 the clock has gone backwards, and the negative difference read as unsigned is
  // huge, so a loop starts. At 2000 only 1990 ms have passed since then.
  const Step steps[] = {{36000000, 1}, {36002999, 1}, {36005999, 2}, {36008999, 3},
                        // back past midnight: a large unsigned difference
                        {10, 4}, {2000, 4}};
  for (const Step& s : steps) {
    clock = s.at;
    m->startNewQueryLoop();
    // Waits until each request sent so far is answered. A page still out would also refuse the
    // next start, and the count would then say nothing about the time window.
    ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
    EXPECT_EQ(trade.sentCount("420503"), s.loops) << s.at;
  }
}

TEST_F(Positions, AStartWhileAPageIsOutIsIgnoredAndRestartsTheWindow) {
  // A held request is recorded as sent but its answer waits for releaseHeld(), so the test decides
  // exactly how long the page is out.
  trade.setDelivery("420503", ScriptedTrade::Delivery::Held);
  trade.answer("420503", ScriptedTrade::rows({position("600000")}));
  auto m = model();
  m->startNewQueryLoop();
  clock += 3000;
  m->startNewQueryLoop();
  EXPECT_EQ(trade.sentCount(), 1) << "a page is out";
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // This is 5999 ms after the accepted start but only 2999 ms after the ignored one. A window
  // counted from the accepted start would let this call through; the refusal shows that the
  // ignored call moved it. One millisecond later the full 3000 ms are reached and the loop starts.
  clock += 2999;
  m->startNewQueryLoop();
  EXPECT_EQ(trade.sentCount(), 1) << "the ignored start began a new window";
  clock += 1;
  m->startNewQueryLoop();
  EXPECT_EQ(trade.sentCount(), 2);
}

TEST_F(Positions, TheCodeSetsFollowTheLoops) {
  // The market decides the key's prefix: "1" gives SH, "2" gives SZ, and the "9" used further down
  // gives "--". The third row repeats the first, and the two produce a single key.
  trade.answer("420503", ScriptedTrade::rows({position("600000", "1"), position("000001", "2"),
                                              position("600000", "1")}));
  auto m = model();
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // The lists come in no promised order, so those with several keys are sorted before comparison.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(m->getAddList()), (std::vector<std::string>{"SH600000", "SZ000001"}));
  EXPECT_TRUE(m->getDelList().empty());
  // This list holds the keys of the loop before the latest one. After the first loop there is
  // none, so it is empty although two keys have just been added.
  EXPECT_TRUE(m->getAllSubscribed().empty());

  trade.answer("420503", ScriptedTrade::rows({position("600000", "1"), position("510050", "9")}));
  // The clock must move by the full window, or the second start would be ignored and its scripted
  // answer never requested.
  clock += 3000;
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The two lists are the differences between successive loops: 510050 is new, 000001 has gone,
  // and 600000 is in both and so in neither list. The previous keys, checked last, still include
  // the dropped one and not yet the new one.
  EXPECT_EQ(m->getAddList(), (std::vector<std::string>{"--510050"}));
  EXPECT_EQ(m->getDelList(), (std::vector<std::string>{"SZ000001"}));
  EXPECT_EQ(sorted(m->getAllSubscribed()), (std::vector<std::string>{"SH600000", "SZ000001"}));
}

TEST_F(Positions, QuantitiesCodesAndAFailedPage) {
  auto m = loaded({position("600000"), position("000001", "2")});
  // The quantity returned is the available 800, not the 1000 held. A code that isn't listed gives
  // −1, which can't be mistaken for a holding with nothing available. Row indexes outside the list
  // give an empty string.
  EXPECT_EQ(m->queryPositionQty("000001"), 800);
  EXPECT_EQ(m->queryPositionQty("600036"), -1);
  EXPECT_EQ(m->getStkCodeByIndex(1), "000001");
  EXPECT_EQ(m->getStkCodeByIndex(2), "");
  EXPECT_EQ(m->getStkCodeByIndex(-1), "");

  trade.answer("420503", ScriptedTrade::error(-5, "查询失败"));
  QSignalSpy counts(m.get(), &CommonTradeModel::dataUpdated);
  m->updateAssetStock();
  ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
  orvex::testing::settle(30);
  EXPECT_EQ(m->stockQueryStatus(), 0);
  EXPECT_EQ(m->getDataSize(), 0) << "no row of the earlier answer under the failure";
  EXPECT_EQ(m->queryPositionQty("000001"), -1);
  bool shown = false;
  // The signal's first argument is the row count on success and a negative value on failure; the
  // server's −5 is reported here as −3 with its text. The list is scanned in full because other
  // updates may be recorded beside the failure.
  for (const QList<QVariant>& args : counts) shown |= args.at(0).toInt() == -3 && args.at(1).toString() == "查询失败";
  EXPECT_TRUE(shown);

  trade.answer("420503", ScriptedTrade::rows({position("600000")}));
  m->updateAssetStock();
  ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
  // Starts as "?" so that finding no request at all can't pass for the expected empty string. The
  // later matches overwrite the earlier ones, leaving the value from the latest request.
  QString poststr = "?";
  for (const ScriptedTrade::Sent& sent : trade.sent())
    if (sent.funcid == "420503") poststr = sent.param("poststr");
  EXPECT_EQ(poststr, "") << "the list again from its top";
  ASSERT_EQ(m->getDataSize(), 1);
  // Resetting must clear the rows and the lookup by code together; otherwise a quantity could
  // still be returned for a position the grid no longer shows.
  m->resetQuery();
  EXPECT_EQ(m->getDataSize(), 0);
  EXPECT_EQ(m->getGridModel()->rowCount(), 0);
  EXPECT_EQ(m->queryPositionQty("600000"), -1);
}

TEST_F(Positions, UpdateAssetStockAppendsFromTheLastPosition) {
  auto m = loaded({position("600000", "1", "10", "10", "1000", "P7")});
  trade.answer("420503", ScriptedTrade::rows({position("600036", "1", "10", "10", "1000", "P8")}));
  const int before = trade.sentCount("420503");
  // The clock hasn't moved since the loop in loaded(), yet the request goes out: this call isn't
  // bound by the 3000 ms window. It also keeps the rows already there, whereas a new loop begins
  // at the top.
  m->updateAssetStock();
  ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));
  ASSERT_EQ(trade.sentCount("420503"), before + 1);
  QString poststr;
  for (const ScriptedTrade::Sent& sent : trade.sent())
    if (sent.funcid == "420503") poststr = sent.param("poststr");
  EXPECT_EQ(poststr, "P7") << "continues from the last row";
  EXPECT_EQ(m->getDataSize(), 2);
  EXPECT_EQ(m->getStkCodeByIndex(1), "600036");
}

TEST_F(Positions, APushedPriceRevaluesTheFirstRowOfItsCodeAndTheSummary) {
  auto m = loaded({position("600000", "1", "10.00", "10.00", "1000"), position("600000", "2")});
  QSignalSpy announced(m.get(), &CAccountAssetModel::assetDataUpdated);
  // The price rises from 10.00 to 10.50 on 1000 shares, a change of 500. The value becomes 10500,
  // the profit 12.5 + 500 = 512.5, the income 3.25 + 500 = 503.25 and the rate 0.5 / 10 = 5.00.
  // The summary moves by the same 500, in both the total asset and the stock value, and is
  // announced once.
  m->newHqHandle(1, record("SH", "600000", 105000));
  EXPECT_EQ(cell(*m, 0, 6), "10.500000");
  EXPECT_EQ(cell(*m, 0, 8), "10500.000");
  EXPECT_EQ(cell(*m, 0, 9), "512.500");
  EXPECT_EQ(cell(*m, 0, 12), "503.250");
  EXPECT_EQ(cell(*m, 0, 10), "5.00");
  EXPECT_EQ(cell(*m, 1, 6), "10.00") << "only the first row of the code";
  const QStringList info = m->getAccountInfo();
  EXPECT_EQ(info.at(1), "50500.00");
  EXPECT_EQ(info.at(2), "10500.00");
  EXPECT_EQ(announced.count(), 1);
}

// Re-valuations are exact: 5000 shares pushed at 10.29 (102900, the
// nearest count) keep 51450.00 and the summary to the cent; a value of 20
// digits moves by the change alone; a figure that is no finite number
// stays "--" and moves nothing.
TEST_F(Positions, PushedPricesRevalueExactlyAndFiguresWithoutANumberStayMissing) {
  struct Case {
    const char *what, *last, *cost, *quantity, *value;
    qint32 pushed;
    // Traced for the rise: 5000 × 10.30 = 51500, which is 1500 more, and 0.5 / 9.8 gives 5.10. A
    // NaN value spoils its own cell only, since profit and summary follow from quantity × price
    // change. An infinite cost spoils only the rate. "1e999" overflows a double, so no change can
    // be worked out; value, profit and summary stay, while the rate needs no quantity and is still
    // computed.
    const char *shownValue, *profit, *rate, *stockValue;
  } const cases[] = {
      {"the same price", "10.290", "9.800", "5000", "51450.00", 102900, "51450.000", "0.000", "5.00", "10000.00"},
      {"a rise", "10.00", "9.800", "5000", "50000.00", 103000, "51500.000", "1500.000", "5.10", "11500.00"},
      {"20 digits", "10.00", "10.00", "1000", "12345678901234567890.00", 105000, "12345678901234568390.000",
       "500.000", "5.00", "10500.00"},
      {"a NaN value", "10.00", "10.00", "1000", "nan", 105000, "--", "500.000", "5.00", "10500.00"},
      {"an infinite cost", "10.00", "inf", "1000", "10000.00", 105000, "10500.000", "500.000", "--", "10500.00"},
      {"no finite quantity", "10.00", "10.00", "1e999", "10000.00", 105000, "10000.00", "0", "5.00", "10000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row is spelled out because position() would derive the market value from price and
    // quantity, while these cases need it as given text, such as "nan" or 20 digits that a double
    // can't hold exactly.
    const QJsonObject row{{"stkcode", "600000"}, {"stkname", "浦发银行"}, {"stkbal", c.quantity},
                          {"rembal", c.quantity}, {"stkavl", c.quantity}, {"stkremain", "0"},
                          {"lastprice", c.last},  {"profitprice", c.cost}, {"mktval", c.value},
                          {"proincome", "0"},     {"profitrate", "0"},     {"costprice", c.cost},
                          {"income", "0"},        {"moneytype", "0"},      {"market", "1"},
                          {"poststr", "P1"}};
    auto m = loaded({row});
    m->newHqHandle(1, record("SH", "600000", c.pushed));
    EXPECT_EQ(cell(*m, 0, 8), c.shownValue);
    EXPECT_EQ(cell(*m, 0, 9), c.profit);
    EXPECT_EQ(cell(*m, 0, 10), c.rate);
    EXPECT_EQ(m->getAccountInfo().at(2), c.stockValue);
  }
}

TEST_F(Positions, PushedRecordsThatChangeNothing) {
  struct Case {
    const char* what;
    int busiType;
    QByteArray data;
  };
  // Apart from the first two cases, the records would move the price to 10.50 if accepted. The
  // last is one byte short of a 20-byte record. The cases share one model, so a change let through
  // by one would still be visible in those after it.
  const Case cases[] = {{"price 0", 1, record("SH", "600000", 0)},
                        {"unlisted code", 1, record("SH", "600036", 105000)},
                        {"business type 0", 0, record("SH", "600000", 105000)},
                        {"a short payload", 1, record("SH", "600000", 105000).left(19)}};
  auto m = loaded({position("600000")});
  QSignalSpy announced(m.get(), &CAccountAssetModel::assetDataUpdated);
  for (const Case& c : cases) {
    m->newHqHandle(c.busiType, c.data);
    EXPECT_EQ(cell(*m, 0, 6), "10.00") << c.what;
  }
  EXPECT_EQ(announced.count(), 0);

  // A page out: dropped.
  trade.setDelivery("420503", ScriptedTrade::Delivery::Never);
  // This request is never answered, so the page stays out while the record arrives. The same
  // record re-values the row in other tests; here only the outstanding page stops it.
  m->sendQueryStockReq();
  m->newHqHandle(1, record("SH", "600000", 105000));
  EXPECT_EQ(cell(*m, 0, 6), "10.00") << "a page is out";
}

TEST_F(Positions, PushedPricesWaitForTheSummary) {
  trade.answer("420503", ScriptedTrade::rows({position("600000")}));
  auto m = model();
  m->startNewQueryLoop();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // Only the position loop has run, not the summary refresh. The row is listed and the record is
  // valid, so the unchanged price comes from the absent summary alone.
  m->newHqHandle(1, record("SH", "600000", 105000));
  EXPECT_EQ(cell(*m, 0, 6), "10.00") << "no summary yet";
}

TEST_F(Positions, TheCodeFieldIsReadAtMost12BytesAndAPartialRecordIsIgnored) {
  // The second code is the beginning of the first, so a match on a prefix would hit the wrong row.
  // The code has to end at the first zero or after 12 bytes, whichever comes first; reading on
  // would take price bytes as part of it.
  auto m = loaded({position("600000123456"), position("600000")});
  QByteArray full = record("SH", "600000123456", 110000);  // no terminating zero
  m->newHqHandle(1, full);
  EXPECT_EQ(cell(*m, 0, 6), "11.000000");
  // One whole record and ten bytes of a second.
  QByteArray payload = record("SH", "600000", 120000) + record("SH", "600000123456", 130000).left(10);
  ASSERT_EQ(payload.size(), 30);
  m->newHqHandle(1, payload);
  EXPECT_EQ(cell(*m, 1, 6), "12.000000");
  EXPECT_EQ(cell(*m, 0, 6), "11.000000");
}

TEST_F(Positions, PublishingIsThrottledAndOnlyWhileVisible) {
  auto m = loaded({position("600000"), position("600036")});
  QSignalSpy published(m->getGridModel(), &QAbstractItemModel::dataChanged);
  m->setNotifyEnable(true);
  m->newHqHandle(1, record("SH", "600000", 105000));
  EXPECT_EQ(published.count(), 1);
  // Publishing needs more than 3000 ms since the last publish, unlike the loop window, where
  // exactly 3000 is enough. The attempt refused here doesn't restart the wait: one millisecond
  // later, 3001 after the first publish, the next record is published.
  clock += 3000;
  m->newHqHandle(1, record("SH", "600000", 106000));
  EXPECT_EQ(published.count(), 1) << "3000 ms after the last publish";
  clock += 1;
  m->newHqHandle(1, record("SH", "600000", 107000));
  EXPECT_EQ(published.count(), 2);

  m->setNotifyEnable(false);
  // Far more than the publishing interval passes, so hiding is the only thing that can hold these
  // two changes back. The rows themselves are still updated.
  clock += 10000;
  m->newHqHandle(1, record("SH", "600000", 108000));
  m->newHqHandle(1, record("SH", "600036", 120000));
  EXPECT_EQ(published.count(), 2) << "hidden";
  m->setNotifyEnable(true);
  clock += 1;
  m->newHqHandle(1, record("SH", "600036", 121000));
  ASSERT_EQ(published.count(), 3);
  // The record just published was for row 1, but row 0 is read. Its 10.80 was stored while hidden,
  // so nothing is lost by skipping a publish.
  const QModelIndex first = m->getGridModel()->index(0, 6);
  EXPECT_EQ(m->getGridModel()->data(first).toDouble(), 10.8) << "the change made while hidden shows too";
}

TEST_F(Positions, TheProfitColumnColoursTheWholeRow) {
  QJsonObject up = position("600000"), down = position("600036"), level = position("000001", "2");
  up["proincome"] = "12.5";
  down["proincome"] = "-1";
  level["proincome"] = "0";
  auto m = loaded({up, down, level});
  ComDataModel* grid = m->getGridModel();
  // These columns lie away from the profit column itself, which is 9, to show that its sign
  // colours the rest of the row. For a profit of 0 the role returns an invalid value, which leaves
  // the text in the view's default colour.
  for (int c : {0, 5, 13}) {
    EXPECT_EQ(grid->data(grid->index(0, c), Qt::ForegroundRole).value<QColor>(), QColor("#FF2A48")) << c;
    EXPECT_EQ(grid->data(grid->index(1, c), Qt::ForegroundRole).value<QColor>(), QColor("#4A90E2")) << c;
  }
  EXPECT_FALSE(grid->data(grid->index(2, 0), Qt::ForegroundRole).isValid());
}

}  // namespace
