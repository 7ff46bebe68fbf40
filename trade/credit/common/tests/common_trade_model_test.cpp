// The credit pages' base model: converters, the column layout, the session
// switch, and the request cycle through the scripted trader.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>
#include <QTranslator>

#include <functional>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using credittest::OrdersModel;
using credittest::orderRow;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

struct Conversion {
  const char* what;
  std::function<QString()> convert;
  QString expected;
};

TEST(CommonTradeModel, ConvertersAndTheirFallbacks) {
  using M = CommonTradeModel;
  const Conversion cases[] = {
      {"market 1", [] { return M::parseMarket("1"); }, "沪A"},
      {"market T", [] { return M::parseMarket("T"); }, "OTC市场"},
      {"market 11", [] { return M::parseMarket("11"); }, "市场类型解析错误"},
      {"market empty", [] { return M::parseMarket(""); }, "市场类型解析错误"},
      {"market 3", [] { return M::parseMarket("3"); }, "市场类型解析错误"},
      {"status 8", [] { return M::parseOrderStatus("8"); }, "已成"},
      {"status N", [] { return M::parseOrderStatus("N"); }, "固收废单"},
      {"status a", [] { return M::parseOrderStatus("a"); }, "委托状态解析错误"},
      {"status 88", [] { return M::parseOrderStatus("88"); }, "委托状态解析错误"},
      {"digest A", [] { return M::parseTradeDigest('A'); }, "普通买入"},
      {"digest a", [] { return M::parseTradeDigest('a'); }, "普通买入"},
      {"digest u", [] { return M::parseTradeDigest('u'); }, "卖券还款"},
      {"digest v", [] { return M::parseTradeDigest('v'); }, ""},
      {"digest 1", [] { return M::parseTradeDigest('1'); }, ""},
      {"money empty", [] { return M::parseMoneyType(""); }, "人民币"},
      {"money abc", [] { return M::parseMoneyType("abc"); }, "人民币"},
      {"money 2", [] { return M::parseMoneyType("2"); }, "港币"},
      {"money 3", [] { return M::parseMoneyType("3"); }, "未知货币"},
      {"money -1", [] { return M::parseMoneyType("-1"); }, "未知货币"},
      {"trade type empty", [] { return M::parseTradeType(""); }, "--"},
      {"trade type 10", [] { return M::parseTradeType("10"); }, "撤单成交"},
      {"trade type 4", [] { return M::parseTradeType("4"); }, "撤单废单"},
      {"trade type 5", [] { return M::parseTradeType("5"); }, "--"},
      {"match type 0", [] { return M::parseMatchType("0"); }, "成交"},
      {"match type 1", [] { return M::parseMatchType("1"); }, "撤单"},
      {"match type 2", [] { return M::parseMatchType("2"); }, ""},
      {"match status 3", [] { return M::parseMatchStatus("3"); }, "成交"},
      {"match status 4", [] { return M::parseMatchStatus("4"); }, "废单"},
      {"match status 5", [] { return M::parseMatchStatus("5"); }, "5"},
      {"decimal .5", [] { return M::parseDecimal(".5"); }, "0.5"},
      {"decimal -.5", [] { return M::parseDecimal("-.5"); }, "-.5"},
      {"decimal 1.5", [] { return M::parseDecimal("1.5"); }, "1.5"},
      {"ctrl 0", [] { return M::parseCtrl("0"); }, "允许"},
      {"ctrl 1", [] { return M::parseCtrl("1"); }, "不允许"},
      {"trade status", [] { return M::parseTradeStatus("x"); }, "成交"},
      {"host 1", [] { return M::marketCodeHostToTrade(1); }, "1"},
      {"host 0", [] { return M::marketCodeHostToTrade(0); }, "2"},
      {"host 7", [] { return M::marketCodeHostToTrade(7); }, "-1"},
      {"default int", [] { return M::getDefaultData("int"); }, "0"},
      {"default double", [] { return M::getDefaultData("double"); }, "0.00"},
      {"default check", [] { return M::getDefaultData("check"); }, "0"},
      {"default percent", [] { return M::getDefaultData("percent"); }, ""},
      {"default time", [] { return M::getDefaultData("time"); }, ""},
  };
  for (const Conversion& c : cases) EXPECT_EQ(c.convert(), c.expected) << c.what;
  EXPECT_EQ(M::marketCodeTradeToHost("1"), 1);
  EXPECT_EQ(M::marketCodeTradeToHost("2"), 0);
  EXPECT_EQ(M::marketCodeTradeToHost("3"), -1);
  EXPECT_EQ(M::marketCodeTradeToHost(""), -1);
}

