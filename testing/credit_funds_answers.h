#pragma once
// The loopback gateway's answers of the credit funds pages, from the demo
// customer's credit book: fund list 420530, total asset 420502 (one row
// per currency, renminbi last), debts and balance sheet 420920, stock
// information 420421, the underlying-security check 420903 (600000,
// 600036, 000001 and 300750 of the standard quote market are underlying,
// other listed stocks are not) and the short-selling reservation 11360031,
// which files each accepted application in CreditBook::reservations.
// Requests for any other fund account get no rows. Positions 420503: the
// credit book's collateral for its credit fund account, the ordinary
// account's positions for any other, costs above, at and below the last
// price, paged by "count" (at most 200) after "poststr".

#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditFundsHandlers();
// 420503 with `generated` rows of the credit fund account in place of the
// book's (0: the book's), for tests of long query loops.
GatewayAccount::Handler creditPositionsHandler(int generated);

}  // namespace orvex::testing
