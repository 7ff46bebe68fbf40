#pragma once
// The loopback gateway's answers for the credit account's securities and
// details: underlying securities 420903 (one list), collateral securities
// 420902 (2,740 rows in pages of "count", at most 2500, after "poststr"),
// the guarantee balance 420911, credit contracts 420928, today's capital
// movements 410523 (230 rows) and debt movements 420924 (260 rows, every
// debt type letter and pay kind), both in pages of at most 200. Lists
// other than the credit book's customer or credit fund account are empty.
// "stkcode", when given, narrows the two securities lists.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

struct CreditSecInfo {
  static constexpr int kCollateralRows = 2740;
  static constexpr int kCapitalRows = 230;
  static constexpr int kDebtRows = 260;

  static QJsonArray underlying(const CreditBook& book);
  static QJsonArray collateral(const CreditBook& book);
  // The guarantee balance: the collateral at its discount rate plus the
  // available cash, less the debts.
  static QString marginAvailable(const CreditBook& book);
  static QJsonArray contracts(const CreditBook& book);
  static QJsonArray capitalMoves(const CreditBook& book);
  static QJsonArray debtMoves(const CreditBook& book);
};

std::map<QString, GatewayAccount::Handler> creditSecInfoHandlers();

}  // namespace orvex::testing
