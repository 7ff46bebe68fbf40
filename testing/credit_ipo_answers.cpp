/*
 * Answers queries and orders for a fixed table of new issues. Each handler first checks that the
 * request belongs to the credit customer, by fund account or, for the quotas, by customer number.
 * subscribe and batch record the accepted codes in an IpoDay, and issues reads them back to mark
 * what is subscribed. The other handlers answer from the table, the constants and the book alone,
 * so no order changes what they say.
 */
#include "testing/credit_ipo_answers.h"

#include <QJsonObject>

#include <memory>
#include <mutex>
#include <set>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

// Subscriptions of the day, shared by the handlers of one gateway.
struct IpoDay {
  // Guards both fields below; issues, subscribe and batch hold it while they use them.
  std::mutex mutex;
  std::set<QString> subscribed;
  int nextOrder = 7000001;
};

// The pointer leads into the static table of ipoIssues and stays valid. Null means that no issue
// has the code, so callers must test it.
const IpoIssue* findIssue(const QString& code) {
  for (const IpoIssue& issue : ipoIssues())
    if (code == QLatin1String(issue.code)) return &issue;
  return nullptr;
}

QString holderOf(const CreditBook& book, const QString& market) {
  for (const QJsonValue& h : book.holders)
    if (h.toObject().value("market").toString() == market) return h.toObject().value("secuid").toString();
  return QString();
}

// The market decides first and substktype counts only outside market "2": 301101 gets 8500, 787001
// with type "5" gets 5000 and 732101 gets 12000.
int quotaOf(const IpoIssue& issue) {
  if (QLatin1String(issue.market) == QLatin1String("2")) return IpoQuotas::kShenzhen;
  return QLatin1String(issue.substktype) == QLatin1String("5") ? IpoQuotas::kStar : IpoQuotas::kShanghai;
}

Reply notCredit() { return Reply::failure(-110, QStringLiteral("非信用资金账号")); }

Reply issues(const QJsonObject& request, GatewayAccountData& a, IpoDay& day) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return notCredit();
  // Held over the whole loop, so a batch placed at the same time shows with all its accepted
  // entries or with none.
  std::lock_guard<std::mutex> lock(day.mutex);
  Reply r;
  for (const IpoIssue& i : ipoIssues()) {
    const bool done = i.subscribed || day.subscribed.count(QLatin1String(i.code));
    r.data.append(QJsonObject{{"market", i.market}, {"stkcode", i.code}, {"stkname", QString::fromUtf8(i.name)},
                              {"fixprice", i.price}, {"substktype", i.substktype},
                              {"sbstatus", done ? "1" : "0"}, {"newmaxqty", QString::number(i.maxQty)},
                              {"newminqty", QString::number(i.minQty)}, {"gaintype", i.gaintype},
                              {"voterighttype", i.voterighttype}, {"vieflag", i.vieflag}, {"zczflag", i.zczflag}});
  }
  return r;
}

Reply quotas(const QJsonObject& request, GatewayAccountData& a) {
  // The page sends no fund account: the customer's quotas.
  if (requestText(request, "custid") != a.credit.custid) return notCredit();
  Reply r;
  auto quota = [](const QString& market, const QString& secuid, int qty, int star) {
    return QJsonObject{{"market", market}, {"secuid", secuid}, {"maxqty", QString::number(qty)},
                       {"maxqty1", QString::number(star)}};
  };
  r.data.append(quota("1", holderOf(a.credit, "1"), IpoQuotas::kShanghai, IpoQuotas::kStar));
  // Listed after the credit one, so counting it would overwrite the quotas.
  r.data.append(quota("1", QLatin1String(kIpoForeignHolder), 99000, 99000));
  r.data.append(quota("2", holderOf(a.credit, "2"), IpoQuotas::kShenzhen, 0));
  return r;
}

Reply purchasable(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return notCredit();
  const IpoIssue* issue = findIssue(requestText(request, "stkcode"));
  if (!issue) return Reply::failure(-120, QStringLiteral("[-120]非当日新股"));
  Reply r;
  // The issue's limit and the account's quota are answered side by side, not reduced to the
  // smaller: 732101 gives 20000 and 12000. Earlier subscriptions lower neither.
  r.data.append(QJsonObject{{"maxstkqty", QString::number(issue->maxQty)},
                            {"sgmaxstkqty", QString::number(quotaOf(*issue))}});
  return r;
}

Reply subscribe(const QJsonObject& request, GatewayAccountData& a, IpoDay& day) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return notCredit();
  const IpoIssue* issue = findIssue(requestText(request, "stkcode"));
  if (!issue) return Reply::failure(-120, QStringLiteral("[-120]非当日新股"));
  const int qty = requestText(request, "qty").toInt();
  // toInt gives 0 for text that is no number, so such a quantity is refused here too. The upper
  // bound is the issue's own, 5000 for 787001.
  if (qty <= 0 || qty > issue->maxQty) return Reply::failure(-130, QStringLiteral("[-130]申购数量超过申购上限"));
  std::lock_guard<std::mutex> lock(day.mutex);
  day.subscribed.insert(QLatin1String(issue->code));
  Reply r;
  // Taken under the lock, so two orders cannot get the same number: the first is 7000001, the next
  // 7000002.
  r.data.append(QJsonObject{{"ordersno", QString::number(day.nextOrder++)}});
  return r;
}

