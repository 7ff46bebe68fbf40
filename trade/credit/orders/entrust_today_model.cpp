/*
 * Loads today's orders page by page into a grid and cancels chosen ones one at a time. A query's
 * answer passes through rowCells, which turns gateway codes into text and lets column 0 say
 * whether an order can be cancelled. Cancels go into a queue that sendNextCancel empties with a
 * timed pause between requests, while two counters track those still to send and those still
 * unanswered. Once both reach 0, finishCancels ends the batch, and after a time-out it has the
 * list loaded again. The send guard keeps a new batch from starting before that.
 */
#include "trade/credit/orders/entrust_today_model.h"

#include <QCoreApplication>
#include <QtDebug>

#include "common/dialogs/trade_config.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

namespace F = CreditGlobal::RTSKeyField;

// Used instead of the ordinary query while m_bFilter is set.
const char kFilterFuncId[] = "420414";
const char kCancelFlag[] = "cancelflag";

// One grid column: a "title:kind" text and the answer field that fills it. rowCells compares the
// part before the colon, so renaming a title here also needs a change there.
struct Column {
  const char* spec;
  const char* field;
};

}  // namespace

CEntrustTodayModel::CEntrustTodayModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, bool cancelMode,
                                       bool extended, QWidget* parent)
    : CommonTradeModel(trade, session, parent), m_bFilter(cancelMode), m_bExtended(extended) {
  // The order matters: cancelByIndex reads the order number, code and quantity from columns 1, 3
  // and 6, and rowCells writes the check state into cell 0. New columns belong after these.
  const Column columns[] = {{"选择:check", F::DONOTEXISTED},
                            {"委托号:string", F::ORDERSNO},
                            {"证券名称:string", F::STKNAME},
                            {"证券代码:string", F::STKCODE},
                            {"买卖:string", F::BSFLAG2},
                            {"状态:string", F::ORDERSTATUS},
                            {"委托数量:int", F::ORDERQTY},
                            {"委托价格:double", F::ORDERPRICE},
                            {"成交数量:int", F::MATCHQTY},
                            {"撤单数量:int", F::CANCELQTY},
                            {"委托时间:time", F::OPERTIME},
                            {"股东代码:string", F::SECUID},
                            {"委托日期:date", F::ORDERDATE},
                            {"成交均价:double", F::MATCHPRICE},
                            extended ? Column{"成交金额:string", F::MATCHAMT}
                                     : Column{"交易摘要:string", F::CREDITDIGESTID},
                            {"备注:string", F::REMARK}};
  for (const Column& column : columns) {
    m_vecHeadNames << QString::fromUtf8(column.spec);
    m_vecFieldNames << column.field;
  }
  // Done before the grid model is set up, so both lists are final by then. The removed column is
  // number 13, behind the ones read by number.
  if (cancelMode) hideAvgPrice();
  initGridModle();
  // Finds the column by its title, so the colouring follows if columns move. With -1 it is
  // skipped.
  const int bs = [this] {
    for (int c = 0; c < m_vecHeadNames.size(); ++c)
      if (m_vecHeadNames[c].contains(QStringLiteral("买卖"))) return c;
    return -1;
  }();
  if (m_pGridModel && bs >= 0)
    m_pGridModel->setColorBase(bs, QColor("#FF2A48"), QColor("#FF2A48"), QColor("#4A90E2"), true, nullptr);
  // Single-shot, because sendNextCancel starts the next pause itself once a request is through.
  // The pause is therefore counted from the end of one hand-over to the start of the next.
  m_cancelPause.setSingleShot(true);
  m_cancelPause.setTimerType(Qt::PreciseTimer);
  connect(&m_cancelPause, &QTimer::timeout, this, &CEntrustTodayModel::sendNextCancel);
  m_resultBox = std::make_unique<CTradeMessageBox>(tr("撤单"));
  // Reloads the list on the box's signal, so the grid can show what the cancels did.
  connect(m_resultBox.get(), &CTradeMessageBox::signal_doSomeThing, this, &CEntrustTodayModel::refreshEntrustData);
  m_guard = new CSendGuard(this);
  m_guard->follow(this);
  resetQuery();
}

