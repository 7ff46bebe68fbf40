#pragma once
// The request steps the credit query pages share: preparing a request
// (kind 2 unless given) on a login session with named texts in a fixed order, and
// handing it to the trader with the info line "<tag><funcid>". GUI thread
// only; the trader owns a request once it was handed over.

#include <QPair>
#include <QString>
#include <QVector>

#include <QObject>

#include "common/controls/trade_interface.h"
#include "trade/credit/common/zo_dialog.h"

namespace creditquery {

using Fields = QVector<QPair<const char*, QString>>;

// The session user's customer id and credit fund account; "" without a record.
QString custId(QelmTrade::ILoginSession* session);
QString creditFundId(QelmTrade::ILoginSession* session);
// The sign-on's customer code, credit business account and user code.
QString customerCode(QelmTrade::ILoginSession* session);
QString businessAccount(QelmTrade::ILoginSession* session);
QString userCode(QelmTrade::ILoginSession* session);

// `funcid` prepared with kind 2 and `fields` set in order (UTF-8, body
// parameters); null without a session or when it makes no request.
QelmTrade::IRequest* prepare(QelmTrade::ILoginSession* session, const char* funcid, const Fields& fields);
// The same with the request kind `kind` (4 for the reservation service).
QelmTrade::IRequest* prepare(QelmTrade::ILoginSession* session, const char* funcid, int kind, const Fields& fields);

// A gateway answer's message as the pages show it (UTF-8, through the
// interface language's translator); "" for none.
QString gatewayText(const char* text);

// RequestAsyn's result; at 1 or more the line "<tag><funcid>" is logged.
int handOver(QelmTrade::ITrade* trade, QelmTrade::IRequest* request, const char* tag);

// A model's query handed over: status 1 and the answer slot first; a
// refused hand-over resets the status and is the model's reportRefusal; the model says -2 unless the answer came (counted in
// `answers`) during the hand-over. True when sent.
template <class Model>
bool handOverCounted(Model* model, QelmTrade::ITrade* trade, QelmTrade::IRequest* request, int& status,
                     const int& answers, void (Model::*handler)(const QelmTrade::IResponse*)) {
  status = 1;
  QObject::connect(request, &QelmTrade::IRequest::OnResponse, model, handler, Qt::UniqueConnection);
  const int before = answers;
  if (trade->RequestAsyn(request) < 1) {
    status = 0;
    model->reportRefusal();
    return false;
  }
  if (answers == before) emit model->dataUpdated(-2, QString());
  return true;
}

}  // namespace creditquery
