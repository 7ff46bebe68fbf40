#pragma once
// Today's orders as the scripted trader answers them: order rows, the
// demo customer's credit session, a business-flag file (01 买入, 02 卖出)
// and the texts of the result box.

#include <gtest/gtest.h>

#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QTextBrowser>

#include "testing/credit_files.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/orders/tests/scripted_list_fixture.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/common/trade_message_box.h"

namespace todaytest {

using orvex::testing::ScriptedTrade;

// Row i of today's orders: pending ("2" 已报) buy of 600000; `with`
// replaces fields.
inline QJsonObject orderRow(int i, const QJsonObject& with = {}) {
  QJsonObject row{{"ordersno", QString::number(5000 + i)}, {"stkname", "浦发银行"}, {"stkcode", "600000"},
                  {"bsflag2", "01"},       {"orderstatus", "2"},  {"orderqty", "100"},
                  {"orderprice", "9.80"},  {"matchqty", "0"},     {"cancelqty", "0"},
                  {"opertime", "9301512"}, {"secuid", "A123456789"}, {"orderdate", "20261219"},
                  {"matchprice", "0"},     {"matchamt", "0"},     {"creditdigestid", "a"},
                  {"remark", ""},          {"cancelflag", "F"},   {"extkind1", ""},
                  {"poststr", QString("P%1").arg(i, 4, 10, QChar('0'))}};
  for (auto it = with.begin(); it != with.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

using TodayTrade = credittest::CountedRefusalTrade;
using TodayTest = credittest::ScriptedListTest;

// The next modal dialog is a question: its text goes to `seen`, and it is
// accepted or refused.
inline void answerQuestion(orvex::testing::DialogResponder& responder, QStringList* seen, bool accept) {
  responder.act([seen, accept](QDialog* dialog) {
    const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
    seen->append(text ? text->text() : QString());
    accept ? dialog->accept() : dialog->reject();
  });
}

inline QString boxText(const CTradeMessageBox* box) { return box->form().textBrowser->toPlainText(); }

}  // namespace todaytest