TEST(CommonTradeModel, ColumnLayoutByUntranslatedTitles) {
  OrdersModel model(nullptr, nullptr);
  EXPECT_EQ(model.getColumnIndexByName("委托号"), 0);
  EXPECT_EQ(model.getColumnIndexByName("委托价格"), 6);
  EXPECT_EQ(model.getColumnIndexByName("委托号:string"), -1) << "the title alone is compared";
  EXPECT_EQ(model.getColumnNameByIndex(-1), "");
  EXPECT_EQ(model.getColumnNameByIndex(8), "") << "the column count";
  EXPECT_EQ(model.getColumnNameByIndex(7), "备注");
  const QStringList all = model.getAllColumns();
  ASSERT_EQ(all.size(), 8);
  EXPECT_EQ(all.first(), QCoreApplication::translate("CommonTradeModel", "委托号") + ":string");
  EXPECT_EQ(all.at(5), "委托数量:int");
  EXPECT_EQ(model.getAllServerColumns(),
            (QStringList{"ordersno", "stkcode", "stkname", "market", "orderstatus", "orderqty", "orderprice", ""}));
  ASSERT_TRUE(model.getGridModel());
  EXPECT_EQ(model.getGridModel()->columnCount(), 8);
  EXPECT_EQ(model.getGridModel()->headerData(6, Qt::Horizontal).toString(), "委托价格");
}

// A translated title is not found: titles are compared untranslated.
TEST(CommonTradeModel, ATranslatedTitleIsNotFound) {
  struct English : QTranslator {
    QString translate(const char* context, const char* text, const char*, int) const override {
      return QLatin1String(context) == "CommonTradeModel" && QString::fromUtf8(text) == "委托号" ? "Order No."
                                                                                                 : QString();
    }
  } english;
  QCoreApplication::installTranslator(&english);
  OrdersModel model(nullptr, nullptr);
  const QStringList columns = model.getAllColumns();
  const QString header = model.getGridModel()->headerData(0, Qt::Horizontal).toString();
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(columns.first(), "Order No.:string");
  EXPECT_EQ(header, "Order No.");
  EXPECT_EQ(model.getColumnIndexByName("Order No."), -1);
  EXPECT_EQ(model.getColumnIndexByName("委托号"), 0);
  EXPECT_EQ(model.getColumnNameByIndex(0), "委托号");
}

TEST(CommonTradeModel, NoSpecificationsMakeNoGridModelAndASpecWithoutColonIsText) {
  OrdersModel model(nullptr, nullptr);
  OrdersModel empty(nullptr, nullptr);
  empty.setSpecs({}, {});
  // initGridModle on a model built already keeps its grid; a fresh one
  // without specs never gets one.
  struct Bare : CommonTradeModel {
    Bare() : CommonTradeModel(nullptr, nullptr, nullptr) { initGridModle(); }
  } bare;
  EXPECT_EQ(bare.getGridModel(), nullptr);
  EXPECT_TRUE(bare.getAllColumns().isEmpty());
  struct Loose : CommonTradeModel {
    Loose() : CommonTradeModel(nullptr, nullptr, nullptr) {
      m_vecHeadNames = {"备注"};
      m_vecFieldNames = {CreditGlobal::RTSKeyField::DONOTEXISTED};
      initGridModle();
    }
  } loose;
  ASSERT_TRUE(loose.getGridModel());
  EXPECT_EQ(loose.getColumnNameByIndex(0), "备注");
  EXPECT_EQ(loose.getAllColumns(), QStringList{"备注:"});
  EXPECT_EQ(loose.getGridModel()->headerData(0, Qt::Horizontal).toString(), "备注");
}

