// Reservation results with the extension application, and the extension
// applications' list.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/queries/tests/reserve_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

QJsonObject locked(const QString& sno, const QString& hsstatus, const QString& lock, const QString& back,
                   const QString& used) {
  return QJsonObject{{"sysdate", "20240110"},   {"sno", sno},           {"custid", "120000888"},
                     {"stkcode", "600036"},     {"stkname", "招商银行"}, {"lockqty", lock},
                     {"backqty", back},         {"usedqty", used},      {"unusedqty", "999"},
                     {"begindate", "20240110"}, {"backdate", ""},       {"enddate", "20240410"},
                     {"locktype", "1"},         {"usedfeerate", ".05"},  {"unusedfeerate", "0.01"},
                     {"hsstatus", hsstatus}};
}

using ReserveResult = credittest::ReserveFixture;

TEST_F(ReserveResult, TheQueryFieldsAndTheComputedQuantities) {
  CQueryReserveResultModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420618", ScriptedTrade::rows({locked("L1", "0", "500", "100", "150"),
                                              locked("L2", "2", "300", "", "x"), locked("L3", "1", "", "", "")}));
  model.setQueryDate("20230415", "20240110");
  model.checkAndRequest("600036");
  ASSERT_TRUE(trade.waitForAnswers(1));
  const auto sent = trade.sent().first();
  EXPECT_EQ(sent.funcid, "420618");
  EXPECT_EQ(sent.kind, 2);
  EXPECT_EQ(sent.names(), (QStringList{"fundid", "begdate", "enddate", "stkcode", "hsstatus", "market", "fromflag"}));
  EXPECT_EQ(sent.param("fundid"), "120000889");
  EXPECT_EQ(sent.param("begdate"), "20230415");
  EXPECT_EQ(sent.param("enddate"), "20240110");
  EXPECT_EQ(sent.param("stkcode"), "600036");
  EXPECT_EQ(updates.first().at(0).toInt(), -2);
  EXPECT_EQ(updates.last().at(0).toInt(), 3);
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->columnCount(), 15);
  struct Case {
    int row;
    const char* operation;
    const char* quantity;
    const char* unused;
  };
  // A blank counts as 0, a text that is no number gives "--"; the
  // answer's "unusedqty" is never shown.
  const Case cases[] = {{0, "展期", "400", "250"}, {1, "", "300", "--"}, {2, "展期", "0", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid->getData(c.row, 0), c.operation) << c.row;
    EXPECT_EQ(grid->getData(c.row, 6), c.quantity) << c.row;
    EXPECT_EQ(grid->getData(c.row, 8), c.unused) << c.row;
  }
  EXPECT_EQ(grid->getData(0, 7), "150");
  EXPECT_EQ(grid->getData(0, 12), "定价");
  EXPECT_EQ(grid->getData(0, 13), "0.05");
  EXPECT_EQ(grid->getData(0, 14), "0.01");
  EXPECT_EQ(grid->data(grid->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor("#4A90E2"));
  EXPECT_EQ(grid->data(grid->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor("#4A90E2"));
  EXPECT_FALSE(grid->data(grid->index(0, 1), Qt::ForegroundRole).isValid()) << "only the operation column";
}

TEST_F(ReserveResult, AnExtensionSendsItsSevenFieldsAndTellsTheNumber) {
  CQueryReserveResultModel model(&trade, session, nullptr);
  trade.answer("420620", ScriptedTrade::rows({{{"applysno", "A1"}}, {{"applysno", "A7"}}}));
  DialogResponder responder;
  reply(responder);
  model.sendExtendReq("L1", "20240110", "28", "8.50", "1.25", "300");
  ASSERT_TRUE(trade.waitForAnswers(1));
  const auto sent = trade.sent().first();
  EXPECT_EQ(sent.funcid, "420620");
  EXPECT_EQ(sent.kind, 2);
  EXPECT_EQ(sent.names(), (QStringList{"fundid", "sysdate", "sno", "app_delaydays", "app_usedfeerate",
                                       "app_unusedfeerate", "app_delayqty"}));
  const QStringList values{"120000889", "20240110", "L1", "28", "8.50", "1.25", "300"};
  for (int i = 0; i < values.size(); ++i) EXPECT_EQ(sent.params.at(i).second, values.at(i));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).title, "展期成功");
  EXPECT_EQ(shown.at(0).text, "申请编号为A7") << "the last row's number";
  EXPECT_EQ(model.getQueryStatus(), 0) << "extensions leave the status";

  // Without rows: the text alone; a failure under "展期"; no query follows.
  trade.answer("420620", ScriptedTrade::rows({}));
  trade.answer("420620", ScriptedTrade::error(-5, "超过展期次数"));
  reply(responder);
  reply(responder);
  model.sendExtendReq("L1", "20240110", "28", "8.50", "1.25", "300");
  ASSERT_TRUE(trade.waitForAnswers(2));
  model.sendExtendReq("L1", "20240110", "28", "8.50", "1.25", "300");
  ASSERT_TRUE(trade.waitForAnswers(3));
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown.at(1).text, "申请编号为");
  EXPECT_EQ(shown.at(2).title, "展期");
  EXPECT_EQ(shown.at(2).text, "展期失败：超过展期次数（错误代码：-5）");
  EXPECT_EQ(trade.sentCount("420618"), 0);

  // A refused extension shows the request failure.
  reply(responder);
  trade.refuseNext(1);
  model.sendExtendReq("L1", "20240110", "28", "8.50", "1.25", "300");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 4; }));
  EXPECT_EQ(shown.at(3).text, "请求失败!");
}

