/*
 * Builds the JSON rows that a scripted trader hands to the contract pages, and the fixture that
 * holds this trader with one customer logged in. A row's index determines its identifying fields,
 * so a test can work out which order number or paging position to expect. Tests script rows on the
 * fixture's trader, pass the same trader to a page and then read the page's grid or result box. A
 * second trader type makes one chosen request fail at hand-over.
 */
#pragma once
// Rows and helpers of the contract pages' tests: margin-financing,
// short-selling and expiring contract rows as the scripted trader answers
// them, the demo customer's session, and the result boxes on screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonObject>
#include <QTextBrowser>

#include "testing/fake_trade.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/common/trade_message_box.h"

namespace contracttest {

using orvex::testing::ScriptedTrade;

// Row i of a margin-financing answer; `with` replaces fields.
inline QJsonObject marginRow(int i, const QJsonObject& with = {}) {
  // The index sets three fields: marginRow(7) has order number 1007, sno R0000007 and position
  // P0007. Short-selling rows use other ranges and letters, so a mixed-up row shows in a failed
  // check.
  QJsonObject row{{"orderdate", "20261101"},   {"moneytype", "0"},
                  {"ordersno", QString::number(1000 + i)},
                  {"sno", QString("R%1").arg(i, 7, 10, QChar('0'))},
                  {"stkcode", "600000"},       {"stkname", "浦发银行"},
                  {"fdealbal", "1000.5"},      {"fdealavl", "1000.5"},
                  {"fexpcetintr", "12.25"},    {"profitcost", "-3.5"},
                  {"profcostprice", "9.80"},   {"enddate", "20270501"},
                  {"sysdate", "20261218"},     {"dstkbal", "100"},
                  {"creditrepayunfrz", "0"},   {"stkrepayunfrz", "0"},
                  {"overduefeeunfrz", "0"},    {"allfeeunfrz", "0"},
                  {"lifestatus", "0"},         {"poststr", QString("P%1").arg(i, 4, 10, QChar('0'))}};
  // Runs last so that the caller wins: insert overwrites a key that is present and adds one that
  // is not.
  for (auto it = with.begin(); it != with.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

// Row i of a short-selling answer.
inline QJsonObject shortRow(int i, const QJsonObject& with = {}) {
  // Numbered like the margin rows but from 2000: shortRow(1) has order number 2001, sno Q0000001
  // and position S0001.
  QJsonObject row{{"orderdate", "20261102"},   {"ordersno", QString::number(2000 + i)},
                  {"sno", QString("Q%1").arg(i, 7, 10, QChar('0'))},
                  {"market", "1"},             {"secuid", "E018880001"},
                  {"stkcode", "600036"},       {"stkname", "招商银行"},
                  {"dstkbal", "500"},          {"dstkavl", "500"},
                  {"lastprice", "33.80"},      {"mktval", "16900"},
                  {"buycost", "16800"},        {"expcetintr", "35.42"},
                  {"profitcost", "-100"},      {"profcostprice", "33.60"},
                  {"enddate", "20270502"},     {"sysdate", "20261218"},
                  {"stkrepayunfrz", "0"},      {"allfeeunfrz", "0"},
                  {"releseamt", "0"},          {"releseamtunfrz", "0"},
                  {"lifestatus", "0"},         {"poststr", QString("S%1").arg(i, 4, 10, QChar('0'))}};
  for (auto it = with.begin(); it != with.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

// Row i of an expiring-contracts answer.
inline QJsonObject expiringRow(int i, const QJsonObject& with = {}) {
  // These rows have no order number or paging position. The direction alternates with the index,
  // and the day is 10 + i, so row 3 gives 20261213. An index from 0 to 21 keeps it a real December
  // date.
  QJsonObject row{{"sno", QString("T%1").arg(i, 7, 10, QChar('0'))},
                  {"creditdirect", i % 2 ? "1" : "0"},
                  {"stkcode", "600000"},
                  {"stkname", "浦发银行"},
                  {"orderdate", "20261101"},
                  {"sysdate", QString("202612%1").arg(10 + i)},
                  {"Allfee", "18.5"},
                  {"lifestatus", "0"},
                  {"applystatus", "*"}};
  for (auto it = with.begin(); it != with.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

// The demo customer's credit login on the scripted trader.
class ContractTest : public ::testing::Test {
 protected:
  // Has to stay above session, whose initialiser calls login on it: members are initialised in the
  // order they are declared.
  ScriptedTrade trade;
  orvex::testing::ScriptedSession* session = trade.login("120000888", "120000889");
  // Names the customer logged in above, so a page built from it finds a session.
  const QString params = QStringLiteral(R"({"custid":"120000888"})");
};

// A scripted trader that refuses one hand-over, counted from 1.
class RefusingTrade : public ScriptedTrade {
 public:
  // The default of -1 refuses nothing, because the count starts at 0 and only goes up.
  int refuseCall = -1;
  int RequestAsyn(QelmTrade::IRequest* request) override {
    // The refusal is armed just before the call is passed on, so it hits this very request: with
    // refuseCall at 2 the first goes through and the second fails. Requests count whatever their
    // function id.
    if (++calls_ == refuseCall) refuseNext(1);
    return ScriptedTrade::RequestAsyn(request);
  }

 private:
  int calls_ = 0;
};

// Plain text, with the box's lines separated by newlines.
inline QString boxText(const CTradeMessageBox* box) { return box->form().textBrowser->toPlainText(); }

}  // namespace contracttest
