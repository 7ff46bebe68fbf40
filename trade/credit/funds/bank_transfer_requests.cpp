// The transfer page's requests and answers: fund list, bank list, the two
// transfer directions, the two-step bank balance, today's transfers and
// the month-by-month history.
#include <QComboBox>
#include <QDebug>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "common/controls/switch_ex.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/func.h"
#include "trade/credit/common/later_call.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// Sends the page's queries and transfers and takes in their answers. A request method checks
// trader and session, collects its parameters and calls send, which ties the answer to its
// handler; if sending fails, the caller undoes the flag, guard or button it had set. The fund
// list's answer fills the accounts and asks for the bank list, and the two lists fill the cards
// and the name and code maps that transfers, balance and transfer rows read. The balance takes two
// requests with a wait between them, and the history repeats one request over pages and months.
constexpr int kHistoryPage = 200;

QString field(const QelmTrade::IResponse* rsp, int row, const char* name) {
  return QString::fromUtf8(rsp->GetArrayStringField(row, name, ""));
}

QString errorText(const QelmTrade::IResponse* rsp) { return QString::fromUtf8(rsp->errmsg()); }

// `page` given, a notice that comes while it is not in view names it.
void box(const QString& title, const QString& text, QWidget* page = nullptr) {
  CZoDialog::information(title, text, CBankTransfer::tr("确定"), page);
}

// A refused bank balance, step 1 or 2: said as a refusal, a time-out as such.
QString balanceFailureText(const QelmTrade::IResponse* rsp) {
  if (CSendGuard::isTimeOut(rsp)) return CBankTransfer::tr("查询余额请求超时，请稍后再试");
  return credit::refusalText(CBankTransfer::tr("查询余额失败"), rsp);
}

void requestFailed() { box(CBankTransfer::tr("提示"), CBankTransfer::tr("请求失败!")); }

// What a list's caption says when its request could not be sent (no count:
// nothing was asked). A list says its failures in its caption only: no box,
// which would name a transfer nobody asked for.
QString notSentText() { return CBankTransfer::tr("请求失败!"); }

// A list's failed answer as its caption says it: a time-out as such, the
// gateway's reason without its codes.
QString listFailureText(const QelmTrade::IResponse* rsp) {
  if (CSendGuard::isTimeOut(rsp)) return CBankTransfer::tr("请求超时...");
  return CTranslator::format(CZoDialog::getErrorMsg(errorText(rsp), false));
}

}  // namespace

// Empty both without a session and without user info. The list, history and transfer requests take
// an empty account as the sign to send nothing.
QString CBankTransfer::creditFundId() const {
  if (!m_pSession) return QString();
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  return info ? QString::fromStdString(info->credit_fundid) : QString();
}

// Callers must have checked m_pTrade and m_pSession, as both are used here unchecked. On false the
// caller has to take back what it set for the request, since it cannot count on an answer to do
// so.
bool CBankTransfer::send(const char* funcid, int kind, const QList<QPair<const char*, QString>>& params,
                         Handler handler, const char* sender) {
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, kind);
  if (!request) return false;
  // The UTF-8 buffer is a temporary: the pointer handed over is good only until SetParam returns.
  for (const auto& param : params) request->SetParam(param.first, param.second.toUtf8().constData(), false);
  // The handler is attached before the request goes out, so that no answer can come ahead of it.
  credit::onAnswer(request, this, handler);
  // The request belongs to the trader from here on, sent or not.
  const int serial = m_pTrade->RequestAsyn(request);
  // A serial of zero or less means the trader did not take the request.
  if (serial <= 0) return false;
  qInfo().noquote() << QStringLiteral("CBankTransfer-%1 :").arg(QLatin1String(sender)) << funcid << serial;
  return true;
}

// Writes the function id and the error text but no rows, so amounts and account data of an answer
// stay out of the log.
void CBankTransfer::logAnswer(const char* handler, const QelmTrade::IResponse* rsp) const {
  qDebug().noquote() << QLatin1String(handler) << rsp->sfuncid() << errorText(rsp) << rsp->syn();
}