// Defined here, where CTradeMessageBox is a complete type, as the unique_ptr needs for deleting
// it.
CEntrustTodayModel::~CEntrustTodayModel() = default;

void CEntrustTodayModel::hideAvgPrice() {
  for (int c = 0; c < m_vecHeadNames.size(); ++c) {
    if (!m_vecHeadNames[c].startsWith(QStringLiteral("成交均价"))) continue;
    // Both lists lose the same index, since rowCells pairs title and field by position. The
    // function returns at once because the later indexes have shifted.
    m_vecHeadNames.remove(c);
    m_vecFieldNames.remove(c);
    return;
  }
}

// An empty position text makes the next query ask for the first page. It is cleared even when
// there is no grid to empty.
void CEntrustTodayModel::resetQuery() {
  m_postStr.clear();
  if (!m_pGridModel) return;
  m_pGridModel->m_rowCount = 0;
  m_pGridModel->updateGrid();
}

void CEntrustTodayModel::refreshEntrustData() {
  resetQuery();
  sendQueryEntrustTodayReq();
}

void CEntrustTodayModel::sendQueryEntrustTodayReq() {
  // Status 1 means a query is still open, so a second call sends nothing; the answer handler sets
  // 2.
  if (m_nQueryStatus == 1 || !m_pTrade || !m_pSession) return;
  // The previous load's rows stay counted until the first page's answer
  // replaces them: a count of 0 meanwhile would pass for an empty account.
  m_bFirstPageOut = m_postStr.isEmpty();
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  Request request;
  // The two functions share the parameters below, except that the filtered one also takes a date.
  // One handler serves both.
  request.funcid = m_bFilter ? kFilterFuncId : CreditGlobal::RTSFuncID::QueryEntrustToday;
  request.cachedAnswer = true;
  QelmTrade::IRequest* prepared = m_pSession->PrepareRequest(request.funcid, 2);
  if (!prepared) return;
  auto set = [prepared](const char* name, const std::string& value) { prepared->SetParam(name, value.c_str(), false); };
  // 420414 takes "orderdate" before the account.
  if (m_bFilter) set("orderdate", std::string());
  set(F::CUSTID, info ? info->custid : std::string());
  set(F::FUNDID, info ? info->credit_fundid : std::string());
  set("qryflag", "0");
  set("count", std::to_string(kPageSize));
  set(F::POSTSTR, m_postStr.toStdString());
  for (const char* empty : {"market", "secuid", "stkcode", "ordersno"}) set(empty, std::string());
  set("bankcode", m_bExtended && info ? info->credit_bankcode : std::string());
  // Connected before the hand-over, so an early answer is not lost. UniqueConnection keeps the
  // handler from running twice for one answer if this request object is already connected.
  connect(prepared, &QelmTrade::IRequest::OnResponse, this, &CEntrustTodayModel::handleQueryEntrustRsp,
          Qt::UniqueConnection);
  if (handOver(prepared, request) >= 1) qInfo("sendQueryStockReq:%s", request.funcid);
}

