#pragma once
// The loopback gateway's answers of the cash repayment page, from the
// demo customer's credit book: the amount due 420913 ("fpaybal": the
// financing contracts' balance and every contract's interest), the cash
// repayment 420417 (the financing contracts' balance, oldest first) and
// the repayment of one contract 420419 (named by "ordersno" and
// "orderdate" as the contract list 420921/420923 shows it: a financing
// contract's balance, then its interest; a lending contract's interest).
// A repayment lowers the debt and the cash by what it applied and answers
// one row with "fundeffect" the amount applied, never more than owed.
// Amounts that are no positive number, beyond the available cash or in a
// currency without debt are refused with the gateway's message, and the
// book is left as it was. Other fund accounts get no rows (420913) or
// an error.

#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

std::map<QString, GatewayAccount::Handler> creditRepayHandlers();
// The financing contracts' outstanding balance (without interest).
double financingDebt(const CreditBook& book);
// What 420913 answers as "fpaybal", two decimals.
QString amountDue(const CreditBook& book);

}  // namespace orvex::testing