// The page number serves both as index into m_resultTexts and as index of the stacked widget. With
// the funds shown (0), an answer for today's transfers (1) changes m_resultTexts[1] and leaves the
// label alone.
void CBankTransfer::showResult(QueryPage page, const QString& text) {
  m_resultTexts[page] = text;
  // A late answer of a page not shown waits for its page.
  if (ui.tabWidget_query->currentIndex() == page) ui.label_result->setText(text);
}

void CBankTransfer::SetResultLoading(QueryPage page) { showResult(page, tr("数据加载中...")); }

void CBankTransfer::SetFundResultNum(int n) { showResult(FundPage, tr("查询结果：共「%1」 笔记录。").arg(n)); }

void CBankTransfer::SetTodayResultNum(int n) { showResult(TodayPage, tr("查询结果：共 「%1」笔记录。").arg(n)); }

void CBankTransfer::SetBankResultNum(int n) { showResult(HistoryPage, tr("查询结果：共 「%1」 笔记录。").arg(n)); }

// Fund list and bank list.

void CBankTransfer::OnReqMoneyInfo() {
  const QString fundId = creditFundId();
  // One fund query at a time: while one is out, a further call returns and leaves the page to the
  // answer already awaited.
  if (!m_pTrade || !m_pSession || !m_fundQueryIdle || fundId.isEmpty()) return;
  SetResultLoading(FundPage);
  // Raised again by the answer, or below when sending fails. An exit that forgot it would block
  // every later fund query.
  m_fundQueryIdle = false;
  if (send("420530", 2, {{"fundid", fundId}, {"moneytype", QStringLiteral("0")}}, &CBankTransfer::OnRspMoneyInfo,
           "OnReqMoneyInfo"))
    return;
  m_fundQueryIdle = true;
  m_fundFigures.clear();
  showResult(FundPage, notSentText());
  // Nothing was listed, so a transfer whose outcome is unknown keeps its form locked.
  transferOutcomeAsked(false);
}

// Refills both bank boxes from m_bankCards by the account and currency shown in each form. The
// fund list passes false, because its cards carry a fixed false for the password flag; the bank
// list, which reads the flag, passes true.
void CBankTransfer::fillBankCombos(bool setPasswordField) {
  ui.comboBox_bank_into->clear();
  ui.comboBox_security_into->clear();
  const QString bankAccount = ui.comboBox_bank_fundid->currentText();
  const QString securityAccount = ui.comboBox_security_fundid->currentText();
  const QString bankCurrency = ui.comboBox_bank_moneytype->currentText();
  const QString securityCurrency = ui.comboBox_security_moneytype->currentText();
  if (bankAccount.isEmpty() || securityAccount.isEmpty()) return;
  for (const bankCarInfo& card : m_bankCards) {
    // Account and currency name must both match: a card of account 100 in 人民币 is offered while the
    // form shows 100 and 人民币, and is left out once the form shows 美元.
    if (card.fundId == bankAccount && card.currencyName == bankCurrency) ui.comboBox_bank_into->addItem(card.bankName);
    if (card.fundId == securityAccount && card.currencyName == securityCurrency) {
      ui.comboBox_security_into->addItem(card.bankName);
      if (setPasswordField) ui.secToBankPwdLedt->setEnabled(card.bankPwdRequired);
    }
  }
}

