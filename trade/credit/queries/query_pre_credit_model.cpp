/*
 * Turns a date range into a table of reservation applications and withdraws the ticked ones. A
 * query runs from sendRequest to handleResponse, which turns raw codes into cell text and decides
 * from them which rows get a tick box. checkBoxClicked changes only the tick state in column 0,
 * and cancelSelected later reads the ticks back from the grid. Each cancel passes through
 * sendCancelReq and handleCancelResponse, and two counters tell showResultsWhenDone when the batch
 * is complete. That last step settles the guard, shows the results and asks for the list again.
 */
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/queries/query_pre_credit_model.h"

#include <QCoreApplication>
#include <QtDebug>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

constexpr int kServiceKind = 4;

QString trDialog(const char* text) { return QCoreApplication::translate("CZoDialog", text); }

// A rate answered as a fraction, shown in percent with two decimals.
QString percentRate(const QString& rate) { return credit::percentText(rate, 2); }

// Compares by content, not by pointer; null entries are skipped and the first match wins. With the
// columns added below, "kx_sNo" gives 2 and "tradeDate" gives 1. An unknown name gives -1, which
// the caller must test before reading a cell.
int fieldColumn(const QVector<const char*>& fields, const char* name) {
  for (int c = 0; c < fields.size(); ++c)
    if (fields[c] && qstrcmp(fields[c], name) == 0) return c;
  return -1;
}

}  // namespace

CQueryPreCreditModel::CQueryPreCreditModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                           QWidget* parent)
    : CommonDateQueryModel(trade, session, parent),
      m_pResultBox(new CTradeMessageBox(tr("撤单"), parent)),
      m_guard(new CSendGuard(this)) {
  m_guard->follow(this);
  // The selection column must stay first: handleResponse, checkBoxClicked and cancelSelected all
  // address it as column 0. Its empty field name tells handleResponse that no answer field belongs
  // to it.
  addHeadName("选择:check", "");
  addHeadName("预约日期:date", "tradeDate");
  addHeadName("预约流水号:string", "kx_sNo");
  addHeadName("客户代码:string", "client_id");
  addHeadName("预约有效起始日期:date", "kx_begDate");
  addHeadName("预约有效结束日期:date", "kx_endDate");
  addHeadName("申请融券费率(%):string", "kx_usedFeeRate");
  addHeadName("申请管理费率(%):string", "kx_unusedFeeRate");
  addHeadName("申请预约数量:int", "kx_reserveQty");
  addHeadName("审批预约数量:string", "kx_chkReserveQty");
  addHeadName("证券代码:string", "stkCode");
  addHeadName("证券名称:string", "kx_stkName");
  addHeadName("交易市场:string", "kx_market");
  addHeadName("申请使用期限:int", "kx_useDays");
  addHeadName("审批使用期限:string", "kx_chkUseDays");
  addHeadName("状态:string", "kx_status");
  addHeadName("撤销日期:date", "kx_cancelDate");
  addHeadName("审批状态:string", "kx_chkStatus");
  addHeadName("审批备注:string", "kx_chkRemark");
  initGridModle();
}

// The box is held by a QPointer, which turns null once the page has destroyed its child. The
// delete then does nothing instead of freeing the box twice.
CQueryPreCreditModel::~CQueryPreCreditModel() { delete m_pResultBox; }

void CQueryPreCreditModel::sendRequest(QString key) {
  // Status 1 means a query is still out, so a second call is dropped, not queued; handleResponse
  // sets it back to 0.
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  QelmTrade::IRequest* request = creditquery::prepare(
      m_pSession, "11360032", kServiceKind,
      {{"client_id", creditquery::customerCode(m_pSession)},
       {"kx_fundId", creditquery::businessAccount(m_pSession)},
       {"kx_begDate", m_strStartDate},
       {"kx_endDate", m_strEndDate},
       {"busin_account", creditquery::businessAccount(m_pSession)},
       {"stkCode", key},
       {"kx_status", QString()},
       {"kx_market", QString()},
       {"kx_sysId", QStringLiteral("3")},
       {"user_code", creditquery::userCode(m_pSession)}});
  if (!request) return;
  if (creditquery::handOverCounted(this, m_pTrade, request, m_nQueryStatus, m_nAnswers,
                                   &CQueryPreCreditModel::handleResponse))
    qInfo().noquote() << "sendQQueryReq:11360032";
}

