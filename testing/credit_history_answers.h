#pragma once
// The credit book's history queries, as the history pages and their batch
// export ask them: history orders 411511, history trades 411513,
// statements 411521 and deliveries 411520, one row per trade of the book's
// three months. Rows fall between "strdate" and "enddate" (and of
// "stkcode", "market", "secuid" when given), oldest first with "qryflag"
// "0", newest first with "1"; a page holds at most "count" rows (500 when
// it is no number above 0) after "poststr" in that order. Only the credit
// fund account has any; 411513 of another fund account keeps the landed
// answer.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

// The handlers; `landedTrades` answers 411513 for other fund accounts
// (none: no rows).
std::map<QString, GatewayAccount::Handler> creditHistoryHandlers(GatewayAccount::Handler landedTrades = {});

// Every row of `funcid`'s history in the book, oldest first.
QJsonArray creditHistoryRows(const CreditBook& book, const QString& funcid);

// Answers as `inner`, except its `n`-th call (counted from 1), which fails
// with code kFailedPageCode and the text kFailedPageText.
GatewayAccount::Handler failingOnCall(GatewayAccount::Handler inner, int n);
constexpr int kFailedPageCode = -411990;
constexpr const char* kFailedPageText = "系统繁忙，请稍后再试";

}  // namespace orvex::testing
