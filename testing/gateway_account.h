#pragma once
// The loopback gateway's small deterministic account and its answer table.
// One customer with a cash fund account in one branch, a shareholder
// account per market, a funds row, holdings of stocks of the standard
// quote market (testing/quote_market.h), today's orders (one filled, one
// pending, their times hhmmsscc digits, "bsflag2" the side) and three
// months of trades before the market's trading date; position and order
// rows carry the requester's fund account and branch;
// beside it the credit book of the demo customer "120000888"
// (testing/credit_book.h). Handlers of credit requests tell its fund
// account by CreditBook::isCreditFund and keep the landed answer for any
// other "fundid".
//
// Answers are JSON objects {"code", "msg", "synid", "funcid", "data": [...]}
// with every data field a text, built by a table of handlers keyed by function
// id; tests and later issues add or replace rows with setHandler. Requests
// are the JSON objects the trade session sends (parameters as members).
// Thread-safe: one mutex guards the table and the account (a cancel
// changes the pending order).

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include "testing/credit_book.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace orvex::testing {

struct GatewayAccountData {
  QString custid, custname, fundid, orgid, bankcode, password;
  QJsonArray shareholders;  // {market, secuid}
  QJsonObject funds;
  QJsonArray positions;
  QJsonArray todayOrders;
  QJsonArray trades;  // oldest first, each with its "poststr"
  QDate tradingDate;
  // The sign-on customer "120000888"'s credit account.
  CreditBook credit;
};

// A request field as text, whatever JSON type it came as.
inline QString requestText(const QJsonObject& request, const char* name) {
  return request.value(QLatin1String(name)).toVariant().toString();
}

class GatewayAccount {
 public:
  // Data rows and the error code of one answer.
  struct Reply {
    int code = 0;
    QString msg = QStringLiteral("ok");
    QJsonArray data;
    // Replaces "data" when not empty: the micro-services' answer object.
    QJsonObject object;

    static Reply failure(int code, const QString& msg) {
      Reply r;
      r.code = code;
      r.msg = msg;
      return r;
    }
    // The rows after the one whose "poststr" the request names (all of
    // them for an empty "poststr"), at most its "count" (200 when absent
    // or larger).
    static Reply pageAfter(const QJsonArray& rows, const QJsonObject& request);
  };
  using Handler = std::function<Reply(const QJsonObject& request, GatewayAccountData& account)>;

  // The standard account with the handlers of login 410305 (also of the
  // credit fund account, with "creditflag" "1" rows), server id
  // 410312, positions 410503, today's orders 410510, history 411513 (pages
  // of "count" rows after "poststr", at most 200), cancel 410413, version
  // 801 and event upload 12000033; the unified sign-on's customers
  // (gateway_signon.h); the staff and mobile logins (gateway_staff.h).
  GatewayAccount();

  static GatewayAccountData standardData();

  // The answer object for a request; null when no handler serves its
  // function id (the gateway then sends an error answer).
  bool answer(const QJsonObject& request, QJsonObject& out);
  void setHandler(const QString& funcid, Handler handler);
  GatewayAccountData data() const;
  // Changes the data under the account's lock.
  void change(const std::function<void(GatewayAccountData&)>& edit);

  // The history page size the gateway never exceeds.
  static constexpr int kHistoryPage = 200;

 private:
  mutable std::mutex mutex_;
  GatewayAccountData data_;
  std::map<QString, Handler> handlers_;
};

}  // namespace orvex::testing