void CBankTransfer::OnRspMoneyInfo(const QelmTrade::IResponse* rsp) {
  // Raised before any return, so that a failed answer does not stop the next query.
  m_fundQueryIdle = true;
  logAnswer("CBankTransfer::OnRspMoneyInfo ", rsp);
  // Told before the failure return below, because the guards need to hear of a failed listing as
  // well.
  transferOutcomeAsked(rsp->success());
  if (m_fundFigures.failed(rsp)) {
    showResult(FundPage, listFailureText(rsp));
    return;
  }
  if (!m_fundModel) return;
  const int n = rsp->GetArraySize();
  m_fundModel->m_rowCount = 0;
  SetFundResultNum(n);
  ui.comboBox_bank_fundid->clear();
  ui.comboBox_security_fundid->clear();
  for (int row = 0; row < n; ++row) {
    const QString fundId = field(rsp, row, "fundid");
    const QString bankCode = field(rsp, row, "bankcode");
    // Cards are matched by this name, not by the code. A moneytype that is no number counts as 0
    // in toInt.
    const QString currency = GetBzName(field(rsp, row, "moneytype").toInt());
    ui.comboBox_bank_fundid->addItem(fundId);
    ui.comboBox_security_fundid->addItem(fundId);
    // A fundseq of 0 marks the main account and any other value, an empty one included, an
    // auxiliary one: account 100 with fundseq 1 is shown as 100(辅).
    const QString seq = field(rsp, row, "fundseq") == QLatin1String("0") ? tr("(主)") : tr("(辅)");
    m_fundModel->addDeqeue({fundId + seq, currency, field(rsp, row, "bankname"),
                            ErrorPriceResult(field(rsp, row, "fundbal")), field(rsp, row, "fundavl"),
                            field(rsp, row, "maxdraw")});
    // The same formatted name goes into the map and, through the card, into the bank box, so the
    // box's text finds its code when a transfer is sent.
    const QString bankName = CTranslator::format(field(rsp, row, "bankname"));
    m_bankNameToCode.insert(bankName, bankCode);
    m_bankCodeToName.insert(bankCode, bankName);
    // The password flag is not read from this answer; false holds the place until OnRspBankInfo
    // builds the cards anew.
    m_bankCards.append({fundId, bankName, bankCode, currency, false});
  }
  fillBankCombos(false);
  m_fundModel->updateGrid();
  // Without an account in both forms there is nothing to match cards against, so the bank list is
  // not asked.
  if (!ui.comboBox_bank_fundid->currentText().isEmpty() && !ui.comboBox_security_fundid->currentText().isEmpty())
    OnReqBankInfo();
}

// Has no idle flag, unlike the fund list, so repeated calls are not held back here.
void CBankTransfer::OnReqBankInfo() {
  const QString fundId = creditFundId();
  if (!m_pTrade || !m_pSession || fundId.isEmpty()) return;
  if (!send("410601", 2, {{"fundid", fundId}, {"moneytype", QString()}, {"bankcode", QString()}},
            &CBankTransfer::OnRspBankInfo, "OnReqBankInfo"))
    showResult(FundPage, notSentText());
}

void CBankTransfer::OnRspBankInfo(const QelmTrade::IResponse* rsp) {
  logAnswer("CBankTransfer::OnRspBankInfo ", rsp);
  // The bank list belongs to the fund list's page: its failure is said there.
  if (!rsp->success()) {
    showResult(FundPage, listFailureText(rsp));
    return;
  }
  // Emptied only after the failure return, so a failed bank list leaves the cards taken from the
  // fund list in use.
  m_bankCards.clear();
  for (int row = 0; row < rsp->GetArraySize(); ++row) {
    const QString source = field(rsp, row, "sourcetype");
    // Rows with any other sourcetype, an empty one included, give neither a card nor a map entry.
    if (source != QLatin1String("0") && source != QLatin1String("2")) continue;
    const QString bankName = field(rsp, row, "bankname");
    const QString bankCode = field(rsp, row, "bankcode");
    // insert replaces: of two rows with the same bank name the later code stays, and that is the
    // code a transfer sends.
    m_bankNameToCode.insert(bankName, bankCode);
    m_bankCodeToName.insert(bankCode, bankName);
    // Only a flag that begins with 0 spares the password. 1 asks for it, and so does an empty
    // flag, which leaves the field open for the user.
    const bool password = !field(rsp, row, "bankpwdflag").startsWith(QLatin1Char('0'));
    m_bankCards.append(
        {field(rsp, row, "fundid"), bankName, bankCode, GetBzName(field(rsp, row, "moneytype").toInt()), password});
  }
  fillBankCombos(true);
}

