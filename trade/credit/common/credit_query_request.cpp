/*
 * Builds gateway requests and reads the identity texts that can go into them. The readers each
 * take one field from the session's user record and give empty text when the session or record is
 * missing. A field list goes through prepare, which makes the request, and then to handOver, which
 * sends it. A request that cannot be made comes back null, so the result must be tested before
 * handOver, which reads from it at once.
 */
#include "trade/credit/common/credit_query_request.h"

#include <QtDebug>

#include "trade/shell/translator.h"

namespace creditquery {

QString gatewayText(const char* text) { return CTranslator::format(QString::fromUtf8(text ? text : "")); }

QString custId(QelmTrade::ILoginSession* session) {
  const QelmTrade::UserInfo* info = session ? session->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->custid) : QString();
}

QString creditFundId(QelmTrade::ILoginSession* session) {
  const QelmTrade::UserInfo* info = session ? session->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->credit_fundid) : QString();
}

QString customerCode(QelmTrade::ILoginSession* session) {
  const QelmTrade::UserInfo* info = session ? session->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->client_id) : QString();
}

QString businessAccount(QelmTrade::ILoginSession* session) {
  const QelmTrade::UserInfo* info = session ? session->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->credit_fundid_full) : QString();
}

QString userCode(QelmTrade::ILoginSession* session) {
  const QelmTrade::UserInfo* info = session ? session->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->user_code) : QString();
}

QelmTrade::IRequest* prepare(QelmTrade::ILoginSession* session, const char* funcid, const Fields& fields) {
  return prepare(session, funcid, 2, fields);
}

QelmTrade::IRequest* prepare(QelmTrade::ILoginSession* session, const char* funcid, int kind, const Fields& fields) {
  if (!session || !funcid) return nullptr;
  QelmTrade::IRequest* request = session->PrepareRequest(funcid, kind);
  if (!request) return nullptr;
  // The UTF-8 bytes are a temporary that lives until this call returns.
  for (const auto& field : fields) request->SetParam(field.first, field.second.toUtf8().constData(), false);
  return request;
}

int handOver(QelmTrade::ITrade* trade, QelmTrade::IRequest* request, const char* tag) {
  // Read before the hand-over: the trader may delete the request once answered.
  const char* id = request->GetStringParam("funcid", "");
  const QString funcid = QString::fromUtf8(id ? id : "");
  const int serial = trade->RequestAsyn(request);
  // A result below 1 leaves no line here; the caller has to act on the returned value.
  if (serial >= 1) qInfo().noquote() << QString::fromLatin1(tag) + funcid;
  return serial;
}

}  // namespace creditquery
