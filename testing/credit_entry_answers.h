#pragma once
// The loopback gateway's answers to the credit order entry, from the
// credit book and the standard quote market: stock information 420421
// (snapshot prices, limits, five levels, board and after-hours fields; a
// code listed in both exchanges gives a row per market), the maximum
// quantity 420410 (cash, collateral, credit lines and the short-selling
// account), the order type 420625 of ordinary sells and the order 420411,
// which checks price limits, unit and maximum and files an accepted order
// among today's orders. Other fund accounts get an error answer.

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditEntryHandlers();

}  // namespace orvex::testing
