#pragma once
// The loopback gateway's answers of the credit funds pages, from the demo
// customer's credit book: fund list 420530, total asset 420502 (one row
// per currency, renminbi last), debts and balance sheet 420920, stock
// information 420421, the underlying-security check 420903 (600000,
// 600036, 000001 and 300750 of the standard quote market are underlying,
// other listed stocks are not) and the short-selling reservation 11360031,
// which files each accepted application in CreditBook::reservations.
// Requests for any other fund account get no rows.

#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditFundsHandlers();

}  // namespace orvex::testing
