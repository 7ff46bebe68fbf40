#pragma once
// The extension application of a credit contract (function 420434) and
// the plain request preparation the contract pages share. Neither touches
// a model's query status: extension requests go out back to back beside
// a running query. GUI thread only.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include "common/controls/trade_interface.h"

namespace credit {

using RequestParams = QVector<QPair<QByteArray, QString>>;

// A kind-2 request of the session with exactly `params`, in order (UTF-8
// texts); null without a session.
QelmTrade::IRequest* prepareRequest(QelmTrade::ILoginSession* session, const char* funcid,
                                    const RequestParams& params);

// The extension request of contract `sno` whose date is `sysdate`, with the
// customer and credit fund account of the session's record.
QelmTrade::IRequest* prepareExtendRequest(QelmTrade::ILoginSession* session, const QString& sno,
                                          const QString& sysdate);

// The "logsno" of the answer's last row; "" without rows.
QString lastLogSno(const QelmTrade::IResponse* response);

extern const char kExtendFuncId[];

}  // namespace credit