// "market,code,account,price,quantity;" per entry; an entry count other
// than "num" is refused as a whole.
Reply batch(const QJsonObject& request, GatewayAccountData& a, IpoDay& day) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return notCredit();
  // The semicolon after the last entry would otherwise add an empty one, and the size would no
  // longer equal "num".
  const QStringList entries = requestText(request, "detail").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // The test for an empty list is needed because a "num" of 0, or one that is no number, would
  // equal its size.
  if (entries.isEmpty() || entries.size() != requestText(request, "num").toInt())
    return Reply::failure(-140, QStringLiteral("[-140]委托笔数与明细不符"));
  std::lock_guard<std::mutex> lock(day.mutex);
  int placed = 0, failed = 0;
  QString last;
  for (const QString& entry : entries) {
    const QStringList f = entry.split(QLatin1Char(','));
    // Exactly five fields are required before f[1] and f[4] are read; an entry of another shape
    // keeps a null issue and counts as failed.
    const IpoIssue* issue = f.size() == 5 ? findIssue(f[1]) : nullptr;
    const int qty = f.size() == 5 ? f[4].toInt() : 0;
    if (!issue || qty <= 0 || qty > issue->maxQty) {
      ++failed;
      // value(1) gives an empty text where f[1] would be out of range, as for an entry without a
      // comma. Each refusal overwrites the one before, so errdetail names the last.
      last = QStringLiteral("%1:申购数量超过申购上限").arg(f.value(1));
      continue;
    }
    day.subscribed.insert(QLatin1String(issue->code));
    ++placed;
  }
  Reply r;
  // Two good entries and one of quantity 0 give orderedcnt 2 and failedcnt 1, and the good ones
  // stay subscribed.
  r.data.append(QJsonObject{{"orderedcnt", QString::number(placed)}, {"failedcnt", QString::number(failed)},
                            {"errdetail", last}});
  return r;
}

// Counts calendar days, weekends included: 3 days back from 20240103 is 20231231.
QString bookDate(const CreditBook& b, int daysBack) {
  return b.tradingDate.addDays(-daysBack).toString(QStringLiteral("yyyyMMdd"));
}

Reply allotments(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return notCredit();
  const CreditBook& b = a.credit;
  Reply r;
  r.data.append(QJsonObject{{"bizdate", bookDate(b, 3)}, {"secuid", holderOf(b, "1")}, {"stkcode", "787001"},
                            {"stkname", QStringLiteral("科创新材")}, {"mateno", "100023451"},
                            {"matchqty", "10"}});
  r.data.append(QJsonObject{{"bizdate", bookDate(b, 2)}, {"secuid", holderOf(b, "2")}, {"stkcode", "301101"},
                            {"stkname", QStringLiteral("创业智能")}, {"mateno", "200078810"},
                            {"matchqty", "17"}});
  return r;
}

Reply winnings(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return notCredit();
  const CreditBook& b = a.credit;
  Reply r;
  auto row = [&](const char* digest, const char* code, const char* name, const char* qty, const char* px, int back,
                 const char* market) {
    return QJsonObject{{"bizdate", bookDate(b, back)}, {"secuid", holderOf(b, market)}, {"stkcode", code},
                       {"stkname", QString::fromUtf8(name)}, {"matchqty", qty}, {"matchprice", px},
                       {"digestid", digest}};
  };
  r.data.append(row("220027", "787001", "科创新材", "10", "32.50", 3, "1"));
  r.data.append(row("220028", "301101", "创业智能", "500", "18.88", 2, "2"));
  r.data.append(row("220029", "732101", "沪市银行", "0", "", 1, "1"));
  return r;
}

}  // namespace

const std::vector<IpoIssue>& ipoIssues() {
  // Built once and constant, which the pointers from findIssue rely on. The names are not ASCII
  // and have to be read with fromUtf8.
  static const std::vector<IpoIssue> issues = {
      {"787001", "科创新材", "1", "5", "32.50", 5000, 500, "1", "0", "0", "1", false},
      {"301101", "创业智能", "2", "7", "18.88", 10000, 500, "1", "0", "2", "1", false},
      {"001201", "深市电子", "2", "3", "12.36", 15000, 500, "", "", "", "", false},
      {"732101", "沪市银行", "1", "", "5.66", 20000, 1000, "", "", "", "", false},
      {"605101", "存托凭证", "1", "0", "45.00", 3000, 100, "", "", "", "", false},
      {"780102", "沪市精工", "1", "", "9.80", 8000, 1000, "", "", "", "", true},
  };
  return issues;
}

bool isIpoIssue(const QString& code) { return findIssue(code) != nullptr; }

std::map<QString, GatewayAccount::Handler> creditIpoHandlers() {
  // The handlers' copies of this pointer keep the day alive after the function returns, and let
  // 410225 see what 420411 and 410338 recorded.
  auto day = std::make_shared<IpoDay>();
  return {
      {"410225", [day](const QJsonObject& r, GatewayAccountData& a) { return issues(r, a, *day); }},
      {"410224", quotas},
      {"420410", purchasable},
      {"420411", [day](const QJsonObject& r, GatewayAccountData& a) { return subscribe(r, a, *day); }},
      {"410338", [day](const QJsonObject& r, GatewayAccountData& a) { return batch(r, a, *day); }},
      {"411518", allotments},
      {"411519", winnings},
  };
}

}  // namespace orvex::testing