void CQueryPreCreditModel::handleResponse(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  ++m_nAnswers;
  // Reset before the success test, so that a failed query does not block the next one.
  m_nQueryStatus = 0;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  // The old rows give way after the success test; without this reset the new rows would be added
  // behind them.
  m_pGridModel->m_rowCount = 0;
  const int rows = response->GetArraySize();
  const int columns = m_vecFieldNames.size();
  for (int r = 0; r < rows; ++r) {
    // Read ahead of the column loop because the approved quantity in column 9 depends on it, while
    // the approval status itself is column 17.
    const QString chkStatus = answerText(response, r, "kx_chkStatus");
    QString status;
    QStringList cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      const QString field = QString::fromLatin1(m_vecFieldNames[c]);
      if (field.isEmpty()) {
        cells << getDefaultData(QStringLiteral("check"));
        continue;
      }
      // The display is picked by field name. Approved quantity and term show their value only with
      // approval status "1"; with any other status the cell shows "--".
      const QString value = answerText(response, r, m_vecFieldNames[c]);
      // The ending is matched with case and takes in kx_usedFeeRate and kx_unusedFeeRate. An
      // answered 0.0835 appears as 8.35 percent.
      if (field.endsWith(QLatin1String("Rate")))
        cells << percentRate(value);
      else if (field == QLatin1String("kx_chkReserveQty") || field == QLatin1String("kx_chkUseDays"))
        cells << (chkStatus == QLatin1String("1") ? value : QStringLiteral("--"));
      else if (field == QLatin1String("kx_stkName"))
        cells << CTranslator::format(value);
      else if (field == QLatin1String("kx_market"))
        cells << CreditFunc::parseMarket(value);
      else if (field == QLatin1String("kx_status")) {
        // The raw code is kept because the cell receives display text, which the test after the
        // loop could not compare with "0".
        status = value;
        cells << CreditFunc::parseReserveStatus(value);
      } else if (field == QLatin1String("kx_chkStatus"))
        cells << CreditFunc::parseChkStatus(value);
      else
        cells << value;
    }
    // A tick box is offered only when both codes are "0". Approval "0" with status "0" gives OFF;
    // approval "1" with status "0" gives HIDE. The result replaces the default that the loop put
    // into cell 0.
    const bool undecided = chkStatus == QLatin1String("0") && status == QLatin1String("0");
    cells[0] = undecided ? CreditGlobal::CHECK_STATE::OFF : CreditGlobal::CHECK_STATE::HIDE;
    m_pGridModel->addDeqeue(std::move(cells));
  }
  reportRows();
  m_pGridModel->updateGrid();
}

void CQueryPreCreditModel::checkBoxClicked(const QModelIndex& index) {
  if (!m_pGridModel || !index.isValid()) return;
  const int row = index.row();
  const QString state = m_pGridModel->getData(row, 0);
  // Rows without a box are left alone, so a click cannot bring them into a cancel batch.
  if (state == CreditGlobal::CHECK_STATE::HIDE) return;
  const QString flipped = state == CreditGlobal::CHECK_STATE::ON ? CreditGlobal::CHECK_STATE::OFF
                                                                 : CreditGlobal::CHECK_STATE::ON;
  m_pGridModel->setData(m_pGridModel->index(row, 0), flipped, Qt::EditRole);
}

void CQueryPreCreditModel::cancelSelected() {
  // Cancels are out, or one timed out and may have been carried out.
  if (!m_pGridModel || !m_guard->ready()) return;
  m_listResults.clear();
  const int snoColumn = fieldColumn(m_vecFieldNames, "kx_sNo");
  const int dateColumn = fieldColumn(m_vecFieldNames, "tradeDate");
  // Numbers and dates are copied before the question is asked, so the batch works on these copies
  // and not on whatever the grid holds afterwards.
  QVector<QPair<QString, QString>> pairs;
  int ticked = 0;
  for (int row = 0; row < m_pGridModel->m_rowCount; ++row) {
    if (m_pGridModel->getData(row, 0) != CreditGlobal::CHECK_STATE::ON) continue;
    ++ticked;
    if (snoColumn >= 0 && dateColumn >= 0)
      pairs.append({m_pGridModel->getData(row, snoColumn), m_pGridModel->getData(row, dateColumn)});
  }
  if (ticked == 0) {
    CZoDialog::information(tr("展期申请"), tr("请选择需要撤单的委托！"), trDialog("确定"), m_pParent);
    return;
  }
  m_nExpected = ticked;
  if (!CZoDialog::question(tr("展期撤单"), tr("确定撤销选中委托吗？"), trDialog("确定"), trDialog("取消"))) return;
  // The box opens when every cancel that went out is answered; answers
  // given during the hand-over wait until the batch is sent.
  m_nCancelsSent = 0;
  m_nCancelsAnswered = 0;
  m_bCancelTimedOut = false;
  // Taken after the question, so declining leaves the guard untouched, and before the first
  // request, whose answer may come during the hand-over.
  m_guard->begin(QStringLiteral("11360033"));
  m_bSendingCancels = true;
  for (const auto& pair : pairs) sendCancelReq(pair.first, pair.second);
  m_bSendingCancels = false;
  // With no cancel out, no answer will come to release the guard, so it is released here.
  if (m_nCancelsSent == 0) m_guard->done();
  // If every answer arrived inside the loop, no later one will trigger the results, so the check
  // is made once more here. With nothing sent it returns at once.
  showResultsWhenDone();
}

