/*
 * Fills two date-range tables from query answers and sends the request that extends one reserved
 * lot. Both models reset the row count when a query goes out with an empty m_strPostStr, and their
 * answers pass through stageAnswer, which walks rows and columns and leaves the text of each cell
 * to a function of the model. In the first model some cells are computed from several fields of
 * the row; in the second each cell depends on its own field alone. sendExtendReq and
 * handleExtendRsp run beside the query and share one guard, so a second extension cannot go while
 * one is unanswered.
 */
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/queries/query_reserve_result_model.h"

#include <QColor>
#include <QCoreApplication>
#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// Looks the text up in the dialog's own translation context, so the button label does not need a
// separate entry for these models.
QString trDialog(const char* text) { return QCoreApplication::translate("CZoDialog", text); }


// Stages every row of a query answer through `cell`, replacing the list.
void stageAnswer(ComDataModel* grid, const QVector<const char*>& fields, const QelmTrade::IResponse* response,
                 const std::function<QString(int row, int column, const QString& value)>& cell) {
  // An answer without rows stages nothing, and the caller still reports and repaints.
  const int rows = response->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    QStringList cells;
    cells.reserve(fields.size());
    for (int c = 0; c < fields.size(); ++c) {
      const char* field = fields[c];
      // A null or empty field name is not looked up, and a field absent from the answer yields
      // null here. In both cases `cell` is still called, with an empty string, so that each row
      // keeps one cell for each column and computed columns get their turn.
      const char* raw = field && *field ? response->GetArrayStringField(r, field, nullptr) : nullptr;
      cells << cell(r, c, raw ? QString::fromUtf8(raw) : QString());
    }
    grid->addDeqeue(std::move(cells));
  }
}

// Matches lower-case names by their ending, such as "usedfeerate", "app_unusedfeerate" or
// "old_usedfeerate". A null name counts as empty and is no rate.
bool isRate(const char* field) {
  const QLatin1String name(field ? field : "");
  return name.endsWith(QLatin1String("rate"));
}

}  // namespace

// ---------------------------------------------------------------------------

CQueryReserveResultModel::CQueryReserveResultModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                   QWidget* parent)
    : CommonDateQueryModel(trade, session, parent), m_guard(new CSendGuard(this)) {
  m_guard->follow(this);
  // The action column has no field of its own; handleResponse recognises it by its position 0, so
  // it must stay first.
  addHeadName("操作:string", "");
  addHeadName("预约分配日期:date", "sysdate");
  addHeadName("流水号:string", "sno");
  addHeadName("客户代码:string", "custid");
  addHeadName("证券代码:string", "stkcode");
  addHeadName("证券简称:string", "stkname");
  // The field name here and for the unused quantity serves as a key for handleResponse, which
  // computes both cells instead of showing the answered value.
  addHeadName("证券数量:int", "lockqty");
  addHeadName("已使用数量:int", "usedqty");
  addHeadName("未使用数量:int", "unusedqty");
  addHeadName("起始日:date", "begindate");
  addHeadName("归还日:date", "backdate");
  addHeadName("到期日:date", "enddate");
  addHeadName("收费模式:string", "locktype");
  addHeadName("融券费率:string", "usedfeerate");
  addHeadName("管理费率:string", "unusedfeerate");
  initGridModle();
  const QColor link(QStringLiteral("#4A90E2"));
  m_pGridModel->setColorBase(0, link, link, link, false, [](int) { return 1; });
}

void CQueryReserveResultModel::sendRequest(QString key) {
  // The test for a running query must come before the reset below, or a repeated call would drop
  // rows without sending anything in their place.
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  // With m_strPostStr empty the list starts over; otherwise the rows stay and the answer adds to
  // them. handleResponse does not reset the count itself.
  if (m_strPostStr.isEmpty() && m_pGridModel) m_pGridModel->m_rowCount = 0;
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "420618", 2,
                                                      {{"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"begdate", m_strStartDate},
                                                       {"enddate", m_strEndDate},
                                                       {"stkcode", key},
                                                       {"hsstatus", QString()},
                                                       {"market", QString()},
                                                       {"fromflag", QString()}});
  if (!request) return;
  creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                               &CQueryReserveResultModel::handleResponse);
}