TEST_F(ReserveResult, ExtensionApplicationsSendBegindateAndShowTheirTexts) {
  CQueryReserveExtendResultModel model(&trade, session, nullptr);
  QJsonObject row{{"applydate", "20240201"},  {"applysno", "A1"},          {"sysdate", "20240110"},
                  {"sno", "L1"},              {"custid", "120000888"},     {"stkcode", "600036"},
                  {"stkname", "招商银行"},     {"app_enddate", "20240510"}, {"app_usedfeerate", ".085"},
                  {"app_unusedfeerate", "0.0125"}, {"app_delayqty", "300"}, {"chk_usedfeerate", ".08"},
                  {"chk_unusedfeerate", ".01"}, {"chkstatus", "1"},        {"checkremark", "同意"},
                  {"old_usedfeerate", ".09"}, {"old_unusedfeerate", ".02"}, {"old_enddate", "20240410"},
                  {"old_leftqty", "400"},     {"backqty", "100"},          {"delayqty", "300"},
                  {"dealflag", "1"},          {"dealdate", "20240202"},    {"market", "1"}};
  QList<QJsonObject> rows;
  const char* statuses[] = {"0", "1", "2", "3", "9"};
  for (const char* s : statuses) {
    row["chkstatus"] = s;
    rows << row;
  }
  rows.last()["market"] = "AB";
  rows.last()["dealflag"] = "0";
  trade.answer("420619", ScriptedTrade::rows(rows));
  model.setQueryDate("20230415", "20240110");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(1));
  const auto sent = trade.sent().first();
  EXPECT_EQ(sent.funcid, "420619");
  EXPECT_EQ(sent.names(), (QStringList{"fundid", "begindate", "enddate", "stkcode", "market", "sysdate", "sno"}));
  EXPECT_EQ(sent.param("begindate"), "20230415");
  EXPECT_EQ(sent.param("sysdate"), "0");
  EXPECT_EQ(sent.param("sno"), "0");
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->columnCount(), 24);
  ASSERT_EQ(grid->rowCount(), 5);
  const QStringList texts{"未审批", "审批同意", "审批拒绝", "过期作废", "9"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(grid->getData(r, 13), texts.at(r));
  EXPECT_EQ(grid->getData(0, 8), "0.085");
  EXPECT_EQ(grid->getData(0, 9), "0.0125");
  EXPECT_EQ(grid->getData(0, 11), "0.08");
  EXPECT_EQ(grid->getData(0, 15), "0.09");
  EXPECT_EQ(grid->getData(0, 16), "0.02") << "the earlier management rate";
  EXPECT_EQ(grid->getData(0, 21), "已处理");
  EXPECT_EQ(grid->getData(4, 21), "未处理");
  EXPECT_EQ(grid->getData(0, 23), "沪A");
  EXPECT_EQ(grid->getData(4, 23), "市场类型解析错误");
}

TEST_F(ReserveResult, OneQueryAtATimeAndFailuresKeepTheListEmpty) {
  CQueryReserveResultModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.setDelivery("420618", ScriptedTrade::Delivery::Held);
  trade.answer("420618", ScriptedTrade::error(-2, "查询失败"));
  model.setQueryDate("20240101", "20240110");
  model.checkAndRequest("");
  model.checkAndRequest("");
  model.sendRequest(QString());
  EXPECT_EQ(trade.sentCount("420618"), 1);
  EXPECT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "查询失败");
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
}

}  // namespace