// Transfers.

void CBankTransfer::OnReqBankToSecurity() {
  const QString fundId = creditFundId();
  if (!m_pTrade || !m_pSession || fundId.isEmpty()) return;
  // Both directions use function 410605 and differ in banktrantype, 1 here and 2 towards the bank.
  // Both passwords go empty in this direction. A bank name missing from the map gives an empty
  // bankcode, as QMap::value returns a default.
  const QList<QPair<const char*, QString>> params = {
      {"moneytype", BzGetMoneyType(ui.comboBox_bank_moneytype->currentText())},
      {"fundid", fundId},
      {"fundpwd", QString()},
      {"bankpwd", QString()},
      {"bankcode", m_bankNameToCode.value(ui.comboBox_bank_into->currentText())},
      {"banktrantype", QStringLiteral("1")},
      {"tranamt", ui.lineEdit_bank_money->text()}};
  // A refusal means this direction is not free for another transfer, and nothing is sent. Once
  // begin has passed, either an answer or done has to end it.
  if (!m_bankGuard->begin(QStringLiteral("410605"))) return;
  // Kept so that the answer can tell whether the user has since entered the next transfer.
  m_bankSent.remember({ui.comboBox_bank_into, ui.lineEdit_bank_money});
  if (send("410605", 2, params, &CBankTransfer::OnRspBankToSecurity, "OnReqBankToSecurity")) return;
  requestFailed();
  // The request never went out, so no answer will release the guard; without this the form would
  // stay taken.
  m_bankGuard->done();
}

void CBankTransfer::OnReqSecurityToBank() {
  const QString fundId = creditFundId();
  if (!m_pTrade || !m_pSession || fundId.isEmpty()) return;
  // Without the encoder the fund password would go empty: nothing is sent.
  const QByteArray fundPassword = EncodePasswordByPelvox(ui.lineEdit_security_passwd->text());
  if (fundPassword.isEmpty()) {
    box(tr("提示"), noEncoderText());
    return;
  }
  // Text left over in a password field that the card has switched off is not sent.
  const QString bankPassword = ui.secToBankPwdLedt->isEnabled() ? ui.secToBankPwdLedt->text() : QString();
  // The encoder returns bytes; they become text through the local 8-bit encoding here and leave as
  // UTF-8 in send.
  const QList<QPair<const char*, QString>> params = {
      {"moneytype", BzGetMoneyType(ui.comboBox_security_moneytype->currentText())},
      {"fundid", fundId},
      {"fundpwd", QString::fromLocal8Bit(fundPassword)},
      {"bankpwd", bankPassword},
      {"bankcode", m_bankNameToCode.value(ui.comboBox_security_into->currentText())},
      {"banktrantype", QStringLiteral("2")},
      {"tranamt", ui.lineEdit_security_money->text()}};
  // Taken only after the password was encoded, so the return above has no guard to release.
  if (!m_securityGuard->begin(QStringLiteral("410605"))) return;
  // Bank and amount alone are compared later; the passwords are not remembered.
  m_securitySent.remember({ui.comboBox_security_into, ui.lineEdit_security_money});
  if (send("410605", 2, params, &CBankTransfer::OnRspSecurityToBank, "OnReqSecurityToBank")) return;
  requestFailed();
  m_securityGuard->done();
}

