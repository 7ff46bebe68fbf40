#include "trade/credit/queries/history_query_models.h"

#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

QString formatName(const QString& name) { return CTranslator::format(name); }
QString bsFlag(const QString& flag) { return CommonTradeModel::parseBSFlag(flag); }
QString orderStatus(const QString& status) { return CommonTradeModel::parseOrderStatus(status); }
QString moneyType(const QString& type) { return CommonTradeModel::parseMoneyType(type); }

}  // namespace

// ---------------------------------------------------------------------------

CHistoryPagedModel::CHistoryPagedModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                                       const char* funcid, const char* logTag, bool withOrderNumber)
    : CommonDateQueryModel(trade, session, parent), m_funcid(funcid), m_logTag(logTag), m_bOrderNumber(withOrderNumber) {}

void CHistoryPagedModel::sendRequest(QString key) {
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  if (m_strPostStr.isEmpty() && m_pGridModel) {
    m_pGridModel->m_rowCount = 0;
    m_pGridModel->updateGrid();
  }
  // The gateway is never asked for a reversed range.
  if (reversedRange()) {
    endUnasked();
    return;
  }
  if (key.isEmpty()) key = m_strQueryKey;
  creditquery::Fields fields{{"custid", creditquery::custId(m_pSession)},
                             {"fundid", creditquery::creditFundId(m_pSession)},
                             {"qryflag", QStringLiteral("1")},
                             {"count", QString::number(kPageSize)},
                             {"poststr", m_strPostStr},
                             {"market", QString()},
                             {"secuid", QString()},
                             {"stkcode", key}};
  if (m_bOrderNumber) fields.append({"ordersno", QString()});
  fields += {{"bankcode", QString()}, {"strdate", m_strStartDate}, {"enddate", m_strEndDate}};
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, m_funcid, 2, fields);
  if (!request) return;
  if (creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                                   &CHistoryPagedModel::handleResponse))
    qInfo().noquote() << QString::fromLatin1(m_logTag) + QString::fromLatin1(m_funcid);
}

void CHistoryPagedModel::handleResponse(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  ++m_nAnswers;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  const int rows = stageRows(response);
  if (rows > 0) m_strPostStr = lastPostStr(response);
  if (rows == kPageSize) {
    m_nQueryStatus = 2;
    sendRequest(QString());
  } else {
    m_nQueryStatus = 0;
  }
  filterData();
}

CHistoryEntrustModel::CHistoryEntrustModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                           QWidget* parent)
    : CHistoryPagedModel(trade, session, parent, "411511", "sendQueryFundReq:", true) {
  addHeadName("委托日期:date", "orderdate");
  addHeadName("委托时间:time", "opertime");
  addHeadName("交易类别:string", "bsflag2");
  addHeadName("证券代码:string", "stkcode");
  addHeadName("证券名称:string", "stkname");
  addHeadName("委托价格:double", "orderprice");
  addHeadName("委托数量:int", "orderqty");
  addHeadName("冻结金额:double", "orderfrzamt");
  addHeadName("成交数量:int", "matchqty");
  addHeadName("成交金额:double", "matchamt");
  addHeadName("撤单数量:int", "cancelqty");
  addHeadName("委托状态:string", "orderstatus");
  initGridModle();
  setConverter(1, &CreditFunc::parseTime);
  setConverter(2, &bsFlag);
  setConverter(4, &formatName);
  setConverter(11, &orderStatus);
}

CHistoryTradeModel::CHistoryTradeModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent)
    : CHistoryPagedModel(trade, session, parent, "411513", "sendQQueryReq:", false) {
  addHeadName("日期:date", "bizdate");
  addHeadName("成交时间:time", "matchtime");
  addHeadName("交易类别:string", "digestname");
  addHeadName("证券代码:string", "stkcode");
  addHeadName("证券名称:string", "stkname");
  addHeadName("成交价格:double", "matchprice");
  addHeadName("成交数量:int", "matchqty");
  addHeadName("证券余额:int", "stkbal");
  addHeadName("成交金额:double", "matchamt");
  addHeadName("股东代码:string", "secuid");
  initGridModle();
  setConverter(1, &CreditFunc::parseTime);
  setConverter(4, &formatName);
}

// ---------------------------------------------------------------------------

CQueryAccountStatmentModel::CQueryAccountStatmentModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                       QWidget* parent)
    : CommonDateQueryModel(trade, session, parent) {
  addHeadName("清算日期:string", "cleardate");
  addHeadName("交收日期:string", "bizdate");
  addHeadName("发生日期:string", "orderdate");
  addHeadName("发生时间:time", "ordertime");
  addHeadName("交易类别:string", "digestname");
  addHeadName("币种:string", "moneytype");
  addHeadName("股东代码:string", "secuid");
  addHeadName("资金发生数:double", "fundeffect");
  addHeadName("资金本次余额:double", "fundbal");
  addHeadName("股份本次余额:int", "stkbal");
  addHeadName("合同序号:string", "orderid");
  addHeadName("证券代码:string", "stkcode");
  addHeadName("证券名称:string", "stkname");
  addHeadName("买卖类别:string", "digestname");
  addHeadName("成交数量:int", "matchqty");
  addHeadName("成交价格:double", "matchprice");
  addHeadName("成交金额:double", "matchamt");
  initGridModle();
  setConverter(3, &CreditFunc::parseTime);
  setConverter(5, &moneyType);
  setConverter(12, &formatName);
}

