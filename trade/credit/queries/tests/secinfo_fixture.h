#pragma once
// What the tests of the securities, guarantee and contract pages share: a
// scripted trader with the demo customer logged in, the page parameter
// text that names it, the sent fields as (name, value) pairs and the
// caption's result text.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLabel>
#include <QStringList>

#include "testing/fake_trade.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"

namespace secinfotest {

using orvex::testing::ScriptedTrade;
using Pairs = QList<QPair<QString, QString>>;

constexpr char kCustId[] = "120000888";
constexpr char kCreditFund[] = "120000889";
constexpr char kParams[] = "{\"custid\":\"120000888\"}";

class ScriptedPages : public ::testing::Test {
 protected:
  ScriptedPages() { session = trade.login(kCustId, kCreditFund, QStringLiteral("120000888")); }
  // The one request sent of `funcid`, as pairs in the order set.
  Pairs fieldsOf(int index) const { return trade.sent().value(index).params; }
  ScriptedTrade trade;
  QelmTrade::ILoginSession* session = nullptr;
};

inline QString resultText(const CCreditCaption* caption) { return caption->form().queryResult->text(); }

inline QString counted(int n) { return QStringLiteral("查询结果：共「%1」条记录").arg(n); }

// One column of the grid, top to bottom.
inline QStringList column(const ComDataModel* grid, int col) {
  QStringList cells;
  for (int r = 0; r < grid->rowCount(); ++r) cells << grid->getData(r, col);
  return cells;
}

inline QStringList rowOf(const ComDataModel* grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid->columnCount(); ++c) cells << grid->getData(row, c);
  return cells;
}

inline QStringList headers(const ComDataModel* grid) {
  QStringList titles;
  for (int c = 0; c < grid->columnCount(); ++c) titles << grid->headerData(c, Qt::Horizontal).toString();
  return titles;
}

}  // namespace secinfotest
