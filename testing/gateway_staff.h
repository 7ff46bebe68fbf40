#pragma once
// The loopback gateway's staff logins and mobile login: the direct staff
// login 5 (request kind 8) and the mobile login's registration 12000001,
// SMS code 12000010, code check 12000011 and communication password
// 12000108 (request kind 3). Fixed data, below.

#include <QString>

#include <map>

#include "testing/gateway_account.h"

namespace orvex::testing {

struct StaffNames {
  // Staff numbers of 10, 15, 16 (not "65") and 20 characters, all with the
  // password kPassword; kNoToken answers without "nToken".
  static constexpr const char* kTen = "8000000001";
  static constexpr const char* kFifteen = "800000000000015";
  static constexpr const char* kSixteen = "7000000000000016";
  static constexpr const char* kTwenty = "80000000000000000020";
  static constexpr const char* kNoToken = "8000000009";
  static constexpr const char* kPassword = "135790";
  // The mobile login: the number served, one the registration refuses, the
  // SMS code the check accepts, and the communication password.
  static constexpr const char* kMobile = "13800138000";
  static constexpr const char* kFrozenMobile = "13900000000";
  static constexpr const char* kSmsCode = "123456";
  static constexpr const char* kCommPassword = "Kx7-Comm-2718";
  static constexpr const char* kUserCode = "UC00138000";
};

std::map<QString, GatewayAccount::Handler> staffHandlers();

}  // namespace orvex::testing
