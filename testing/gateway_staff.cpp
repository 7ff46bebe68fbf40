/*
 * Answers the gateway's staff login and mobile login from constants alone. A handler checks one or
 * two fields of the request and returns either a failure with a negative code or one row of
 * fields. The account data is passed in but left unnamed, so no call depends on an earlier one and
 * the steps of the mobile login are not held to an order. The gateway finds the handlers through
 * the map at the end, by function id.
 */
#include "testing/gateway_staff.h"

#include <QStringList>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

Reply row(const QJsonObject& fields) {
  Reply r;
  r.data.append(fields);
  return r;
}

Reply staffLogin(const QJsonObject& request, GatewayAccountData&) {
  const QString op = requestText(request, "OperatorID");
  const QStringList known = {StaffNames::kTen, StaffNames::kFifteen, StaffNames::kSixteen, StaffNames::kTwenty,
                             StaffNames::kNoToken};
  if (!known.contains(op)) return Reply::failure(-6, QStringLiteral("员工不存在"));
  if (requestText(request, "Password") != QLatin1String(StaffNames::kPassword))
    return Reply::failure(-5, QStringLiteral("员工密码错误"));
  // The account is "ZY" and the last six characters of the staff number: 8000000001 gives
  // ZY000001.
  QJsonObject fields{{"AccountID", QStringLiteral("ZY") + op.right(6)},
                     {"BranchID", QStringLiteral("0001")},
                     {"SessionID", QStringLiteral("SID-") + op},
                     {"UserName", QStringLiteral("自营员工")},
                     {"OperatorID", op}};
  if (op != QLatin1String(StaffNames::kNoToken)) fields.insert("nToken", QStringLiteral("TOKEN-") + op);
  return row(fields);
}

Reply mobileRegister(const QJsonObject& request, GatewayAccountData&) {
  const QString mobile = requestText(request, "MOBILE");
  // This number has 11 digits too, so the length check below would let it through.
  if (mobile == QLatin1String(StaffNames::kFrozenMobile)) return Reply::failure(-1, QStringLiteral("该手机号已被冻结"));
  if (mobile.size() != 11) return Reply::failure(-2, QStringLiteral("手机号码不正确"));
  // 13800138000 gives UC00138000, which has to stay equal to StaffNames::kUserCode.
  return row({{"USER_CODE", QStringLiteral("UC") + mobile.right(8)}});
}

Reply mobileSms(const QJsonObject& request, GatewayAccountData&) {
  // Only the length counts: whatever 32 characters arrive are accepted.
  if (requestText(request, "USER_TOKEN").size() != 32) return Reply::failure(-3, QStringLiteral("令牌不正确"));
  return row({{"SEND_FLAG", QStringLiteral("1")}});
}

Reply mobileCheck(const QJsonObject& request, GatewayAccountData&) {
  // The whole text is compared, blanks and bars included.
  if (requestText(request, "AUTH_KEY") != QStringLiteral(" | |%1| ").arg(StaffNames::kSmsCode))
    return Reply::failure(-4, QStringLiteral("短信验证码错误"));
  return row({{"CHECK_FLAG", QStringLiteral("1")}});
}

Reply mobilePassword(const QJsonObject& request, GatewayAccountData&) {
  if (requestText(request, "MOBILE").size() != 11) return Reply::failure(-5, QStringLiteral("手机号码不正确"));
  return row({{"SOCKET_PWD", QString::fromLatin1(StaffNames::kCommPassword)}});
}

}  // namespace

std::map<QString, GatewayAccount::Handler> staffHandlers() {
  return {{"5", staffLogin},
          {"12000001", mobileRegister},
          {"12000010", mobileSms},
          {"12000011", mobileCheck},
          {"12000108", mobilePassword}};
}

}  // namespace orvex::testing