// Goes through the columns by title instead of by number, so it works with and without the average
// price. The cells come out in the order of the header list.
QStringList CEntrustTodayModel::rowCells(const QelmTrade::IResponse* response, int row) const {
  const bool cancelOrder = answerText(response, row, kCancelFlag).toUpper() == QLatin1String("T");
  const QString extKind = answerText(response, row, F::EXTKIND1);
  QStringList cells;
  cells.reserve(m_vecFieldNames.size());
  for (int c = 0; c < m_vecFieldNames.size(); ++c) {
    const char* field = m_vecFieldNames[c];
    const QString title = m_vecHeadNames[c].section(QLatin1Char(':'), 0, 0);
    QString value = answerText(response, row, field);
    // Column 0 is exempt because its content is a check state and does not come from the answer.
    // It is also filled first, which is why the status branches can assign cells[0].
    if (c > 0 && field && *field && !credit::answerField(response, row, field)) {
      // Not in the row: shown as missing; an order without its status
      // cannot be offered for a cancel.
      if (title == QStringLiteral("状态")) cells[0] = CreditGlobal::CHECK_STATE::HIDE;
      cells << credit::kMissing;
      continue;
    }
    if (c == 0) {
      value = getDefaultData(QStringLiteral("check"));
    } else if (title == QStringLiteral("状态")) {
      // Translated first, because canBeCanceled judges the status text. The check box is then
      // offered unticked or hidden, and a hidden one also blocks changeState and cancelByIndex for
      // the row.
      value = parseOrderStatus(value);
      cells[0] = canBeCanceled(value) ? CreditGlobal::CHECK_STATE::OFF : CreditGlobal::CHECK_STATE::HIDE;
    } else if (title == QStringLiteral("买卖")) {
      value = parseBSFlag(value);
      // A row that is itself a cancel gets only the suffix, without the kind of credit trade in
      // front.
      if (cancelOrder) {
        value += tr("撤单");
      } else {
        QString digest = parseCreditDigestid(answerText(response, row, F::CREDITDIGESTID));
        // The fallback is used only for a blank digest. Digest "b" puts 融资买入 and a dash before the
        // side; a blank digest with credit type "2" puts 融券卖出 there.
        if (digest.isEmpty()) digest = creditTypeDigest(answerText(response, row, "credittype"));
        if (!digest.isEmpty()) value = digest + QLatin1Char('-') + value;
      }
    } else if (title == QStringLiteral("证券名称") || title == QStringLiteral("备注")) {
      value = CTranslator::format(value);
    } else if (title == QStringLiteral("交易摘要")) {
      // Only digest "u" with kind R, P or Q gets a wording here. In the other cases the cell shows
      // the extra kind as received.
      if (value == QLatin1String("u")) {
        if (extKind == QLatin1String("R"))
          value = tr("主动卖券还款");
        else if (extKind == QLatin1String("P"))
          value = tr("同标被转还款");
        else if (extKind == QLatin1String("Q"))
          value = tr("其他被转还款");
        else
          value = extKind;
      } else {
        value = extKind;
      }
    } else if (title == QStringLiteral("委托时间")) {
      value = CreditFunc::parseTime(value);
    } else if (title == QStringLiteral("成交金额")) {
      // An amount such as ".50" is shown as "0.50".
      if (value.startsWith(QLatin1Char('.'))) value.prepend(QLatin1Char('0'));
    }
    cells << value;
  }
  return cells;
}

void CEntrustTodayModel::handleQueryEntrustRsp(const QelmTrade::IResponse* response) {
  if (!m_pGridModel || !response) return;
  // Set before the success test, so a failed query does not block the next one.
  m_nQueryStatus = 2;
  if (!response->success()) {
    handleRspErr(response, QString());
    return;
  }
  // The old rows give way only once a first page has arrived successfully. Later pages are added
  // behind the rows already there.
  if (m_bFirstPageOut) m_pGridModel->m_rowCount = 0;
  m_bFirstPageOut = false;
  const int rows = response->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    // Each row overwrites the position, so after the loop it is that of the last row, and the next
    // query continues from there.
    m_postStr = answerText(response, r, F::POSTSTR);
    m_pGridModel->addDeqeue(rowCells(response, r));
  }
  publishRows();
}

// Switches the query function and loads again from the first page. The columns stay as the
// constructor chose them. The flag has to be set before the send, which reads it.
void CEntrustTodayModel::setFilterFlag(bool filter) {
  m_postStr.clear();
  m_bFilter = filter;
  if (m_pGridModel) {
    m_pGridModel->m_rowCount = 0;
    m_pGridModel->updateGrid();
  }
  resetQuery();
  sendQueryEntrustTodayReq();
}

