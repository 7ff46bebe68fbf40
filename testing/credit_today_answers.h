#pragma once
// The loopback gateway's answers of today's credit orders from the credit
// book: all orders 420510 and the cancelable ones 420414 (pages of at most
// "count" rows after "poststr", the row's index; "bsflag2" the order's
// business flag), and the cancel 420413: a pending order becomes 已撤, a
// part-filled one 部撤, with a "msgok" text; a final order is refused with
// the gateway's code prefix in its text. Any other fund account gets no
// rows.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditTodayHandlers();
// The book's orders as 420510 lists them, each with "bsflag2" and "poststr".
QJsonArray creditTodayRows(const CreditBook& book, const QString& fundid, bool cancelableOnly);

}  // namespace orvex::testing
