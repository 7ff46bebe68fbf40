#pragma once
// Pages with figures for the table tests of what a page shows of its
// answers: the rows they are answered with and how each page is made.
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "testing/fake_trade.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/funds/repayment_view.h"

namespace figurepages {

using PageMaker = std::function<std::unique_ptr<CCreditPage>(orvex::testing::ScriptedTrade*)>;

inline const QString kParams = QStringLiteral(R"({"custid":"120000888"})");

template <class Page>
Page* as(CCreditPage* page) {
  return static_cast<Page*>(page);
}

// The bank account of 银证转账's fund query.
inline QJsonObject bankFund() {
  return {{"fundid", "120000889"}, {"bankcode", "1001"},   {"moneytype", "0"},     {"fundseq", "0"},
          {"bankname", "工商银行"},  {"fundbal", "1000.00"}, {"fundavl", "900.00"}, {"maxdraw", "800.00"}};
}

// 600036 held, 500 of it free.
inline QJsonObject heldShare() {
  return {{"stkcode", "600036"},     {"stkname", "招商银行"}, {"market", "1"},
          {"secuid", "E018880001"}, {"stkavl", "500"}};
}

// A collateral or repayment-in-stock page of `mode` with 600036 already in
// its code field, typed before the page asks anything.
inline PageMaker collateralWithCode(const char* mode) {
  return [mode](orvex::testing::ScriptedTrade* t) {
    auto page = std::make_unique<CCollateralAndRepaymentView>(t, kParams, mode);
    const QSignalBlocker quiet(page->form().stkCodeLedt);
    page->form().stkCodeLedt->setText("600036");
    return std::unique_ptr<CCreditPage>(std::move(page));
  };
}

inline PageMaker repayment(const char* mode) {
  return [mode](orvex::testing::ScriptedTrade* t) { return std::make_unique<CRepaymentView>(t, kParams, mode); };
}

// The amount due a repayment page shows.
inline QStringList dueShown(CCreditPage* page) {
  return {as<CRepaymentView>(page)->form().repayValueLbl->text()};
}

}  // namespace figurepages
