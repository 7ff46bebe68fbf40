#pragma once
// The loopback gateway's unified sign-on customers and the answers of the
// sign-on chain: pre-login 822 and 823, ticket W12100001 and token
// W12100000 (micro-service "uc"), the account query 10201094 and holder
// accounts 300060115001 ("zhlc"), the bank code 200080410601 ("sfcg"), the
// trade password W12101003 ("uc"), and the server ids 410312 of their credit
// fund accounts (their ordinary ones are refused, keeping the row's server). Fixed customers, all with the password "123456":
// - a unified one (an identity number) with three qualifying accounts (two
//   ordinary, one credit; one ordinary without a bank number) and rows
//   that do not qualify (unsigned, not main, another business system);
// - one whose rows have all not signed the unified account;
// - a plain one (a fund account) of system "3" with an ordinary and a
//   credit row;
// - the several-branch account, an ordinary row in each of its two
//   branches of system "3".
// The branches of their rows are those of the shipped data/wt/mv_yyb.ini.
// The fund-account query 10201063 places the plain customer in one branch
// and the several-branch account in three (systems 3, 3, 76); the login log
// 410308 is taken.

#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

struct SignOnNames {
  static constexpr const char* kUnified = "110101199001011234";
  static constexpr const char* kUnsigned = "110101199001015678";
  static constexpr const char* kPlain = "120000888";
  // Three branches at the fund-account query.
  static constexpr const char* kSeveralBranches = "130000888";
  static constexpr const char* kPassword = "123456";
};

// Handlers by function id; `serverId` answers 410312 for fund accounts
// that are not the sign-on customers'.
std::map<QString, GatewayAccount::Handler> signOnHandlers(GatewayAccount::Handler serverId);

}  // namespace orvex::testing
