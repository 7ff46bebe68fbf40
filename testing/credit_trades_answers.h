#pragma once
// The loopback gateway's answer of today's credit fills 420512 from the
// credit book: pages of at most "count" rows after "poststr" (the row's
// index). The fills run through the book's collateral stocks with credit
// digests of both cases and codes outside a to u, "matchtype" 0, 1 and 2,
// and seven- and eight-digit times. Any other fund account gets no rows.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditTradesHandlers();
// The book's fills as 420512 lists them for `fundid`, each with "poststr".
QJsonArray creditTradeRows(const CreditBook& book, const QString& fundid);

}  // namespace orvex::testing
