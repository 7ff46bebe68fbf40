// The account asset model against the scripted trader: the three requests,
// the follow-up 420920, the texts it keeps and the net asset it computes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>

#include <chrono>
#include <thread>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/account_asset_model.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// The model as the positions model uses it: with a grid model.
class GridAssetModel : public CAccountAssetModel {
 public:
  // Makes the grid model that the funds answer needs: with a bare CAccountAssetModel, as
  // FundsWithoutAGridModelChangeNothingButTheStatus uses, a 420530 answer moves only the status.
  // One column is enough, since no test here reads the grid.
  GridAssetModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session)
      : CAccountAssetModel(trade, session, nullptr) {
    m_vecHeadNames = {"证券代码:string"};
    m_vecFieldNames = {CreditGlobal::RTSKeyField::STKCODE};
    initGridModle();
  }
};

// gtest builds a new fixture for each test, so answers scripted and requests counted in one test
// do not reach the next. The session comes from trade.login and nothing here deletes it.
class AssetModel : public ::testing::Test {
 protected:
  // The two ids differ in their last digit, so a request that mixed them up would fail the
  // comparisons: custid goes out as 120000888 and fundid as 120000889.
  AssetModel() {
    session = trade.login("120000888", "120000889");
    QelmTrade::UserInfo* info = session->GetUserInfo();
    info->custid = "120000888";
    info->custname = "普通客户";
  }
  // The four figures all differ, which lets a test tell their places apart: in getAccountInfo,
  // texts 2 to 5 are stkvalue, fundavl, maxdraw and fundbal, not the order written here.
  void answerFunds() {
    trade.answer("420530", ScriptedTrade::rows({{{"stkvalue", "300000.00"}, {"fundavl", "120000.00"},
                                                {"fundbal", "150000.00"}, {"maxdraw", "80000.00"}}}));
  }
  ScriptedTrade trade;
  QelmTrade::ILoginSession* session = nullptr;
};

TEST_F(AssetModel, ARefreshSendsThreeKindTwoRequestsAndFillsEveryText) {
  answerFunds();
  // None of these three values is in the final texts: the last row's 456789.12 stands only until
  // the 420920 answer puts its asset, 1000.50, in the same place.
  trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "100.00"}},
                                              {{"marketvalue", "200.00"}},
                                              {{"marketvalue", "456789.12"}}}));
  trade.answer("420920",
               ScriptedTrade::rows({{{"asset", "1000.50"}, {"dtotaldebts", "200.25"}, {"ftotaldebts", "300"}}}));
  GridAssetModel model(&trade, session);
  QSignalSpy updated(&model, &CAccountAssetModel::assetDataUpdated);
  EXPECT_EQ(trade.sentCount(), 0) << "construction sends nothing";
  model.refreshAccountAsset();
  // Status 1 means the request is out. It is read before any events run, so no answer can have
  // moved it to 2 yet.
  EXPECT_EQ(model.getDesirableFundStatus(), 1);
  EXPECT_EQ(model.getQueryStatus(), 1);
  // Two requests are sent by the refresh itself. The third answer belongs to 420920, which goes
  // out while the 420502 answer is handled, so waiting for two would end too early.
  ASSERT_TRUE(trade.waitForAnswers(3));

  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0].funcid, "420530");
  EXPECT_EQ(sent[1].funcid, "420502");
  EXPECT_EQ(sent[2].funcid, "420920") << "sent only after the 420502 answer";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sent[i].kind, 2);
    EXPECT_EQ(sent[i].names(), QStringList({"custid", "moneytype", "fundid"})) << i;
    EXPECT_EQ(sent[i].param("custid"), "120000888");
    EXPECT_EQ(sent[i].param("moneytype"), "0");
    EXPECT_EQ(sent[i].param("fundid"), "120000889");
  }
  EXPECT_EQ(sent[2].kind, 2);
  // Unlike the two requests before it, 420920 carries no custid and puts fundid first; the
  // comparison covers the order of the names too.
  EXPECT_EQ(sent[2].names(), QStringList({"fundid", "moneytype"}));
  EXPECT_EQ(sent[2].param("fundid"), "120000889");
  EXPECT_EQ(sent[2].param("moneytype"), "0");

  EXPECT_EQ(model.getDesirableFundStatus(), 2);
  EXPECT_EQ(model.getQueryStatus(), 2);
  EXPECT_EQ(updated.count(), 2) << "420530 and 420920 each announce";
  // The seventh text is the net asset, asset less both debts: 1000.50 - 200.25 - 300 = 500.25.
  EXPECT_EQ(model.getAccountInfo(), QStringList({"普通客户", "1000.50", "300000.00", "120000.00", "80000.00",
                                                 "150000.00", "500.25", "120000889"}));
}