TEST(CommonTradeModel, SessionSwitchAndSynIds) {
  ScriptedTrade trade;
  auto* session = trade.login("c1", "880001");
  trade.setDelivery(ScriptedTrade::Delivery::During);
  trade.answer("420510", ScriptedTrade::generated(3, [](int i) { return orderRow(i); }));
  OrdersModel model(&trade, session);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  model.sendRequest();
  ASSERT_EQ(model.getGridModel()->rowCount(), 3);
  model.setStatus(2);
  updates.clear();
  model.changeSession(nullptr, true);
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 3) << "rows kept";
  EXPECT_EQ(updates.count(), 0);
  model.changeSession(session, false);
  EXPECT_EQ(model.getGridModel()->rowCount(), 3) << "a session changes nothing else";
  model.changeSession(nullptr, false);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  ASSERT_EQ(updates.count(), 1);
  EXPECT_EQ(updates.at(0).at(0).toInt(), -3);
  EXPECT_EQ(updates.at(0).at(1).toString(), "");

  struct Ids : OrdersModel {
    using OrdersModel::OrdersModel;
    int minSyn() const { return m_nMinSynId; }
    bool record() const { return m_bRecordSynId; }
  } ids(nullptr, nullptr);
  for (int id : {0, -5}) {
    ids.setMinSynID(id);
    EXPECT_EQ(ids.minSyn(), -1) << id;
  }
  ids.setMinSynID(42);
  ids.setMinSynID(0);
  EXPECT_EQ(ids.minSyn(), 42);
  EXPECT_FALSE(ids.record());
  ids.enableRecordSynIDFlag();
  EXPECT_TRUE(ids.record());
}

class RequestCycle : public ::testing::Test {
 protected:
  RequestCycle() : session(trade.login("c1", "880001", "770001")) {}
  ScriptedTrade trade;
  orvex::testing::ScriptedSession* session;
};

TEST_F(RequestCycle, ASentRequestCarriesKindTwoAndTheAccountFirst) {
  trade.answer("420510", ScriptedTrade::generated(2, [](int i) { return orderRow(i, i ? "a" : "6"); }));
  OrdersModel model(&trade, session);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  model.sendRequest();
  EXPECT_GE(model.lastSend, 1);
  EXPECT_EQ(model.getQueryStatus(), 1);
  ASSERT_EQ(updates.count(), 1);
  EXPECT_EQ(updates.at(0).at(0).toInt(), -2);
  EXPECT_EQ(updates.at(0).at(1).toString(), "");
  const auto sent = trade.sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].funcid, "420510");
  EXPECT_EQ(sent[0].kind, 2);
  EXPECT_EQ(sent[0].names(), (QStringList{"custid", "fundid", "market", "stkcode", "qryflag", "count", "poststr"}));
  EXPECT_EQ(sent[0].param("custid"), "c1");
  EXPECT_EQ(sent[0].param("fundid"), "880001") << "the credit fund account, not 770001";

  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.answers, 1);
  EXPECT_EQ(model.getQueryStatus(), 0);
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->getData(0, 2), "浦发银行") << "UTF-8 texts";
  EXPECT_EQ(grid->getData(0, 3), "沪A");
  EXPECT_EQ(grid->getData(0, 4), "已撤");
  EXPECT_EQ(grid->getData(1, 4), "委托状态解析错误");
  EXPECT_EQ(grid->getData(1, 7), "") << "a column without field takes its type's empty value";
  EXPECT_EQ(updates.last().at(0).toInt(), 2);
}

TEST_F(RequestCycle, RefusalsSendNothing) {
  OrdersModel noSession(&trade, nullptr);
  noSession.sendRequest();
  OrdersModel noTrade(nullptr, session);
  noTrade.sendRequest();
  OrdersModel busy(&trade, session);
  busy.setStatus(1);
  busy.sendRequest();
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(busy.lastSend, 0);
}