// Serves both directions, which differ in guard, remembered input and fields to clear. An answer
// ends in one of three ways: outcome unknown, refused or done.
void CBankTransfer::answerTransfer(const QelmTrade::IResponse* rsp, CSendGuard* guard, const CSentInput& sent,
                                   const QList<QLineEdit*>& clear, const char* handler) {
  logAnswer(handler, rsp);
  QString text;
  if (guard->answered(rsp)) {
    // The money may have moved: today's transfers tell, and the form stays
    // locked until a refresh has answered.
    text = tr("转账请求超时，结果未知，请查询当日转账");
    credit::askAgain(m_pTrade, this, [this] { ui.switchex2->SetCurSel(m_todayItem, true); });
  } else if (!rsp->success()) {
    text = credit::refusalText(tr("转账失败"), rsp);
  } else {
    // Done: the amount goes, so that one more press repeats nothing; one
    // typed since for the next transfer stays.
    if (sent.unchanged())
      for (QLineEdit* field : clear) field->clear();
    // A success without rows leaves the text empty, and then no notice is shown; otherwise it
    // names the sno of the first row.
    text = rsp->GetArraySize() > 0 ? tr("转账成功，流水号为：") + field(rsp, 0, "sno") : QString();
  }
  // The lambda holds its own copy of the text and so does not depend on this call's locals.
  if (!text.isEmpty()) credit::later(this, [this, text] { box(tr("转账应答"), text, this); }, credit::After::Notice);
  // Account moves are told after a success and also while the outcome is unknown, since money may
  // have moved then too. A plain refusal changed nothing and is not told.
  if (rsp->success() || guard->unknown()) {
    // Copied so that the lambda speaks of the session that made the transfer, even if the member
    // has changed by the time it runs.
    QelmTrade::ILoginSession* session = m_pSession;
    credit::later(this, [session] { credit::AccountMoves::tell(session); });
  }
}

// Both calls check their own idle flag, so a list that is already being asked is not asked twice.
void CBankTransfer::askBalancesAgain() {
  OnReqMoneyInfo();
  OnReqTodayTransfer();
}

// Both guards hear of it, whichever list answered: the fund list and today's transfers each report
// here, while the history does not.
void CBankTransfer::transferOutcomeAsked(bool listed) {
  m_bankGuard->refreshAnswered(listed);
  m_securityGuard->refreshAnswered(listed);
}

void CBankTransfer::OnRspBankToSecurity(const QelmTrade::IResponse* rsp) {
  answerTransfer(rsp, m_bankGuard, m_bankSent, {ui.lineEdit_bank_money}, "CBankTransfer::OnRspBankToSecurity ");
}

// Each direction has its own guard and remembered input, so an answer here leaves the other form
// alone. After a success the passwords are cleared along with the amount.
void CBankTransfer::OnRspSecurityToBank(const QelmTrade::IResponse* rsp) {
  answerTransfer(rsp, m_securityGuard, m_securitySent,
                 {ui.lineEdit_security_money, ui.lineEdit_security_passwd, ui.secToBankPwdLedt},
                 "CBankTransfer::OnRspSecurityToBank ");
}

// The bank balance: the bank is asked first, its balance read 5 s later.

void CBankTransfer::on_queryAvlBtn_clicked() {
  // Wiped before any check, so that a query which fails or is not sent leaves no balance of
  // another bank standing.
  ui.availableLbl->setText(QStringLiteral("--"));
  if (!m_pTrade || !m_pSession) return;
  if (m_bankCards.isEmpty()) {
    box(tr("提示"), tr("无可用银行卡信息！"));
    return;
  }
  const QString bank = ui.comboBox_bank_into->currentText();
  if (bank.isEmpty()) {
    box(tr("提示"), tr("请先选择银行"));
    return;
  }
  // Stays off through both requests and the wait between them. Each way out from here on has to
  // enable it again, or the balance could not be asked a second time.
  ui.queryBtn->setEnabled(false);
  QString bankCode;
  // The first card with the shown name gives the code; without a match the code stays empty.
  for (const bankCarInfo& card : m_bankCards) {
    if (card.bankName == bank) {
      bankCode = card.bankCode;
      break;
    }
  }
  const QList<QPair<const char*, QString>> params = {
      {"fundid", creditFundId()}, {"fundpwd", QString()}, {"bankpwd", QString()},
      {"moneytype", BzGetMoneyType(ui.comboBox_bank_moneytype->currentText())}, {"bankcode", bankCode}};
  if (send("410606", 1, params, &CBankTransfer::OnRspSendQueryBal, "on_queryAvlBtn_clicked")) return;
  ui.queryBtn->setEnabled(true);
  CZoDialog::requestError();
}

