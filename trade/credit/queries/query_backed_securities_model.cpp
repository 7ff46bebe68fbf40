/*
 * Fetches one page of securities per call and puts it into the grid, with market, name and rate
 * converted for display. Two members carry the state between calls: m_nQueryStatus is 1 from just
 * before the hand-over until an answer or a refusal, and m_postStr, empty at first, decides
 * whether the next answer replaces the rows or is added to them.
 */
#include "trade/credit/queries/query_backed_securities_model.h"

#include "trade/shell/translator.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/zo_dialog.h"

CQueryBackedSecutitiesModel::CQueryBackedSecutitiesModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                         QWidget* parent)
    : CommonTradeModel(trade, session, parent) {
  m_vecHeadNames = {"交易市场:string", "证券代码:string", "证券名称:string", "折扣率:string"};
  m_vecFieldNames = {"market", "stkcode", "stkname", "pledgerate"};
  Q_ASSERT_X(m_vecHeadNames.size() == m_vecFieldNames.size(), "CQueryBackedSecutitiesModel",
             "m_headers.size() == m_names.size()");
  initGridModle();
  setConverter(0, &CommonTradeModel::parseMarket);
  setConverter(2, &CTranslator::format);
  setConverter(3, &CommonTradeModel::parseDecimal);
}

void CQueryBackedSecutitiesModel::sendQueryBackedSecuritiesReq(QString code) {
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  QelmTrade::IRequest* request =
      creditquery::prepare(m_pSession, "420902",
                           {{"custid", creditquery::custId(m_pSession)},
                            {"market", QString()},
                            {"qryflag", QStringLiteral("1")},
                            {"count", QString::number(kPageRows)},
                            {"stkcode", code},
                            {"poststr", m_postStr}});
  if (!request) return;
  // Set before the hand-over: set afterwards, it could overwrite the state left by an answer that
  // came at once.
  m_nQueryStatus = 1;
  // Should the same request object be handed out twice, the unique connection keeps one answer
  // from being staged twice.
  connect(request, &QelmTrade::IRequest::OnResponse, this,
          &CQueryBackedSecutitiesModel::handleQueryUnderlyingSecurityRsp, Qt::UniqueConnection);
  if (creditquery::handOver(m_pTrade, request, "sendQueryBacked:") < 1) {
    m_nQueryStatus = 0;
    reportRefusal();
    return;
  }
  emit dataUpdated(-2, QString());
}

void CQueryBackedSecutitiesModel::handleQueryUnderlyingSecurityRsp(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  if (!response->success()) {
    handleRspErr(response, QString());
    m_nQueryStatus = 2;
    return;
  }
  // A first page replaces the list.
  if (m_postStr.isEmpty()) m_pGridModel->m_rowCount = 0;
  const int rows = stageRows(response);
  // An empty answer keeps the old position, since it has no last row to take one from.
  if (rows > 0) m_postStr = lastPostStr(response);
  // 2500 rows mean more may follow; 2499 or 0 end the list.
  if (rows != kPageRows) emit noMore();
  m_nQueryStatus = 2;
  reportRows();
  m_pGridModel->updateGrid();
}

void CQueryBackedSecutitiesModel::resetQuery() {
  if (m_pGridModel) {
    m_pGridModel->m_rowCount = 0;
    m_pGridModel->updateGrid();
  }
  m_postStr.clear();
}