// A request the trader refuses: the caption says so, never a count of
// rows the query did not bring (the first page's were cleared: a count
// would read "共「0」条记录" as if there were none), cached or not.
TEST_F(RequestCycle, ARequestThatCannotBeSentShowsOneNoticeAndStaysIdle) {
  for (const bool cached : {false, true}) {
    DialogResponder responder;
    QList<credittest::Notice> notices;
    credittest::answerNotice(responder, &notices);
    trade.refuseNext();
    OrdersModel model(&trade, session, cached);
    QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
    model.sendRequest();
    EXPECT_EQ(model.lastSend, -1) << cached;
    EXPECT_EQ(model.getQueryStatus(), 0) << cached;
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; })) << cached;
    EXPECT_EQ(notices.first().text, "请求失败!");
    ASSERT_EQ(updates.count(), cached ? 2 : 1);
    if (cached) {
      EXPECT_EQ(updates.first().at(0).toInt(), -2);
    }
    EXPECT_EQ(updates.last().at(0).toInt(), -3) << "the caption ends on the refusal, not a count";
    EXPECT_EQ(updates.last().at(1).toString(), "请求失败!");
  }
}

TEST_F(RequestCycle, FailedAnswersReachTheCaption) {
  struct Case {
    ScriptedTrade::Answer answer;
    int count;
    QString text;
  };
  const Case cases[] = {{ScriptedTrade::timeout(), -1, ""},
                        {ScriptedTrade::error(-150, "错误X"), -3, "错误X"},
                        {ScriptedTrade::error(7, "<b>可用资金不足</b>"), -3, "<b>可用资金不足</b>"}};
  int n = 0;
  for (const Case& c : cases) {
    trade.answer("420510", c.answer);
    OrdersModel model(&trade, session);
    QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
    model.sendRequest();
    ASSERT_TRUE(trade.waitForAnswers(++n));
    EXPECT_EQ(model.getQueryStatus(), 0);
    ASSERT_EQ(updates.count(), 2);
    EXPECT_EQ(updates.at(1).at(0).toInt(), c.count) << c.text.toStdString();
    EXPECT_EQ(updates.at(1).at(1).toString(), c.text);
    EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  }
}

// The answer cache answers during RequestAsyn: the rows are staged before
// it returns and the status the handler set stays.
TEST_F(RequestCycle, AnAnswerDuringTheHandOverKeepsItsHandlersStatus) {
  trade.setDelivery("420510", ScriptedTrade::Delivery::During);
  trade.answer("420510", ScriptedTrade::generated(5, [](int i) { return orderRow(i); }));
  OrdersModel model(&trade, session, /*cached=*/true);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  QSignalSpy done(&model, &CommonTradeModel::noMore);
  model.sendRequest();
  EXPECT_EQ(model.answers, 1) << "handled before RequestAsyn returned";
  EXPECT_EQ(model.statusInHandler, 1);
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 5);
  ASSERT_EQ(updates.count(), 2);
  EXPECT_EQ(updates.at(0).at(0).toInt(), -2);
  EXPECT_EQ(updates.at(1).at(0).toInt(), 5);
  EXPECT_EQ(done.count(), 1);
}

TEST_F(RequestCycle, AFullPageAsksForTheNextWithTheLastPostStr) {
  trade.setDelivery("420510", ScriptedTrade::Delivery::Held);
  trade.answer("420510", ScriptedTrade::generated(200, [](int i) { return orderRow(i); }));
  trade.answer("420510", ScriptedTrade::generated(199, [](int i) { return orderRow(200 + i); }));
  OrdersModel model(&trade, session);
  QSignalSpy done(&model, &CommonTradeModel::noMore);
  model.sendRequest();
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getQueryStatus(), 1) << "the next page is out";
  EXPECT_EQ(model.statusInHandler, 1);
  ASSERT_EQ(trade.sentCount(), 2);
  EXPECT_EQ(trade.sent().at(1).param("poststr"), "P0199");
  EXPECT_EQ(model.statusAtSend, (QList<int>{0, 2})) << "the next page leaves from status 2";
  EXPECT_EQ(trade.sent().at(0).param("poststr"), "");
  EXPECT_EQ(done.count(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 200);
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(trade.sentCount(), 2) << "199 rows end the query";
  EXPECT_EQ(model.getGridModel()->rowCount(), 399) << "later pages add to the first";
  EXPECT_EQ(model.getGridModel()->getData(398, 0), "1398");
}

