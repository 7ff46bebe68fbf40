/*
 * Builds requests from a session and reads single texts out of its user record. Both sides accept
 * a null session: prepare then gives null and the readers give an empty text, so callers must
 * check the request before using it.
 */
#include "trade/credit/query_request.h"

namespace creditquery {

namespace {

// The one place where a missing session and a missing record become the same null, which each
// reader below tests.
const QelmTrade::UserInfo* record(QelmTrade::ILoginSession* session) {
  return session ? session->GetUserInfo() : nullptr;
}

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

QelmTrade::IRequest* prepare(QelmTrade::ILoginSession* session, const char* funcid, int kind, const Fields& fields) {
  if (!session || !funcid) return nullptr;
  QelmTrade::IRequest* request = session->PrepareRequest(funcid, kind);
  if (!request) return nullptr;
  // The UTF-8 bytes are a temporary that lives only until this SetParam call returns.
  for (const auto& field : fields) request->SetParam(field.first.constData(), field.second.toUtf8().constData(), false);
  return request;
}

QString customerCode(QelmTrade::ILoginSession* session) {
  const auto* info = record(session);
  return info ? text(info->client_id) : QString();
}

QString businessAccount(QelmTrade::ILoginSession* session) {
  const auto* info = record(session);
  return info ? text(info->credit_fundid_full) : QString();
}

QString userCode(QelmTrade::ILoginSession* session) {
  const auto* info = record(session);
  return info ? text(info->user_code) : QString();
}

QString creditFund(QelmTrade::ILoginSession* session) {
  const auto* info = record(session);
  return info ? text(info->credit_fundid) : QString();
}

QString customerId(QelmTrade::ILoginSession* session) {
  const auto* info = record(session);
  return info ? text(info->custid) : QString();
}

}  // namespace creditquery