void CQueryAccountStatmentModel::resetQuery() {
  m_strPostStr.clear();
  m_listWorkDates = m_listDates;
  if (m_pGridModel) {
    m_pGridModel->m_rowCount = 0;
    m_pGridModel->updateGrid();
  }
}

void CQueryAccountStatmentModel::sendRequest(QString key) {
  m_strLastKey = key;
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  if (m_listWorkDates.isEmpty()) {
    // No month to ask for: the emptied list and its reason, not the
    // count of the earlier query.
    endUnasked();
    return;
  }
  const QString chunk = m_listWorkDates.first();
  if (key.isEmpty()) key = m_strQueryKey;
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "411521", 2,
                                                      {{"strdate", chunk.section(QLatin1Char(':'), 0, 0)},
                                                       {"enddate", chunk.section(QLatin1Char(':'), 1, 1)},
                                                       {"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"qryflag", QStringLiteral("1")},
                                                       {"count", QString::number(kPageSize)},
                                                       {"poststr", m_strPostStr},
                                                       {"printflag", QStringLiteral("0")},
                                                       {"bizdate", QString()},
                                                       {"sno", QString()},
                                                       {"digestid", QString()},
                                                       {"stkcode", key}});
  if (!request) return;
  creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                               &CQueryAccountStatmentModel::handleResponse);
}

void CQueryAccountStatmentModel::handleResponse(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  ++m_nAnswers;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  const int rows = stageRows(response);
  if (rows > 0) m_strPostStr = lastPostStr(response);
  if (rows == kPageSize) {
    m_nQueryStatus = 2;
    sendRequest(QString());
  } else if (m_listWorkDates.size() < 2) {
    m_nQueryStatus = 0;
  } else {
    m_listWorkDates.removeFirst();
    m_strPostStr.clear();
    m_nQueryStatus = 2;
    sendRequest(m_strLastKey);
  }
  // A follow-up that could not go out ends the walk.
  if (m_nQueryStatus == 2) m_nQueryStatus = 0;
  filterData();
}

// ---------------------------------------------------------------------------

CQueryExtendResultModel::CQueryExtendResultModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                 QWidget* parent)
    : CommonDateQueryModel(trade, session, parent) {
  addHeadName("申请日期:date", "applydate");
  addHeadName("申请编号:string", "applysno");
  addHeadName("合约编号:string", "sno");
  addHeadName("合约类型:string", "creditdirect");
  addHeadName("证券代码:string", "stkcode");
  addHeadName("证券名称:string", "stkname");
  addHeadName("发生日期:date", "orderdate");
  addHeadName("合约状态:string", "lifestatus");
  addHeadName("审批状态:string", "applystatus");
  addHeadName("审批意见:string", "chkremark");
  addHeadName("拒绝原因:string", "cfmans");
  initGridModle();
  setConverter(3, &CreditFunc::parseCreditType);
  setConverter(5, &formatName);
  setConverter(7, &CreditFunc::parseLifeStatus);
  setConverter(8, &CreditFunc::parseApplyStatus);
}

void CQueryExtendResultModel::sendRequest(QString key) {
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  if (m_strPostStr.isEmpty() && m_pGridModel) m_pGridModel->m_rowCount = 0;
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "420435", 2,
                                                      {{"custid", creditquery::custId(m_pSession)},
                                                       {"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"market", QString()},
                                                       {"stkcode", key},
                                                       {"applystatus", QString()},
                                                       {"creditdirect", QString()},
                                                       {"begindate", m_strStartDate},
                                                       {"enddate", m_strEndDate}});
  if (!request) return;
  if (creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                                   &CQueryExtendResultModel::handleResponse))
    qInfo().noquote() << "sendQueryFundReq:420435";
}

void CQueryExtendResultModel::handleResponse(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  ++m_nAnswers;
  m_nQueryStatus = 0;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  stageRows(response);
  reportRows();
  m_pGridModel->updateGrid();
}

bool CQueryExtendResultModel::isMatchType(const QStringList& row) {
  if (m_strFilterType.isEmpty()) return true;
  for (int c = 0; c < m_vecFieldNames.size(); ++c) {
    const char* field = m_vecFieldNames[c];
    if (field && QLatin1String(field).contains(QLatin1String("applystatus"))) return row.value(c) == m_strFilterType;
  }
  return false;
}