// The answering thread never waits for the GUI thread: a GUI thread that
// waits for the answering thread (as a shut-down joining it does) is not
// held up, and the answer is handled once events run again.
TEST_F(AssetModel, TheAnsweringThreadDoesNotWaitForTheGuiThread) {
  answerFunds();
  trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "10"}}}));
  GridAssetModel model(&trade, session);
  model.sendQueryDesirableFundReq();
  model.sendQueryTotalAssetReq();
  // Not processing events meanwhile.
  QElapsedTimer waited;
  waited.start();
  // Sleeping instead of waiting with waitForAnswers keeps this thread's events unprocessed, which
  // is the condition under test. The time limit ends the loop if the answering thread is held up,
  // and the next check then fails instead of hanging.
  while (trade.handedOver() < 2 && waited.elapsed() < orvex::testing::kEventMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(trade.handedOver(), 2) << "the answering thread went on";
  EXPECT_EQ(trade.answered(), 0) << "not delivered yet";
  EXPECT_EQ(model.getDesirableFundStatus(), 1) << "not handled yet";
  // Now events run: the two answers handed over are handled, and handling 420502 sends the 420920
  // that makes the third. That one has no scripted answer here, and the total asset keeps the 10
  // from 420502.
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(model.getDesirableFundStatus(), 2);
  EXPECT_EQ(model.getAccountInfo().at(1), "10");
}

TEST_F(AssetModel, TheLastTotalAssetRowStaysUntilTheDebtAnswer) {
  trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "1"}}, {{"marketvalue", "2"}},
                                              {{"marketvalue", "3333.33"}}}));
  // Holding the 420920 answer back opens the gap between the two answers, so the text that 420502
  // alone leaves can be read before it is replaced.
  trade.setDelivery("420920", ScriptedTrade::Delivery::Held);
  trade.answer("420920", ScriptedTrade::rows({{{"asset", "5000"}}}));
  GridAssetModel model(&trade, session);
  model.sendQueryTotalAssetReq();
  ASSERT_TRUE(trade.waitForAnswers(1));
  // The follow-up must be out before releaseHeld is called, or there would be no held answer to
  // release and its count of 1 would fail.
  ASSERT_TRUE(trade.waitForSent(2));
  EXPECT_EQ(model.getAccountInfo().at(1), "3333.33");
  EXPECT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(model.getAccountInfo().at(1), "5000");
  EXPECT_EQ(model.getAccountInfo().at(6), "--") << "without the debts the net asset is unknown, never 5000.00";
}

TEST_F(AssetModel, ATotalAssetAnswerWithoutRowsStillAsksForTheDebts) {
  trade.answer("420502", ScriptedTrade::rows({}));
  trade.answer("420920", ScriptedTrade::rows({}));
  GridAssetModel model(&trade, session);
  QSignalSpy updated(&model, &CAccountAssetModel::assetDataUpdated);
  model.sendQueryTotalAssetReq();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(trade.sentCount("420920"), 1);
  // The single signal is that of 420920; the 420502 answer announces nothing through
  // assetDataUpdated, with rows or without.
  EXPECT_EQ(updated.count(), 1) << "an empty 420920 leaves what it would have set unknown";
  EXPECT_EQ(model.getAccountInfo().at(1), "--");
  EXPECT_EQ(model.getAccountInfo().at(6), "--");
}

TEST_F(AssetModel, AFailedTotalAssetAnswerSendsNoDebtRequest) {
  struct Case {
    ScriptedTrade::Answer answer;
    int count;
    QString text;
  };
  // The error's own code is -1, the same number a time-out is reported with, so the case also
  // shows that the two are not confused: the error arrives as -3 with its text, the time-out as -1
  // without one.
  const Case cases[] = {{ScriptedTrade::timeout(), -1, ""}, {ScriptedTrade::error(-1, "柜台忙"), -3, "柜台忙"}};
  for (const Case& c : cases) {
    // Each case has its own trader, so the counts of sent requests and answers start at zero and
    // the first case cannot hide a request of the second.
    ScriptedTrade own;
    auto* s = own.login("120000888", "120000889");
    own.answer("420502", c.answer);
    GridAssetModel model(&own, s);
    QSignalSpy progress(&model, &CommonTradeModel::dataUpdated);
    model.sendQueryTotalAssetReq();
    ASSERT_TRUE(own.waitForAnswers(1));
    // A request that must not be sent cannot be waited for, so the test gives a wrong follow-up
    // some time to appear before counting.
    orvex::testing::settle(30);
    EXPECT_EQ(own.sentCount("420920"), 0);
    EXPECT_EQ(model.getQueryStatus(), 0) << "the base's error handling";
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.at(0).at(0).toInt(), c.count);
    EXPECT_EQ(progress.at(0).at(1).toString(), c.text);
  }
}