// Status 2 between pages: a next page may go out then.
TEST_F(RequestCycle, TheNextPageIsSentFromStatusTwo) {
  OrdersModel model(&trade, session);
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  trade.answer("420510", ScriptedTrade::rows({}));
  model.setStatus(2);
  model.query("P0001");
  EXPECT_EQ(trade.sentCount(), 1);
  EXPECT_EQ(model.getQueryStatus(), 1);
}

// A first page empties the grid before the request goes out; later pages
// keep it.
TEST_F(RequestCycle, OnlyAFirstPageEmptiesTheGrid) {
  trade.setDelivery(ScriptedTrade::Delivery::During);
  trade.answer("420510", ScriptedTrade::generated(3, [](int i) { return orderRow(i); }));
  trade.answer("420510", ScriptedTrade::timeout());
  OrdersModel model(&trade, session);
  model.sendRequest();
  ASSERT_EQ(model.getGridModel()->rowCount(), 3);
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  model.query("P0002");
  EXPECT_EQ(model.getGridModel()->rowCount(), 3);
  model.setStatus(0);
  model.sendRequest();
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
}

TEST_F(RequestCycle, SelectMarketOfOneOrNoSecurity) {
  trade.setDelivery(ScriptedTrade::Delivery::During);
  trade.answer("420510", ScriptedTrade::rows({QJsonObject{{"stkcode", "600000"}, {"market", "1"}}}));
  struct Picker : OrdersModel {
    using OrdersModel::OrdersModel;
    QString picked;
    void pick(const QelmTrade::IResponse* r) { picked = selectMarket(r); }
    void ask() {
      Request r;
      r.funcid = "420510";
      sendCycle(r, &Picker::pick);
    }
  } model(&trade, session);
  model.ask();
  EXPECT_EQ(model.picked, "1");
  trade.answer("420510", ScriptedTrade::rows({}));
  model.setStatus(0);
  model.ask();
  model.setStatus(0);
  model.ask();
  EXPECT_EQ(model.picked, "") << "no rows";
}

TEST_F(RequestCycle, SelectMarketAsksAmongSeveral) {
  trade.setDelivery(ScriptedTrade::Delivery::During);
  trade.answer("420510", ScriptedTrade::rows({QJsonObject{{"stkcode", "000001"}, {"stkname", "平安银行"}, {"market", "2"}},
                                              QJsonObject{{"stkcode", "000001"}, {"stkname", "上证指数"}, {"market", "1"}}}));
  DialogResponder responder;
  responder.act([](QDialog* dialog) {
    auto* select = qobject_cast<XSelectDialog*>(dialog);
    ASSERT_TRUE(select);
    ASSERT_EQ(select->rows().size(), 2);
    EXPECT_EQ(select->rows().at(1).at(3), "沪A");
    EXPECT_EQ(select->rows().at(0).at(2), "平安银行");
    QItemSelectionModel* selection = select->form().tableView->selectionModel();
    QAbstractItemModel* rows = select->form().tableView->model();
    selection->setCurrentIndex(rows->index(0, 1), QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(rows->index(1, 1), QItemSelectionModel::ClearAndSelect);
    select->onConfirmClicked();
  });
  struct Picker : OrdersModel {
    using OrdersModel::OrdersModel;
    QString picked;
    void pick(const QelmTrade::IResponse* r) { picked = selectMarket(r); }
    void ask() {
      Request r;
      r.funcid = "420510";
      sendCycle(r, &Picker::pick);
    }
  } model(&trade, session);
  model.ask();
  EXPECT_EQ(model.picked, "1");
}

}  // namespace
