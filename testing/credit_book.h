#pragma once
// The loopback gateway's credit (margin) account of the demo customer
// "120000888": its credit fund account and holder accounts, cash, the
// collateral it holds, its financing and lending contracts, credit lines,
// bank cards, today's orders and three months of trades before the quote
// market's trading date. Prices come from the standard quote market
// (testing/quote_market.h). Part of the account data (gateway_account.h),
// guarded by its lock; each gateway starts from the standard book.

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvex::testing {

struct CreditBook {
  QString custid, custname, orgid, bankcode;
  QString fundid;      // as the session keeps it
  QString fullFundid;  // as the account query lists it
  QString clientCode;  // the sign-on's customer code
  QJsonArray holders;  // {market, secuid}: two in Shanghai "1", one in Shenzhen "2"
  QJsonObject cash;
  QJsonObject creditLines;
  QJsonArray collateral;   // positions
  QJsonArray contracts;    // "crdtype" "0" financing, "1" lending
  QJsonArray bankCards;
  QJsonArray todayOrders;
  QJsonArray trades;  // oldest first, each with its "poststr"
  QDate tradingDate;
  // Accepted short-selling reservations (11360031): the request's
  // parameters and the "sno" given, oldest first.
  QJsonArray reservations;
  // Short-selling reservations' changes (testing/credit_reserve_answers.h):
  // withdrawn application serials and the extension applications as sent.
  QStringList withdrawnReservations;
  QJsonArray reserveExtensions;

  static CreditBook standard();
  // True for the credit fund account in either form.
  bool isCreditFund(const QString& id) const { return !id.isEmpty() && (id == fundid || id == fullFundid); }
  // The login answer's rows of the credit fund account ("creditflag" "1").
  QJsonArray loginRows() const;
  // The today's-orders answer 420510 for a fund account: the book's
  // orders for its credit fund account, none for any other.
  QJsonArray todayOrderRows(const QString& fundid) const;

  // Bank-securities transfers (testing/credit_transfer_answers.h): the
  // US-dollar auxiliary account, the bank links, today's transfers and
  // the next serial number.
  QJsonObject dollarCash;
  QJsonArray bankLinks;
  QJsonArray bankTransfers;
  int transferSerial = 0;

  // Securities repayments and collateral transfers (testing/
  // credit_collateral_answers.h): each accepted one as {funcid, bsflag,
  // market, stkcode, orderqty, orderid}, oldest first.
  QJsonArray collateralOrders;
};

}  // namespace orvex::testing