void CQueryReserveResultModel::handleResponse(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  ++m_nAnswers;
  // Reset for failed answers too, so that the query can be sent again.
  m_nQueryStatus = 0;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  stageAnswer(m_pGridModel, m_vecFieldNames, response, [&](int row, int column, const QString& value) {
    const char* field = m_vecFieldNames[column];
    const auto text = [&](const char* name) { return answerText(response, row, name); };
    // Decided by "hsstatus", which has no column of its own: "2" leaves the cell empty, any other
    // value offers the extension.
    if (column == 0)
      return answerText(response, row, "hsstatus") == QLatin1String("2") ? QString() : tr("展期");
    // Returned securities are taken off the locked quantity. With lockqty 1000, backqty 200 and
    // usedqty 300 this cell shows 800.
    if (qstrcmp(field, "lockqty") == 0) return credit::differenceText(text("lockqty"), {text("backqty")}, 0);
    // Computed from the raw fields, not from the answered "unusedqty": 1000 less 200 less 300
    // gives 500. It therefore agrees with the two cells before it, 800 less 300.
    if (qstrcmp(field, "unusedqty") == 0)
      return credit::differenceText(text("lockqty"), {text("backqty"), text("usedqty")}, 0);
    if (qstrcmp(field, "locktype") == 0) return CreditFunc::parseLockType(value);
    // Only the notation changes, ".05" becoming "0.05"; the number is not scaled to percent.
    if (isRate(field)) return CreditFunc::addZero(value);
    return value;
  });
  reportRows();
  m_pGridModel->updateGrid();
}

void CQueryReserveResultModel::sendExtendReq(QString sno, QString sysdate, QString days, QString usedFeeRate,
                                             QString unusedFeeRate, QString qty) {
  // An extension is out, or one timed out and may have been filed.
  if (!m_pTrade || !m_pSession || !m_guard->ready()) return;
  // Prepared before the guard is taken, so a failure here has nothing to release.
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "420620", 2,
                                                      {{"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"sysdate", sysdate},
                                                       {"sno", sno},
                                                       {"app_delaydays", days},
                                                       {"app_usedfeerate", usedFeeRate},
                                                       {"app_unusedfeerate", unusedFeeRate},
                                                       {"app_delayqty", qty}});
  if (!request) {
    CZoDialog::requestError();
    return;
  }
  // Handler and guard are both in place before the hand-over. An answer arriving inside
  // RequestAsyn would otherwise be missed, or the guard would be taken after its answer had
  // already been handled.
  credit::onAnswer(request, this, &CQueryReserveResultModel::handleExtendRsp);
  m_guard->begin(QStringLiteral("420620"));
  if (m_pTrade->RequestAsyn(request) < 1) {
    // A refused request gets no answer, so the guard is released here; otherwise it would block
    // later extensions.
    m_guard->done();
    CZoDialog::requestError();
    return;
  }
  qInfo().noquote() << "sendExtendReq:420620";
}

void CQueryReserveResultModel::handleExtendRsp(const QelmTrade::IResponse* response) {
  if (!response) return;
  QString title = tr("展期"), text;
  // The guard must hear of the answer whatever its outcome, as this is where an extension that
  // went out is settled. True is the time-out case, where the list is asked again for all
  // securities.
  if (m_guard->answered(response)) {
    text = tr("展期请求超时，结果未知，请刷新后确认");
    credit::askAgain(m_pTrade, this, [this] { sendRequest(QString()); });
  } else if (response->success()) {
    const int rows = response->GetArraySize();
    title = tr("展期成功");
    // The number comes from the last row of the answer. Without rows the notice shows the label
    // alone.
    text = tr("申请编号为") + (rows > 0 ? answerText(response, rows - 1, "applysno") : QString());
  } else {
    text = credit::refusalText(tr("展期失败"), response);
  }
  // The notice opens later, when the page may be gone; the QPointer then passes null instead of a
  // dangling pointer.
  const QPointer<QWidget> parent = m_pParent;
  // Title and text are captured by value because these locals no longer exist when the notice
  // runs.
  credit::later(this, [title, text, parent] { CZoDialog::information(title, text, trDialog("确定"), parent); },
                credit::After::Notice);
}

