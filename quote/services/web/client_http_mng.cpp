/*
 * Asks the configured web functions for account data and turns their JSON answers into plain
 * structures. A request finds its address by title through urlOf, then goes out as a GET with one
 * query value or as a form POST. The fund sets are the one answer kept here: UpdateFundSetList
 * fills them, and GetCurrentFundSet and GetMinBalance just read them, so it has to succeed first.
 * The trade log, money flow and password calls hand back the raw answer for the caller to parse.
 */
#include "quote/services/web/client_http_mng.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

#include "quote/facade/config.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/http_fetch.h"

namespace Orvex {

namespace {

CClientHttpMng* g_instance = nullptr;

// Key of the fund set list from which GetMinBalance takes its figure.
constexpr int kFundTypeMinBalance = 7;

// Request texts: indented JSON, members in name order, then Base64.
QByteArray encodeRequest(const QJsonObject& request) {
  return QJsonDocument(request).toJson(QJsonDocument::Indented).toBase64();
}

// A value of a query or a form: every byte but the unreserved ones
// percent-encoded, so "+", "/" and "=" of Base64 and whatever a user name
// holds arrive as sent.
QString encodedValue(const QByteArray& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Text that does not parse reads as an empty object.
QJsonObject objectOf(const QByteArray& answer) { return QJsonDocument::fromJson(answer).object(); }

// A JSON number read as a whole number, truncated (a missing member is 0).
int intOf(const QJsonValue& v) {
  // Anything that is not a JSON number reads as 0, including digits sent as a string.
  const double d = v.toDouble();
  if (!std::isfinite(d))
    return 0;
  // Clamps before the cast, because converting a double outside the range of int is undefined. 2.9
  // becomes 2, and 3e9 becomes 2147483647.
  return int(std::clamp(std::trunc(d), double(std::numeric_limits<int>::min()),
                        double(std::numeric_limits<int>::max())));
}

FundsetList fundSetOf(const QJsonObject& e) {
  FundsetList f;
  f.fundsetId = intOf(e.value("fundsetId"));
  f.setpro = intOf(e.value("setpro"));
  f.fundtype = intOf(e.value("fundtype"));
  f.serviceBalance = e.value("serviceBalance").toDouble();
  f.interestFee = intOf(e.value("interestFee"));
  f.interestCount = intOf(e.value("interestCount"));
  f.yjxBalance = e.value("yjxBalance").toDouble();
  return f;
}

}  // namespace

CClientHttpMng* CClientHttpMng::GetInstance() {
  if (!g_instance)
    g_instance = new CClientHttpMng(COrvexGlobal::Instance().config());
  return g_instance;
}

// Pointers handed out by GetInstance are invalid afterwards. The next GetInstance builds a new
// object, whose fund sets have to be fetched again.
void CClientHttpMng::Release() {
  delete g_instance;
  g_instance = nullptr;
}

CClientHttpMng::CClientHttpMng(const CConfig& config) : config_(config) {}

QByteArray CClientHttpMng::userName() const { return config_.getCurrentUserName().toUtf8(); }

bool CClientHttpMng::urlOf(const char* title, QUrl& url) const {
  // The title is translated before the lookup, so the configured names must match the translated
  // text. A function without an address fails quietly.
  const QByteArray text = config_.getWebFunction(QObject::tr(title)).url;
  if (text.isEmpty())
    return false;
  url = QUrl(QString::fromUtf8(text), QUrl::TolerantMode);
  // Checked before a request is built, so a refused address never receives the user name or a
  // password. The settings can let plain http through for loopback.
  if (!IsSecureWebUrl(url, settings_.allowLoopbackHttp)) {
    qWarning("web function %s refused: personal data goes over https only", title);
    return false;
  }
  return true;
}

bool CClientHttpMng::fetch(const char* title, const char* key, const QByteArray& value,
                           QByteArray& answer) {
  QUrl url;
  if (!urlOf(title, url))
    return false;
  // Starts from the query already in the configured address, so its own parameters are kept.
  QUrlQuery query(url);
  // The value is encoded beforehand because QUrlQuery leaves a "+" as it is, and form decoding
  // would turn that into a space; "a+b" is sent as "a%2Bb".
  query.addQueryItem(QString::fromLatin1(key), encodedValue(value));
  url.setQuery(query);
  return GetFileByUrl(url, answer, settings_.timeout);
}

// Sends the data in the request body, so it does not become part of the address.
bool CClientHttpMng::post(const char* title, const QByteArray& data, QByteArray& answer) {
  QUrl url;
  if (!urlOf(title, url))
    return false;
  QUrlQuery form;
  form.addQueryItem(QStringLiteral("data"), encodedValue(data));
  const HttpHeaderMap headers{{"Content-Type", "application/x-www-form-urlencoded"}};
  return GetFileByUrl(url, answer, settings_.timeout, headers, "POST",
                      form.query(QUrl::FullyEncoded).toLatin1());
}

// False means the request failed and info is untouched. An answer that does not parse still
// returns true, with the amounts at 0, accountState at -1 and accountActive false.
bool CClientHttpMng::GetStrgAccountBaseInfo(StrgAccountBaseInfo& info) {
  QByteArray answer;
  if (!fetch("用户信息查询", "subzh", userName(), answer))
    return false;
  const QJsonObject o = objectOf(answer).value("subzh").toObject();
  info.fundBalance = o.value("fundBalance").toDouble();
  info.pcx = o.value("pcx").toDouble();
  info.yjx = o.value("yjx").toDouble();
  info.bzj = o.value("bzj").toDouble();
  info.rzj = o.value("rzj").toDouble();
  const int state = intOf(o.value("zhstate"));
  // State 1 with isagent 6 gives 1, any other nonzero state gives 0, and state 0 or a missing one
  // gives -1.
  info.accountState = state == 1 && intOf(o.value("isagent")) == 6 ? 1 : state != 0 ? 0 : -1;
  info.accountActive = state != 0;
  return true;
}

bool CClientHttpMng::GetFundPzParam(int fundType, FundPzParam& param) {
  const QJsonObject request{{"fundtype", fundType},
                            {"subzh", QString::fromUtf8(userName())}};
  QByteArray answer;
  if (!fetch("每日递延费查询", "data", encodeRequest(request), answer))
    return false;
  const QJsonObject o = objectOf(answer);
  param.yjxBalance = o.value("yjxBalance").toDouble();
  param.pcxBalance = o.value("pcxBalance").toDouble();
  param.nowYjxBalance = o.value("nowYjxBalance").toDouble();
  param.nowPcxBalance = o.value("nowPcxBalance").toDouble();
  param.minBalance = o.value("minBalance").toDouble();
  param.fundBalance = o.value("fundBalance").toDouble();
  return true;
}

bool CClientHttpMng::UpdateFundSetList() {
  QByteArray answer;
  if (!fetch("服务费查询", "subzh", userName(), answer))
    return false;
  // Cleared only after the fetch has succeeded, so a failed update keeps the previous lists.
  fundSets_.clear();
  for (const QJsonValue& entry : objectOf(answer).value("jsonList").toArray()) {
    const FundsetList f = fundSetOf(entry.toObject());
    // Entries are grouped by fund type in the order of the answer, which decides the first match
    // in the lookups below.
    fundSets_[f.fundtype].append(f);
  }
  return true;
}

bool CClientHttpMng::GetCurrentFundSet(int setpro, int fundType, FundsetList& out) const {
  // An unknown fund type yields an empty list, so the loop is skipped and out keeps its value.
  for (const FundsetList& f : fundSets_.value(fundType)) {
    if (f.setpro == setpro) {
      out = f;
      return true;
    }
  }
  return false;
}

bool CClientHttpMng::GetMinBalance(int& out) const {
  const auto it = fundSets_.constFind(kFundTypeMinBalance);
  if (it == fundSets_.constEnd() || it->isEmpty())
    return false;
  // Drops the fraction, so 99.9 becomes 99.
  out = int(it->first().yjxBalance);
  return true;
}

// The first page of 100 records of the account.
QByteArray CClientHttpMng::firstPage() const {
  return encodeRequest({{"count", 100}, {"pageNo", 1}, {"subzh", QString::fromUtf8(userName())}});
}

bool CClientHttpMng::GetTradeLogList(QByteArray& answer) {
  // The encoded page request travels under "subzh" here but under "data" in GetMoneyFlow; the two
  // names are not interchangeable.
  return fetch("交易流水查询", "subzh", firstPage(), answer);
}

bool CClientHttpMng::GetMoneyFlow(QByteArray& answer) {
  return fetch("资金流水查询", "data", firstPage(), answer);
}

// The result tells whether the request went through. What the service decided is in answer, which
// is not examined here.
bool CClientHttpMng::ModifyPwd(const QByteArray& oldPassword, const QByteArray& newPassword,
                               QByteArray& answer) {
  const QJsonObject request{{"newPwd", QString::fromUtf8(newPassword)},
                            {"oldPwd", QString::fromUtf8(oldPassword)}};
  return post("修改密码", encodeRequest(request), answer);
}

}  // namespace Orvex
