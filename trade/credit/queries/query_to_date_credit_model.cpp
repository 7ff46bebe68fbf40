/*
 * Lists contracts together with their extension state and applies for an extension of the ticked
 * ones. sendRequest and handleResponese fill the grid from kColumns behind a tick column.
 * extendSelectedStock takes the guard, sends one application for each ticked row and records how
 * many went out. handleExtendRsp stores one line for each answer, and showResultsWhenComplete
 * compares the two numbers, settles the guard and shows all lines in one notice.
 */
#include "trade/credit/queries/query_to_date_credit_model.h"

#include <QCoreApplication>
#include <QtDebug>

#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/contract_extension.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

const char kFuncId[] = "420433";

QString trModel(const char* text) { return QCoreApplication::translate("CQueryToDateCreditModel", text); }
QString name(const QString& text) { return CTranslator::format(text); }

// One table column: `spec` joins caption and display type, `field` names the answer field, and a
// null `convert` shows the answered text unchanged.
struct Column {
  const char* spec;
  const char* field;
  QString (*convert)(QString);
};

// These wrappers give the converters the exact by-value signature that the function pointer in
// Column requires; `name`, taking a reference, would not fit.
QString creditType(QString code) { return CreditFunc::parseCreditType(code); }
QString lifeStatus(QString code) { return CreditFunc::parseLifeStatus(code); }
QString applyStatus(QString code) { return CreditFunc::parseApplyStatus(code); }
QString formatted(QString text) { return name(text); }

const Column kColumns[] = {
    {"合约编号:string", "sno", nullptr},
    {"合约类型:string", "creditdirect", &creditType},
    {"证券代码:string", "stkcode", nullptr},
    {"证券名称:string", "stkname", &formatted},
    {"发生日期:date", "orderdate", nullptr},
    {"系统日期:date", "sysdate", nullptr},
    {"息费总和:double", "Allfee", nullptr},
    {"合约状态:string", "lifestatus", &lifeStatus},
    {"申请状态:string", "applystatus", &applyStatus},
};

}  // namespace

CQueryToDateCreditModel::CQueryToDateCreditModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session,
                                                 QWidget* parent)
    : CommonTradeModel(trade, session, parent), m_guard(new CSendGuard(this)) {
  m_guard->follow(this);
  m_vecHeadNames << QStringLiteral("选择:check");
  // The tick column gets a placeholder field so that header and field lists stay the same length
  // and later columns keep matching positions.
  m_vecFieldNames << CreditGlobal::RTSKeyField::DONOTEXISTED;
  for (const Column& column : kColumns) {
    m_vecHeadNames << QString::fromUtf8(column.spec);
    m_vecFieldNames << column.field;
  }
  initGridModle();
}

void CQueryToDateCreditModel::sendRequest() {
  if (!m_pTrade || !m_pSession || m_nQueryStatus == 1) return;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  QelmTrade::IRequest* request = credit::prepareRequest(
      m_pSession, kFuncId,
      {{"fundid", info ? QString::fromStdString(info->credit_fundid) : QString()},
       {"market", QString()},
       {"stkcode", QString()},
       {"creditdirect", QString()},
       {"begindate", QStringLiteral("0")},
       {"enddate", QStringLiteral("0")}});
  if (!request) return;
  // Set before the hand-over, which may answer at once; set afterwards, it would overwrite the
  // handler's 2 and block later queries.
  m_nQueryStatus = 1;
  credit::onAnswer(request, this, &CQueryToDateCreditModel::handleResponese);
  if (m_pTrade->RequestAsyn(request) < 1) {
    m_nQueryStatus = 0;
    // The page's caption says it (and no rows stay under it): no box goes
    // over whatever page is in view.
    emit dataUpdated(-3, trModel("请求失败！"));
    return;
  }
  emit dataUpdated(-2, QString());
  qInfo("sendRequest:%s", kFuncId);
}

void CQueryToDateCreditModel::handleResponese(const QelmTrade::IResponse* response) {
  // An answer that comes after the page let go of its session (the account
  // logged out or changed) belongs to no one shown now.
  if (!m_pGridModel || !response || !m_pSession) return;
  // Only status 1 blocks sendRequest, so after any answer handled here a new query may go.
  m_nQueryStatus = 2;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  const int rows = response->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    QStringList cells{CreditGlobal::CHECK_STATE::OFF};
    for (const Column& column : kColumns) {
      // A field absent from the answer shows the missing mark and skips the converter; an empty
      // field is present and is still converted.
      const std::optional<QString> text = credit::answerField(response, r, column.field);
      cells << (!text ? credit::kMissing : column.convert ? column.convert(*text) : *text);
    }
    m_pGridModel->addDeqeue(std::move(cells));
  }
  publishRows();
}