// ---------------------------------------------------------------------------

CQueryReserveExtendResultModel::CQueryReserveExtendResultModel(QelmTrade::ITrade* trade,
                                                               QelmTrade::ILoginSession* session, QWidget* parent)
    : CommonDateQueryModel(trade, session, parent) {
  // Unlike the first model there is no action column: each column names an answer field, so the
  // cells need no neighbour's value.
  addHeadName("展期申请日:date", "applydate");
  addHeadName("申请流水号:string", "applysno");
  addHeadName("起始日:date", "sysdate");
  addHeadName("流水号:string", "sno");
  addHeadName("客户代码:string", "custid");
  addHeadName("证券代码:string", "stkcode");
  addHeadName("证券名称:string", "stkname");
  addHeadName("申请展期到期日:date", "app_enddate");
  addHeadName("申请展期融券费率:string", "app_usedfeerate");
  addHeadName("申请展期管理费率:string", "app_unusedfeerate");
  addHeadName("申请展期股数:int", "app_delayqty");
  addHeadName("申请融券费率:string", "chk_usedfeerate");
  addHeadName("申请管理费率:string", "chk_unusedfeerate");
  addHeadName("审批状态:string", "chkstatus");
  addHeadName("审批批注:string", "checkremark");
  addHeadName("原融券费率:string", "old_usedfeerate");
  // The earlier management rate, beside the earlier lending rate.
  addHeadName("原管理费率:string", "old_unusedfeerate");
  addHeadName("原到期日:date", "old_enddate");
  addHeadName("原预约融券数量:int", "old_leftqty");
  addHeadName("实际回收数量:int", "backqty");
  addHeadName("实际展期数量:int", "delayqty");
  addHeadName("实际展期处理:string", "dealflag");
  addHeadName("实际展期处理日期:date", "dealdate");
  addHeadName("交易市场:string", "market");
  initGridModle();
}

void CQueryReserveExtendResultModel::sendRequest(QString key) {
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  // The same rule as in the first model: the count is reset here at sending, and handleResponse
  // only adds rows.
  if (m_strPostStr.isEmpty() && m_pGridModel) m_pGridModel->m_rowCount = 0;
  // This service takes the start of the range as "begindate", where 420618 takes "begdate"; the
  // two parameter lists are not interchangeable.
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "420619", 2,
                                                      {{"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"begindate", m_strStartDate},
                                                       {"enddate", m_strEndDate},
                                                       {"stkcode", key},
                                                       {"market", QString()},
                                                       {"sysdate", QStringLiteral("0")},
                                                       {"sno", QStringLiteral("0")}});
  if (!request) return;
  creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                               &CQueryReserveExtendResultModel::handleResponse);
}

void CQueryReserveExtendResultModel::handleResponse(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  ++m_nAnswers;
  m_nQueryStatus = 0;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  // The row number is ignored because each cell is made from its own value. Codes go through their
  // parsers and everything not named here is shown as answered.
  stageAnswer(m_pGridModel, m_vecFieldNames, response, [&](int, int column, const QString& value) {
    const char* field = m_vecFieldNames[column];
    if (qstrcmp(field, "stkname") == 0) return CTranslator::format(value);
    if (qstrcmp(field, "chkstatus") == 0) return CreditFunc::parseReserveExtendStatus(value);
    if (qstrcmp(field, "dealflag") == 0) return CreditFunc::parseDealFlag(value);
    if (qstrcmp(field, "market") == 0) return CreditFunc::parseMarket(value);
    // Takes in the six rate columns, the applied, checked and old pairs, by their common ending.
    if (isRate(field)) return CreditFunc::addZero(value);
    return value;
  });
  reportRows();
  m_pGridModel->updateGrid();
}
