/*
 * Asks for the list of underlying securities and turns one answer into the grid's rows. A request
 * leaves the present rows alone; they are dropped when a successful answer arrives, and that
 * answer's rows take their place. With several requests out, the successful answer handled last is
 * therefore the one that stays on show.
 */
#include "trade/credit/queries/query_underlying_security_model.h"

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

CQueryUnderlyingSecurityModel::CQueryUnderlyingSecurityModel(QelmTrade::ITrade* trade,
                                                             QelmTrade::ILoginSession* session, QWidget* parent)
    : CommonTradeModel(trade, session, parent) {
  // Headers, field names and the converter numbers below match by position: index 5 is "融资保证金比例",
  // read from "marginratefund" and passed through parseDecimal. A column put in the middle shifts
  // all three.
  m_vecHeadNames = {"交易市场:string", "证券代码:string",       "证券名称:string",       "融资允许:string",
                    "融券允许:string", "融资保证金比例:double", "融券保证金比例:double"};
  m_vecFieldNames = {"market", "stkcode", "stkname", "creditfundctrl", "creditstkctrl", "marginratefund",
                     "marginratestk"};
  Q_ASSERT_X(m_vecHeadNames.size() == m_vecFieldNames.size(), "CQueryUnderlyingSecurityModel",
             "m_headers.size() == m_names.size()");
  initGridModle();
  setConverter(0, &CommonTradeModel::parseMarket);
  setConverter(2, &CTranslator::format);
  setConverter(3, &CommonTradeModel::parseCtrl);
  setConverter(4, &CommonTradeModel::parseCtrl);
  setConverter(5, &CommonTradeModel::parseDecimal);
  setConverter(6, &CommonTradeModel::parseDecimal);
}

void CQueryUnderlyingSecurityModel::sendQueryUnderlyingSecurityReq(QString code) {
  if (!m_pTrade || !m_pSession) return;
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "420903",
                                                      {{"custid", creditquery::custId(m_pSession)},
                                                       {"market", QString()},
                                                       {"qryflag", QStringLiteral("1")},
                                                       {"count", QString()},
                                                       {"poststr", QString()},
                                                       {"stkcode", code}});
  if (!request) return;
  // UniqueConnection keeps the same request object from being tied to this slot twice, which would
  // handle one answer twice.
  connect(request, &QelmTrade::IRequest::OnResponse, this,
          &CQueryUnderlyingSecurityModel::handleQueryUnderlyingSecurityRsp, Qt::UniqueConnection);
  // A result below 1 counts as a refusal; it is reported and the update signal below is skipped.
  if (creditquery::handOver(m_pTrade, request, "sendQueryFundReq:") < 1) {
    reportRefusal();
    return;
  }
  emit dataUpdated(-2, QString());
}

void CQueryUnderlyingSecurityModel::handleQueryUnderlyingSecurityRsp(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  // Emptied after the success check, so this method drops no rows for a failed answer, and before
  // staging, so the new rows do not add to the old ones.
  resetQuery();
  stageRows(response);
  reportRows();
  m_pGridModel->updateGrid();
}

void CQueryUnderlyingSecurityModel::resetQuery() {
  if (!m_pGridModel) return;
  m_pGridModel->m_rowCount = 0;
  m_pGridModel->updateGrid();
}