void CBankTransfer::OnRspSendQueryBal(const QelmTrade::IResponse* rsp) {
  if (rsp->success()) {
    // An answer without rows goes on to the second step as well, with an empty sno.
    const QString sno = rsp->GetArraySize() > 0 ? field(rsp, 0, "sno") : QString();
    readBalanceLater(sno);
    return;
  }
  // Enabled on failure only: after a success the second step is still to come, and its answer
  // enables the button.
  ui.queryBtn->setEnabled(true);
  m_balanceFigures.clear();
  const QString text = errorText(rsp);
  qDebug().noquote() << "CBankTransfer::OnRspSendQueryBal " << text;
  // The known texts are tested before the general refusal, which would otherwise cover them. They
  // are looked for in the gateway's raw text, so any formatting has to come after these tests.
  if (text.contains(QStringLiteral("当前时间禁止")) || text.contains(QStringLiteral("数据已经同步")))
    box(tr("提示"), tr("抱歉，该银行非交易时间，请于交易日8:30—16:00转账或查询余额"), this);
  else if (text.contains(QStringLiteral("MSG:-410606030[160911050]")))
    box(tr("提示"), tr("'抱歉，该银行不支持查询银行资金余额！"), this);
  else
    box(tr("提示"), balanceFailureText(rsp), this);
}

void CBankTransfer::readBalanceLater(const QString& sno) {
  // The wait comes from the settings, read anew for each query. The sno is copied into the lambda,
  // because the answer it came from is not kept.
  credit::callLater(this, credit::creditSettings().bankBalanceDelayMs, [this, sno] { OnReqFundBal(sno); });
}

void CBankTransfer::OnReqFundBal(const QString& sno) {
  // Checked again because the trader or session may have gone during the wait; the button was
  // switched off by the first step and must not stay so.
  if (!m_pTrade || !m_pSession) {
    ui.queryBtn->setEnabled(true);
    return;
  }
  const QList<QPair<const char*, QString>> params = {
      {"fundid", creditFundId()}, {"sno", sno}, {"moneytype", BzGetMoneyType(ui.comboBox_bank_moneytype->currentText())}};
  // Function 410608 also lists today's transfers: there with kind 2 and an empty sno, here with
  // kind 1 and the sno of the first step.
  if (send("410608", 1, params, &CBankTransfer::OnRspQueryAvl, "OnReqFundBal")) return;
  ui.queryBtn->setEnabled(true);
  CZoDialog::requestError();
}

void CBankTransfer::OnRspQueryAvl(const QelmTrade::IResponse* rsp) {
  // Ahead of the failure test, so that both ways out leave the button usable.
  ui.queryBtn->setEnabled(true);
  if (m_balanceFigures.failed(rsp)) {
    box(tr("提示"), balanceFailureText(rsp), this);
    return;
  }
  // The answer's amounts stay out of the log: its size only.
  qDebug().noquote() << "CBankTransfer::OnRspQueryAvl " << rsp->sfuncid() << rsp->GetArraySize();
  QString balance = rsp->GetArraySize() > 0 ? field(rsp, 0, "fundbal") : QString();
  // An amount below one may come without its leading zero: .50 is shown as 0.50, while 12.50 stays
  // as it is. An answer without rows shows an empty balance.
  if (balance.startsWith(QLatin1Char('.'))) balance.prepend(QLatin1Char('0'));
  ui.availableLbl->setText(balance);
}

// Today's transfers and the history.