TEST_F(AssetModel, AFailedOrEmptyDebtAnswerLeavesTheNetAssetUnknown) {
  GridAssetModel model(&trade, session);
  trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "10"}}}));
  // If "x" were read as 0, the net asset would come out as 900 - 100 = 800.00, a believable but
  // wrong figure.
  trade.answer("420920", ScriptedTrade::rows({{{"asset", "900"}, {"ftotaldebts", "100"}, {"dtotaldebts", "x"}}}));
  model.sendQueryTotalAssetReq();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(model.getAccountInfo().at(6), "--") << "a debt that is no number leaves it unknown, never 800.00";
  // Both spies start after the first round, so the counts checked at the end cover the two rounds
  // of the loop and nothing before them.
  QSignalSpy updated(&model, &CAccountAssetModel::assetDataUpdated);
  QSignalSpy progress(&model, &CommonTradeModel::dataUpdated);
  for (const ScriptedTrade::Answer& debt : {ScriptedTrade::error(-5, "无记录"), ScriptedTrade::rows({})}) {
    trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "10"}}}));
    trade.answer("420920", debt);
    // The trader's count of answers keeps growing over the rounds, so each wait is for two more
    // than before: one for 420502 and one for its 420920.
    const int before = trade.answered();
    model.sendQueryTotalAssetReq();
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    EXPECT_EQ(model.getAccountInfo().at(1), "10") << "420502's value stays";
    EXPECT_EQ(model.getAccountInfo().at(6), "--");
  }
  EXPECT_EQ(updated.count(), 2) << "each told, so no old figure stays shown";
  // This differs from a failed 420502 or 420530, whose error does reach the page through
  // dataUpdated with -3.
  EXPECT_EQ(progress.count(), 0) << "no message for 420920";
}

TEST_F(AssetModel, FundsWithoutAGridModelChangeNothingButTheStatus) {
  answerFunds();
  CAccountAssetModel model(&trade, session, nullptr);
  QSignalSpy updated(&model, &CAccountAssetModel::assetDataUpdated);
  model.sendQueryDesirableFundReq();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getDesirableFundStatus(), 2);
  EXPECT_EQ(updated.count(), 0);
  // These are the six texts between the customer's name and the fund id. They stay "" as at the
  // start, not "--", which marks a figure that an answer failed to give.
  EXPECT_EQ(model.getAccountInfo().mid(1, 6), QStringList({"", "", "", "", "", ""}));
}

TEST_F(AssetModel, AFailedFundsAnswerGoesThroughTheBaseAndEmptiesWhatItSets) {
  answerFunds();
  GridAssetModel model(&trade, session);
  // The first round fills the four texts with real figures, so that the "--" found at the end must
  // come from the failure and not from a model that never had any.
  model.sendQueryDesirableFundReq();
  ASSERT_TRUE(trade.waitForAnswers(1));
  trade.answer("420530", ScriptedTrade::error(-7, "资金查询失败"));
  QSignalSpy progress(&model, &CommonTradeModel::dataUpdated);
  model.sendQueryDesirableFundReq();
  ASSERT_TRUE(trade.waitForAnswers(2));
  ASSERT_EQ(progress.count(), 1);
  // The gateway's code -7 is not passed on; the page sees -3 and the gateway's text.
  EXPECT_EQ(progress.at(0).at(0).toInt(), -3);
  EXPECT_EQ(progress.at(0).at(1).toString(), "资金查询失败");
  // Old figures beside a failure would pass for current ones.
  EXPECT_EQ(model.getAccountInfo().mid(2, 4), QStringList({"--", "--", "--", "--"}));
}