void CEntrustTodayModel::changeState(int row, QString state) {
  if (!m_pGridModel || row < 0 || row >= m_pGridModel->m_rowCount) return;
  const QString now = m_pGridModel->getData(row, 0);
  // Rows that cannot be cancelled stay unticked even when the caller asks for ON, for instance
  // when ticking many rows in a loop.
  if (now == CreditGlobal::CHECK_STATE::HIDE) return;
  // An empty state means toggle; any other text is written as given.
  if (state.isEmpty()) state = now == CreditGlobal::CHECK_STATE::ON ? CreditGlobal::CHECK_STATE::OFF
                                                                    : CreditGlobal::CHECK_STATE::ON;
  m_pGridModel->setData(m_pGridModel->index(row, 0), state, Qt::EditRole);
}

void CEntrustTodayModel::cancelByList(const QStringList& orders) {
  if (orders.isEmpty()) {
    CreditFunc::information(tr("撤单"), tr("无对应可撤委托！"));
    return;
  }
  // A list given while a batch is being sent joins it. Otherwise none goes
  // while cancels are unanswered, or after one timed out and may have been
  // carried out.
  const bool running = cancelling();
  // During the pause after the last order the answers may all be in and the guard released. A list
  // given then begins a new guarded batch with the counters at 0, although the running timer will
  // send it.
  if (!running || m_guard->state() != CSendGuard::State::Sending) {
    if (!m_guard->begin(QLatin1String(CreditGlobal::RTSFuncID::CancelEntrust))) return;
    m_nCancelsToSend = 0;
    m_nCancelsOut = 0;
    m_bCancelTimedOut = false;
  }
  m_nCancelsToSend += orders.size();
  // The box knows its total before the first request goes: a refused one
  // shows a modal notice, during which earlier answers arrive. A batch
  // joining a running one adds to the total the box shows (or, closed
  // meanwhile, to what is left to send).
  const int before = !running ? 0 : m_resultBox->totalCounts() > 0 ? m_resultBox->totalCounts() : pendingCancels();
  // If the box shows 3 and 2 more orders join, it is told 5. A fresh batch of 2 starts with 2.
  m_resultBox->SetTotalCounts(before + orders.size());
  m_resultBox->show();
  m_cancelQueue += orders;
  // While a batch runs, the pending timer picks up the added orders. A second start here would
  // send one without the pause.
  if (!running) sendNextCancel();
}

// Covers the whole run: a request being handed over, the pause after it, and orders still queued.
// The pause after the last order counts too, which keeps the spacing for a list that follows at
// once.
bool CEntrustTodayModel::cancelling() const {
  return m_cancelSending || m_cancelPause.isActive() || !m_cancelQueue.isEmpty();
}

void CEntrustTodayModel::sendNextCancel() {
  if (m_cancelQueue.isEmpty()) return;
  // Taken out of the queue before sending, since a refused request opens a modal notice and the
  // event loop then runs while this call is still active.
  const QString order = m_cancelQueue.takeFirst();
  m_cancelSending = true;
  sendCancelEntrustReq(order);  // a request that was not sent still counts
  m_cancelSending = false;
  // Started after the last order as well. The timeout then finds the queue empty and the chain
  // ends there.
  m_cancelPause.start(credit::creditSettings().batchPauseMs);
}

// Each way out passes through cancelSent once, directly or by way of cancelNotSent, so the number
// still to send falls by exactly one per batch order.
bool CEntrustTodayModel::sendCancelEntrustReq(const QString& order) {
  if (!m_pTrade || !m_pSession) {
    cancelNotSent();
    return false;
  }
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(CreditGlobal::RTSFuncID::CancelEntrust, 2);
  if (!request) {
    cancelNotSent();
    CreditFunc::information(tr("提示"), tr("撤单请求失败!"));
    return false;
  }
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  request->SetParam(F::CUSTID, info ? info->custid.c_str() : "", false);
  request->SetParam(F::FUNDID, info ? info->credit_fundid.c_str() : "", false);
  request->SetParam(F::ORDERSNO, order.toUtf8().constData(), false);
  credit::onAnswer(request, this, &CEntrustTodayModel::handleCancelEntrustRsp);
  // Counted before the hand-over: a cached answer would come during it.
  if (m_nCancelsToSend > 0) ++m_nCancelsOut;
  if (m_pTrade->RequestAsyn(request) < 1) {
    // A refused request will bring no answer, so the count added just above is taken back. Left in
    // place, it would keep finishCancels from ever ending the batch.
    if (m_nCancelsToSend > 0) --m_nCancelsOut;
    cancelNotSent();
    CreditFunc::information(tr("提示"), tr("撤单请求失败!"));
    return false;
  }
  qInfo("sendCancelEntrustReq:%s", CreditGlobal::RTSFuncID::CancelEntrust);
  // Comes after the hand-over on purpose. If the last order is answered during it, unanswered
  // falls to 0 while one still counts as to be sent, so the batch stays open until this call ends
  // it.
  cancelSent();
  return true;
}