void CBankTransfer::OnReqTodayTransfer() {
  const QString fundId = creditFundId();
  if (!m_pTrade || !m_pSession || !m_todayQueryIdle || fundId.isEmpty()) return;
  SetResultLoading(TodayPage);
  // Lowered for the time the query is out; the answer, or the failure path below, raises it again.
  m_todayQueryIdle = false;
  if (send("410608", 2, {{"fundid", fundId}, {"moneytype", QString()}, {"sno", QString()}},
           &CBankTransfer::OnRspTodayTransfer, "OnReqTodayTransfer"))
    return;
  m_todayQueryIdle = true;
  m_todayFigures.clear();
  showResult(TodayPage, notSentText());
  transferOutcomeAsked(false);
}

// Adds one row to either grid. The flag chooses where the message comes from and how the time is
// formatted; the other columns are read alike.
void CBankTransfer::stageTransferRow(ComDataModel* model, const QelmTrade::IResponse* rsp, int row, bool today) {
  const QString bankCode = field(rsp, row, "bankcode");
  // A bank code that neither list has brought gives an empty name, so rows staged before those
  // lists have answered may lack it.
  const QString bankName = m_bankCodeToName.contains(bankCode) ? CTranslator::format(m_bankCodeToName.value(bankCode))
                                                               : QString();
  QString message;
  if (today) {
    message = CTranslator::format(field(rsp, row, "bankmsg"));
    if (message.isEmpty()) message = CTranslator::format(field(rsp, row, "remark"));
    // The bank's message comes first and the remark stands in when it is empty, but status 2 drops
    // both. An empty bankmsg with a remark thus shows the remark, unless the status is 2.
    if (field(rsp, row, "status") == QLatin1String("2")) message.clear();
    // Line breaks are taken out, not replaced, which keeps the cell to one line: two lines a and b
    // become ab.
    message.remove(QLatin1Char('\n'));
  } else {
    message = CTranslator::format(field(rsp, row, "errormsg"));
  }
  const QString time = field(rsp, row, "opertime");
  // Both grids receive the same ten values in the same order, so a column added here has to be
  // added to both.
  model->addDeqeue({field(rsp, row, "sno"), field(rsp, row, "fundid"), bankName,
                    GetBankTranid(field(rsp, row, "banktranid")), GetBzName(field(rsp, row, "moneytype").toInt()),
                    ErrorPriceResult(field(rsp, row, "fundeffect")), field(rsp, row, "operdate"),
                    today ? OpertimeFormat(time) : CreditFunc::parseTime(time),
                    GetTransferStatus(field(rsp, row, "status").toInt()), message});
}

void CBankTransfer::OnRspTodayTransfer(const QelmTrade::IResponse* rsp) {
  m_todayQueryIdle = true;
  logAnswer("BankTransfer::SlotDayTransferInquiry ", rsp);
  // Comes before the failure return: a failed listing must reach the guards too, as it settles
  // nothing about an open transfer.
  transferOutcomeAsked(rsp->success());
  if (m_todayFigures.failed(rsp)) {
    showResult(TodayPage, listFailureText(rsp));
    return;
  }
  if (!m_todayModel) return;
  const int n = rsp->GetArraySize();
  SetTodayResultNum(n);
  m_todayModel->m_rowCount = 0;
  for (int row = 0; row < n; ++row) stageTransferRow(m_todayModel, rsp, row, true);
  m_todayModel->updateGrid();
}

void CBankTransfer::OnclickedBankBtn() {
  // A click while an answer is awaited is ignored; starting over would mix the new range with rows
  // of the old one.
  if (!m_bankQueryIdle) return;
  SetResultLoading(HistoryPage);
  const QDateTime start = ui.dateEdit_bank_start->dateTime();
  const QDateTime end = ui.dateEdit_bank_end->dateTime();
  // Equal days pass, so a range of a single day can be asked.
  if (end < start) {
    box(tr("查询"), tr("开始时间大于结束时间!"));
    return;
  }
  // The walk's state is reset as a whole before the first request reads it. The zero count makes
  // the first answer start the grid afresh, and the empty position asks for the first page.
  m_bankRowCount = 0;
  m_bankPosStr.clear();
  m_bankPublisher.start();
  m_bankBeginDate = start.toString(QStringLiteral("yyyyMMdd"));
  m_bankEndDate = end.toString(QStringLiteral("yyyyMMdd"));
  m_bankMonthEnd = CheckMonth(m_bankBeginDate, m_bankEndDate);
  OnReqBankTransfer();
}

