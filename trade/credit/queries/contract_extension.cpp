/*
 * Prepares requests on a login session and reads back the serial number of an application.
 * prepareExtendRequest collects the account fields and passes them to prepareRequest, which fills
 * in the parameters. The caller gets a request that is not yet sent, or null, and has to check for
 * null before sending.
 */
#include "trade/credit/queries/contract_extension.h"

#include <string>

namespace credit {

const char kExtendFuncId[] = "420434";

QelmTrade::IRequest* prepareRequest(QelmTrade::ILoginSession* session, const char* funcid,
                                    const RequestParams& params) {
  if (!session) return nullptr;
  QelmTrade::IRequest* request = session->PrepareRequest(funcid, 2);
  if (!request) return nullptr;
  for (const auto& param : params) request->SetParam(param.first.constData(), param.second.toUtf8().constData(), false);
  return request;
}

QelmTrade::IRequest* prepareExtendRequest(QelmTrade::ILoginSession* session, const QString& sno,
                                          const QString& sysdate) {
  if (!session) return nullptr;
  const QelmTrade::UserInfo* info = session->GetUserInfo();
  // Without a user record both account numbers go out empty; the request is still built.
  const QString custid = info ? QString::fromStdString(info->custid) : QString();
  const QString fundid = info ? QString::fromStdString(info->credit_fundid) : QString();
  return prepareRequest(session, kExtendFuncId,
                        {{"custid", custid}, {"fundid", fundid}, {"sno", sno}, {"speckinds", QString()},
                         {"sysdate", sysdate}});
}

QString lastLogSno(const QelmTrade::IResponse* response) {
  const int rows = response ? response->GetArraySize() : 0;
  // A null response counts as zero rows, so rows - 1 is never used as a negative index.
  if (rows < 1) return QString();
  const char* text = response->GetArrayStringField(rows - 1, "logsno", nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

}  // namespace credit