// Not carried out for sure: its line in the box, before the notice, so
// that the box's count reaches the batch's total.
void CEntrustTodayModel::cancelNotSent() {
  if (m_nCancelsToSend > 0) addResult(tr("撤单请求失败!"), "not sent");
  cancelSent();
}

// The text goes to the box; kind appears only in the log. The log line is written only while the
// box has a total.
void CEntrustTodayModel::addResult(const QString& text, const char* kind) {
  m_resultBox->SetMessages(text);
  if (m_resultBox->totalCounts() > 0)
    qInfo("cancel result %d/%d: %s", m_resultBox->currentCount(), m_resultBox->totalCounts(), kind);
}

void CEntrustTodayModel::cancelSent() {
  // A cancel sent outside a batch finds the count at 0 and leaves the bookkeeping alone.
  if (m_nCancelsToSend <= 0) return;
  --m_nCancelsToSend;
  finishCancels();
}

void CEntrustTodayModel::finishCancels() {
  // Called after each sent order and each counted answer, so it mostly returns here. The batch
  // ends when nothing is left to send or to be answered, and the guard's state keeps it from being
  // ended again afterwards.
  if (m_nCancelsToSend > 0 || m_nCancelsOut > 0 || m_guard->state() != CSendGuard::State::Sending) return;
  // Cancelled orders free what they held.
  QelmTrade::ILoginSession* session = m_pSession;
  // Captures the session pointer itself, so the deferred call does not read it from this model.
  credit::later(this, [session] { credit::AccountMoves::tell(session); });
  if (!m_bCancelTimedOut) {
    m_guard->done();
    return;
  }
  // Cancelled or not: today's orders tell, and no cancel goes again until
  // a refresh has answered.
  m_guard->timedOut();
  credit::askAgain(m_pTrade, this, [this] { refreshEntrustData(); });
}

void CEntrustTodayModel::handleCancelEntrustRsp(const QelmTrade::IResponse* response) {
  if (!response) return;
  // An answer that arrives when none is expected is still shown, but it must not push the counter
  // below 0 or end a batch.
  const bool counted = m_nCancelsOut > 0;
  if (counted) --m_nCancelsOut;
  QString text;
  const bool timedOut = CSendGuard::isTimeOut(response);
  if (timedOut) {
    // Remembered for the whole batch: one time-out among several answers is enough to make
    // finishCancels take the path that loads the orders again.
    m_bCancelTimedOut = true;
    text = tr("撤单请求超时，结果未知，请刷新后确认");
  } else if (response->success()) {
    text = response->GetArraySize() < 1 ? QString() : answerText(response, 0, F::MSGOK);
  } else {
    text = credit::refusalText(tr("撤单失败"), response);
  }
  // A success without a message adds no line, while a refusal adds one even if its text is empty.
  if (!text.isEmpty() || !response->success())
    addResult(CZoDialog::getErrorMsg(text, false), timedOut ? "timed out" : "answered");
  // Follows addResult, so the last result is in the box before a reload can begin.
  if (counted) finishCancels();
}

