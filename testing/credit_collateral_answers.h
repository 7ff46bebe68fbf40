#pragma once
// The loopback gateway's answers to securities repayment and collateral
// transfers, from the credit book and the ordinary account's positions:
// stock information 420421 of the business flags "0[" and "0t" (the
// credit account's available quantity per market) and "0s" (the ordinary
// account's holdings with their holder account), the repayable quantity
// 420410 of "0[" (held and still owed on lending contracts), the
// repayment or transfer out 420415 and the transfer in 410427, which move
// the shares between the two accounts (a repayment lowers the lending
// contracts) and answer an "orderid". Quantities beyond the holdings are
// refused and nothing moves. Every other request of 420421 and 420410
// goes to the handler already in `existing`.

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditCollateralHandlers(
    const std::map<QString, GatewayAccount::Handler>& existing);

}  // namespace orvex::testing
