#pragma once
// Today's fills as the scripted trader answers them: fill rows, the demo
// customer's credit session with its credit bank code, a business-flag
// file (01 买入, 02 卖出).

#include <gtest/gtest.h>

#include <QJsonObject>

#include "testing/credit_files.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/orders/tests/scripted_list_fixture.h"

namespace tradestest {

using orvex::testing::ScriptedTrade;

// Fill i: a financed buy ("b") of 600000 at 09:30:15.12; `with` replaces
// fields.
inline QJsonObject fillRow(int i, const QJsonObject& with = {}) {
  QJsonObject row{{"ordersno", QString::number(6000 + i)},
                  {"creditdigestid", "b"},
                  {"bsflag2", "01"},
                  {"stkcode", "600000"},
                  {"stkname", "浦发银行"},
                  {"matchtype", "0"},
                  {"matchqty", "100"},
                  {"matchprice", "9.80"},
                  {"matchamt", "980.00"},
                  {"matchtime", "9301512"},
                  {"secuid", "A123456789"},
                  {"orderqty", "100"},
                  {"orderprice", "9.80"},
                  {"poststr", QString("T%1").arg(i, 4, 10, QChar('0'))}};
  for (auto it = with.begin(); it != with.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

inline QList<QJsonObject> fills(int from, int n) {
  QList<QJsonObject> out;
  for (int i = from; i < from + n; ++i) out << fillRow(i);
  return out;
}

using TradesTrade = credittest::CountedRefusalTrade;
using TradesTest = credittest::ScriptedListTest;

}  // namespace tradestest