void CQueryPreCreditModel::sendCancelReq(QString sno, QString date) {
  if (!m_pTrade || !m_pSession) return;
  QelmTrade::IRequest* request = creditquery::prepare(
      m_pSession, "11360033", kServiceKind,
      {{"client_id", creditquery::customerCode(m_pSession)},
       {"kx_fundId", creditquery::businessAccount(m_pSession)},
       {"kx_sysDate", date},
       {"kx_sNo", sno},
       {"busin_account", creditquery::businessAccount(m_pSession)},
       {"kx_status", QString()},
       {"kx_market", QString()},
       {"kx_sysId", QStringLiteral("3")},
       {"user_code", creditquery::userCode(m_pSession)}});
  if (!request) {
    CZoDialog::requestError();
    return;
  }
  // Attached before RequestAsyn, since an answer given inside that call would otherwise find no
  // handler.
  credit::onAnswer(request, this, &CQueryPreCreditModel::handleCancelResponse);
  // Counted before the hand-over, which may answer at once.
  ++m_nCancelsSent;
  if (m_pTrade->RequestAsyn(request) < 1) {
    // A refused request gets no answer. Left in the count, it would keep the batch waiting and the
    // guard taken.
    --m_nCancelsSent;
    CZoDialog::requestError();
    return;
  }
  qInfo().noquote() << "sendCancelReq:11360033";
}

void CQueryPreCreditModel::handleCancelResponse(const QelmTrade::IResponse* response) {
  if (!response) return;
  if (response->success()) {
    // One answer may add several lines or none: two answers with 2 and 1 rows give three lines but
    // count as two answered cancels.
    for (int r = 0; r < response->GetArraySize(); ++r) {
      if (answerText(response, r, "kx_status") != QLatin1String("0"))
        m_listResults << tr("撤单委托发送成功，该笔委托号为：%1，具体是否撤单成功，请您随后查阅成交记录。")
                             .arg(answerText(response, r, "kx_sNo"));
      else
        m_listResults << tr("撤单失败:%1").arg(answerText(response, r, "kx_msg"));
    }
  } else if (CSendGuard::isTimeOut(response)) {
    // One timed-out cancel marks the whole batch, whatever the other answers say.
    m_bCancelTimedOut = true;
    m_listResults << tr("撤单请求超时，结果未知，请刷新后确认");
  } else {
    m_listResults << credit::refusalText(tr("撤单失败"), response);
  }
  // Counted once for each answer, failed or not, and only after its lines are stored, because the
  // next call may show them.
  ++m_nCancelsAnswered;
  showResultsWhenDone();
}

void CQueryPreCreditModel::showResultsWhenDone() {
  // With three rows ticked and one refused at the hand-over, two cancels count as sent and the
  // second answer passes this test. Without the sending flag, an immediate answer to the first
  // cancel would make it 1 of 1 and end the batch early.
  if (m_bSendingCancels || m_nCancelsSent == 0 || m_nCancelsAnswered < m_nCancelsSent) return;
  // Zeroed so that a further call stops at the test above and the same batch is not reported
  // twice.
  m_nCancelsSent = 0;
  m_nCancelsAnswered = 0;
  if (m_bCancelTimedOut)
    m_guard->timedOut();
  else
    m_guard->done();
  const QStringList results = m_listResults;
  m_listResults.clear();
  if (!results.isEmpty()) {
    // The total is the number of lines, not of cancels, and is set before the lines are handed
    // over.
    m_pResultBox->SetTotalCounts(results.size());
    m_pResultBox->show();
    for (const QString& line : results) m_pResultBox->SetMessages(line);
  }
  // Runs even when the answers held no rows and no box was shown.
  credit::askAgain(m_pTrade, this, [this] { sendRequest(QString()); });
}