// Fields missing from an answer or carried as anything but a text show as
// "--" and make no number of the net asset.
TEST_F(AssetModel, MissingOrNonTextFieldsShowAsMissingAndLeaveTheNetAssetUnknown) {
  struct Case {
    const char* what;
    QJsonObject debt;
    QString asset, net;
  };
  // 420502 gives 10 in every case. A 420920 row without a text asset still replaces it with "--",
  // while a failed or empty 420920 answer leaves the 10 standing, as the test of those answers
  // shows.
  const Case cases[] = {
      {"all texts", {{"asset", "1000.50"}, {"dtotaldebts", "200.25"}, {"ftotaldebts", "300"}}, "1000.50", "500.25"},
      {"no asset", {{"dtotaldebts", "200.25"}, {"ftotaldebts", "300"}}, "--", "--"},
      {"a number, not a text", {{"asset", 1000.5}, {"dtotaldebts", "1"}, {"ftotaldebts", "2"}}, "--", "--"},
      {"no short-selling debt", {{"asset", "1000"}, {"ftotaldebts", "300"}}, "1000", "--"},
      {"a debt that is no number", {{"asset", "1000"}, {"dtotaldebts", "abc"}, {"ftotaldebts", "3"}}, "1000", "--"},
  };
  for (const Case& c : cases) {
    ScriptedTrade own;
    auto* s = own.login("120000888", "120000889");
    // One row covers three situations of the funds texts: stkvalue is a text, fundavl is a JSON
    // number and maxdraw is absent.
    own.answer("420530", ScriptedTrade::rows({{{"stkvalue", "300000.00"}, {"fundavl", 5}}}));
    own.answer("420502", ScriptedTrade::rows({{{"marketvalue", "10"}}}));
    own.answer("420920", ScriptedTrade::rows({c.debt}));
    GridAssetModel model(&own, s);
    model.refreshAccountAsset();
    ASSERT_TRUE(own.waitForAnswers(3)) << c.what;
    const QStringList info = model.getAccountInfo();
    EXPECT_EQ(info.at(1), c.asset) << c.what;
    EXPECT_EQ(info.at(6), c.net) << c.what;
    EXPECT_EQ(info.at(2), "300000.00") << c.what;
    EXPECT_EQ(info.at(3), "--") << c.what << ": a number where a text belongs";
    EXPECT_EQ(info.at(4), "--") << c.what << ": absent";
  }
}

TEST_F(AssetModel, ARefreshEmptiesThreeTextsFirst) {
  answerFunds();
  trade.answer("420502", ScriptedTrade::rows({{{"marketvalue", "10"}}}));
  trade.answer("420920", ScriptedTrade::rows({{{"asset", "20"}, {"dtotaldebts", "0"}, {"ftotaldebts", "0"}}}));
  GridAssetModel model(&trade, session);
  model.refreshAccountAsset();
  ASSERT_TRUE(trade.waitForAnswers(3));
  // With no answer delivered any more, whatever differs from the first round was done by the
  // refresh itself when it sent its requests.
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  model.refreshAccountAsset();
  const QStringList info = model.getAccountInfo();
  EXPECT_EQ(info.at(1), "") << "total asset";
  EXPECT_EQ(info.at(2), "") << "stock value";
  EXPECT_EQ(info.at(3), "120000.00") << "available funds kept";
  // The net asset is a computed figure and is written with two decimals, 20 - 0 - 0 = 20.00,
  // whereas the total asset is kept as the answer wrote it.
  EXPECT_EQ(info.at(6), "20.00") << "net asset kept";
}

TEST_F(AssetModel, WithoutTraderOrSessionNothingIsSentAndTheInfoIsEmpty) {
  GridAssetModel noSession(&trade, nullptr);
  noSession.refreshAccountAsset();
  // The debt request normally follows a 420502 answer, which cannot come here, so it is called
  // directly to check that it sends nothing without a session either.
  noSession.sendQueryDebtReq();
  EXPECT_TRUE(noSession.getAccountInfo().isEmpty());
  GridAssetModel noTrader(nullptr, session);
  noTrader.refreshAccountAsset();
  EXPECT_TRUE(noTrader.getAccountInfo().isEmpty());
  EXPECT_EQ(trade.sentCount(), 0);

  GridAssetModel cleared(&trade, session);
  // The eight texts seen first show that the empty list afterwards comes from changeSession and
  // not from a model that had nothing to tell.
  EXPECT_EQ(cleared.getAccountInfo().size(), 8);
  cleared.changeSession(nullptr, false);
  EXPECT_TRUE(cleared.getAccountInfo().isEmpty());
}

TEST_F(AssetModel, ARefusedSendShowsTheNoticeAndKeepsTheStatus) {
  GridAssetModel model(&trade, session);
  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  // Both sends below are refused, so both statuses stay 0 instead of going to 1 as they do for a
  // request that is out.
  trade.refuseNext(2);
  model.sendQueryDesirableFundReq();
  // The second refusal comes while the first one's box is open: no box.
  model.sendQueryTotalAssetReq();
  EXPECT_EQ(model.getDesirableFundStatus(), 0);
  EXPECT_EQ(model.getQueryStatus(), 0);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.at(0).text, "请求失败!");
  EXPECT_EQ(notices.at(0).title, "提示");
}

}  // namespace
