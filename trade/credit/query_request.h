#pragma once
// Requests of the reservation and history queries: the session prepares
// the request of the given kind and the query sets exactly its own fields,
// in order (no customer or fund fields of its own accord). The user record's
// accounts come from the session; an absent record gives empty texts.
// GUI thread only.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include "common/controls/trade_interface.h"

namespace creditquery {

using Fields = QVector<QPair<QByteArray, QString>>;

// Null without session or when the session prepares nothing.
QelmTrade::IRequest* prepare(QelmTrade::ILoginSession* session, const char* funcid, int kind, const Fields& fields);

// The user record's texts ("" without a record).
QString customerCode(QelmTrade::ILoginSession* session);   // client_id
QString businessAccount(QelmTrade::ILoginSession* session);  // credit_fundid_full
QString userCode(QelmTrade::ILoginSession* session);        // user_code
QString creditFund(QelmTrade::ILoginSession* session);      // credit_fundid
QString customerId(QelmTrade::ILoginSession* session);      // custid

}  // namespace creditquery