void CEntrustTodayModel::cancelByIndex(const QModelIndex& index) {
  // Column 0 holds the check box, so a click there is left to ticking and does not start a cancel.
  if (!m_pGridModel || !index.isValid() || index.column() == 0) return;
  const int row = index.row();
  if (row >= m_pGridModel->m_rowCount || m_pGridModel->getData(row, 0) == CreditGlobal::CHECK_STATE::HIDE) return;
  // Copied out before the question is asked, because the grid may be refilled while that dialog is
  // open.
  const QString order = m_pGridModel->getData(row, 1);
  if (cancelConfirm(order, m_pGridModel->getData(row, 3), m_pGridModel->getData(row, 6)))
    cancelByList({order});
}

bool CEntrustTodayModel::cancelConfirm(const QString& order, const QString& code, const QString& qty) {
  const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
  // Only a config that sets the value to 0 skips the question; without a config the user is asked.
  if (config && config->iCancleConfirm == 0) return true;
  // The three texts are inserted by one arg() call, so a "%2" inside the first would not be
  // replaced in turn. The button texts are looked up among the dialog's own translations.
  return CZoDialog::question(tr("撤单"), tr("撤销委托号：%1\n股票代码：%2 \n委托数量：%3 \n").arg(order, code, qty),
                             QCoreApplication::translate("CZoDialog", "确定"),
                             QCoreApplication::translate("CZoDialog", "取消"));
}

QString CEntrustTodayModel::parseCreditDigestid(const QString& code) {
  // Indexed by letter, "a" to "u", so the 21 entries must keep their order. The macro only marks
  // the texts for translation; tr() translates them at the lookup.
  static const char* const kTexts[] = {
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "普通买入"),     QT_TRANSLATE_NOOP("CEntrustTodayModel", "融资买入"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "普通卖出"),     QT_TRANSLATE_NOOP("CEntrustTodayModel", "融券卖出"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "买券还券"),     QT_TRANSLATE_NOOP("CEntrustTodayModel", "现券还券"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "余券划转"),     QT_TRANSLATE_NOOP("CEntrustTodayModel", "担保物转入"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "担保物转出"),   QT_TRANSLATE_NOOP("CEntrustTodayModel", "追加融资平仓"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "追加融券平仓"), QT_TRANSLATE_NOOP("CEntrustTodayModel", "清偿融资平仓"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "清偿融券平仓"), QT_TRANSLATE_NOOP("CEntrustTodayModel", "到期融资平仓"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "到期融券平仓"), QT_TRANSLATE_NOOP("CEntrustTodayModel", "追加强制卖出"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "清偿强制卖出"), QT_TRANSLATE_NOOP("CEntrustTodayModel", "到期强制卖出"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "清偿现券还券"), QT_TRANSLATE_NOOP("CEntrustTodayModel", "到期现券还券"),
      QT_TRANSLATE_NOOP("CEntrustTodayModel", "卖券还款")};
  // A blank code gives an empty text, which sends rowCells on to the credit type.
  if (code.isEmpty() || code == QLatin1String(" ")) return QString();
  // The bounds match the table: "a" is index 0 and "u" is 20, so "d" gives index 3, 融券卖出. Longer
  // codes and other characters are returned unchanged.
  if (code.size() == 1 && code[0] >= QLatin1Char('a') && code[0] <= QLatin1Char('u'))
    return tr(kTexts[code[0].unicode() - 'a']);
  return code;
}

QString CEntrustTodayModel::creditTypeDigest(const QString& creditType) {
  // Without a digest the row's credit type still tells a margin buy (1)
  // and a short sell (2).
  if (creditType == QLatin1String("1")) return parseCreditDigestid(QStringLiteral("b"));
  // Reuses the table's letters, so a row without a digest reads the same as one with it. For other
  // types the result is empty and rowCells adds no prefix.
  if (creditType == QLatin1String("2")) return parseCreditDigestid(QStringLiteral("d"));
  return QString();
}

// Expects the text made by parseOrderStatus, as rowCells passes it, and not the gateway's raw
// status code.
bool CEntrustTodayModel::canBeCanceled(const QString& status) { return CreditFunc::orderCanBeCanceled(status); }