void CBankTransfer::OnReqBankTransfer() {
  const QString fundId = creditFundId();
  if (!m_pTrade || !m_pSession || !m_bankQueryIdle || fundId.isEmpty()) return;
  // Lowered for each page, not for the walk as a whole, and raised by that page's answer.
  m_bankQueryIdle = false;
  const QList<QPair<const char*, QString>> params = {
      {"strdate", m_bankBeginDate}, {"enddate", m_bankMonthEnd},  {"fundid", fundId},
      {"moneytype", QString()},     {"secuid", QString()},        {"qryflag", QStringLiteral("1")},
      {"count", QString::number(kHistoryPage)}, {"poststr", m_bankPosStr}};
  if (send("410609", 2, params, &CBankTransfer::OnRspBankTransfer, "OnReqBankTransfer")) return;
  // Raised here for OnRspBankTransfer too: it hands this flag to the publisher after asking for
  // more, so a page that could not be sent ends the walk.
  m_bankQueryIdle = true;
  m_historyFigures.clear();
  showResult(HistoryPage, notSentText());
}

void CBankTransfer::BankQueryNextMonth() {
  // Reads the old month end, so it must run before the next line overwrites that.
  m_bankBeginDate = NextMonth(m_bankMonthEnd);
  m_bankMonthEnd = CheckMonth(m_bankBeginDate, m_bankEndDate);
  // The position belongs to the month just finished, while m_bankRowCount is kept, so the count
  // runs on over the whole range.
  m_bankPosStr.clear();
  OnReqBankTransfer();
}

void CBankTransfer::OnRspBankTransfer(const QelmTrade::IResponse* rsp) {
  // Raised before anything else, because OnReqBankTransfer returns at once while it is down and
  // the walk would stop after its first page.
  m_bankQueryIdle = true;
  logAnswer("CBankTransfer::OnRspBankTransfer ", rsp);
  if (m_historyFigures.failed(rsp)) {
    showResult(HistoryPage, listFailureText(rsp));
    return;
  }
  if (!m_bankModel) return;
  const int n = rsp->GetArraySize();
  // Stands before the loop, which advances m_bankRowCount itself: with 200 rows taken and 37 new
  // ones it says 237, whereas after the loop it would say 274.
  SetBankResultNum(m_bankRowCount + n);
  // Holds for the first answer, and again as long as the walk has brought no rows; later pages are
  // added to those already there.
  if (m_bankRowCount == 0) m_bankModel->m_rowCount = 0;
  for (int row = 0; row < n; ++row, ++m_bankRowCount) stageTransferRow(m_bankModel, rsp, row, false);
  // A full page may have more behind it, so the same month is asked again. 450 rows come as 200,
  // 200 and 50; exactly 200 cost one more request, which brings none and lets the walk go on.
  if (n == kHistoryPage) {
    // The last row tells where the next page begins; n is 200 here, so the index is valid.
    m_bankPosStr = field(rsp, n - 1, "poststr");
    OnReqBankTransfer();
  } else if (m_bankMonthEnd.toInt() < m_bankEndDate.toInt()) {
    // Dates written as yyyyMMdd compare as numbers in calendar order: a month end of 20240131 lies
    // before a range end of 20240210, so another month is asked, and at 20240210 none is.
    BankQueryNextMonth();
  }
  // The walk ends when no next page is out.
  m_bankPublisher.page(m_bankQueryIdle);
}