void CQueryToDateCreditModel::resetQuery() {
  // Sets the count only and does not repaint. sendRequest does not do this itself, so a fresh list
  // needs this call first.
  if (m_pGridModel) m_pGridModel->m_rowCount = 0;
}

void CQueryToDateCreditModel::selectAll(bool on) {
  if (!m_pGridModel) return;
  for (int r = 0; r < m_pGridModel->m_rowCount; ++r)
    if (m_pGridModel->getData(r, 0) != CreditGlobal::CHECK_STATE::HIDE)
      m_pGridModel->setData(r, 0, on ? CreditGlobal::CHECK_STATE::ON : CreditGlobal::CHECK_STATE::OFF);
  m_pGridModel->updateGrid();
}

void CQueryToDateCreditModel::extendSelectedStock() {
  // Applications are out, or one timed out and may have been filed.
  if (!m_pGridModel || !m_guard->begin(QLatin1String(credit::kExtendFuncId))) return;
  m_results.clear();
  m_timedOut = false;
  // Positions behind the tick column: "sno" is the first entry of kColumns and "sysdate" the
  // sixth. Reordering that table means changing these numbers too.
  const int snoColumn = 1, dateColumn = 6;
  int ticked = 0, sent = 0;
  // A refused request shows a modal notice, during which answers of the
  // ones sent before arrive: the batch is judged once all went out.
  m_sending = true;
  for (int r = 0; r < m_pGridModel->m_rowCount; ++r) {
    if (m_pGridModel->getData(r, 0) != CreditGlobal::CHECK_STATE::ON) continue;
    ++ticked;
    // Only a request that went out will be answered.
    if (sendExtendReq(m_pGridModel->getData(r, snoColumn), m_pGridModel->getData(r, dateColumn))) ++sent;
  }
  m_sending = false;
  if (ticked == 0) {
    // The guard was taken before the ticks were looked at, so it must be given back when there are
    // none.
    m_guard->done();
    CreditFunc::information(trModel("展期申请"), trModel("请选择需要展期的合约！"));
    return;
  }
  // With three rows ticked and one refused, two answers are expected. One that arrived during the
  // loop is already in m_results, so the call below waits for one more.
  m_expected = sent;
  if (sent == 0) m_guard->done();
  showResultsWhenComplete();
}

void CQueryToDateCreditModel::showResultsWhenComplete() {
  // An answer during sending would otherwise be judged against the previous batch's number. Zero
  // expected means nothing went out, and the guard was already released by the caller.
  if (m_sending || m_expected < 1 || m_results.size() != m_expected) return;
  if (m_timedOut) {
    m_guard->timedOut();
    // The list again from the top, once the results are read.
    credit::askAgain(m_pTrade, this, [this] {
      resetQuery();
      sendRequest();
    });
  } else {
    m_guard->done();
  }
  const QStringList results = m_results;
  credit::later(this, [results] { CZoDialog::information(trModel("展期结果"), results, trModel("确定")); },
                credit::After::Notice);
}

// Returns true only when the request was accepted and an answer is due, which is what the caller's
// count relies on.
bool CQueryToDateCreditModel::sendExtendReq(QString sno, QString sysdate) {
  if (!m_pTrade || !m_pSession) return false;
  QelmTrade::IRequest* request = credit::prepareExtendRequest(m_pSession, sno, sysdate);
  if (!request) return false;
  credit::onAnswer(request, this, &CQueryToDateCreditModel::handleExtendRsp);
  if (m_pTrade->RequestAsyn(request) < 1) {
    CZoDialog::requestError();
    return false;
  }
  qInfo("sendExtendReq%s", credit::kExtendFuncId);
  return true;
}

void CQueryToDateCreditModel::handleExtendRsp(const QelmTrade::IResponse* response) {
  if (!response) return;
  QString text;
  if (response->success()) {
    const QString logsno = credit::lastLogSno(response);
    // A success without rows leaves the text empty, but the line is still stored below; skipping
    // it would leave the batch one short and the guard taken.
    if (response->GetArraySize() > 0)
      text = trModel("展期请求发送成功,申请流水号为：") + logsno +
             trModel(" 具体是否展期成功，请您随后查阅展期申请结果查询记录。");
  } else {
    // The earlier flag is kept, so one time-out holds for the whole batch even if later answers
    // succeed.
    m_timedOut = m_timedOut || CSendGuard::isTimeOut(response);
    text = CSendGuard::isTimeOut(response) ? trModel("展期请求超时，结果未知，请刷新后确认")
                                           : credit::refusalText(trModel("展期失败"), response);
  }
  m_results << text;
  showResultsWhenComplete();
}
