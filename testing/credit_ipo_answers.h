#pragma once
// The loopback gateway's new-share subscription for the credit book's
// customer: today's issues 410225 (a STAR issue, a registered ChiNext
// issue with remarks, a Shenzhen, a Shanghai and a CDR issue, one of the
// issues subscribed already), quotas 410224 (a Shanghai record of a
// credit holder account and one of an account that is not, a Shenzhen
// record), purchasable quantity 420410, the subscription 420411 (refused
// for a quantity of 0 or above the issue's limit) and the result queries
// 411518 and 411519, and the batch order 410338 (entries refused one by one
// as 420411 refuses them, the whole batch when "num" differs from the
// detail's entries). A subscription shows as subscribed in the next
// 410225 of the same gateway. Each call of creditIpoHandlers starts from
// no subscription of today.

#include <QJsonArray>
#include <QString>

#include <map>
#include <vector>

#include "testing/gateway_account.h"

namespace orvex::testing {

struct IpoIssue {
  const char* code;
  const char* name;
  const char* market;
  const char* substktype;
  const char* price;
  int maxQty;
  int minQty;
  const char* gaintype;
  const char* voterighttype;
  const char* vieflag;
  const char* zczflag;
  bool subscribed;  // before any subscription of the day
};

// Today's issues, in the order of the 410225 answer.
const std::vector<IpoIssue>& ipoIssues();
// True for the code of one of today's issues.
bool isIpoIssue(const QString& code);
// The quotas of the book's credit holder accounts.
struct IpoQuotas {
  static constexpr int kShanghai = 12000;
  static constexpr int kStar = 5000;
  static constexpr int kShenzhen = 8500;
};
// The holder account of the Shanghai quota record that is no credit account.
inline constexpr char kIpoForeignHolder[] = "A000000009";

std::map<QString, GatewayAccount::Handler> creditIpoHandlers();

}  // namespace orvex::testing
