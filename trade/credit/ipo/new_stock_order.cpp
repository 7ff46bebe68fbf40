// The subscription page's order panel: choosing an issue, the purchasable
// quantity, the keyboard path and the confirmed single subscription.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QtDebug>

#include "common/dialogs/trade_config.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/later_call.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// Runs the order panel from choosing an issue to the answer of a single subscription. An issue is
// chosen by code, by name or by a click in today's grid, and each way fills the panel and asks for
// the purchasable quantity through OnReqCanBuy, whose answer fills the quantity box. OnclickedBuy
// checks the input, asks for confirmation and passes on to OnReqWt, which takes the send guard.
// OnRspWt reports the outcome through notice. The paths share m_newStockInfo for the issue data
// and m_chosenMark for the risk hint.
QString field(const QelmTrade::IResponse* rsp, int row, const char* name) {
  const char* text = rsp->GetArrayStringField(row, name, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

bool isReturn(QEvent* event) {
  // The type is tested before the cast, as only a key event may be read as one. Both the main
  // Return key and the keypad's Enter count.
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A tool tip shows rich text when it looks like markup; this one keeps
// the server's text as typed.
QString plainToolTip(const QString& text) {
  // The paragraph tag forces rich text and the escaping keeps the content literal: "a<b" shows as
  // those three characters. An empty text stays empty, so no tool tip appears.
  return text.isEmpty() ? QString()
                        : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

QString CNewStock::RemoveStkNameType(QString name) {
  // Cuts from the first ASCII bracket on: "ABC(X)" becomes "ABC", and a name without a bracket
  // comes back whole.
  const int at = name.indexOf(QLatin1Char('('));
  return at < 0 ? name : name.left(at);
}

void CNewStock::SpinBoxCanBuyChange(int value) {
  ui.label_total_vol->setText(CreditFunc::intToChinese(value) + tr(" 股"));
}

void CNewStock::OnReqCanBuy(QString code) {
  const auto found = m_newStockInfo.constFind(code);
  // An unknown code sends nothing and leaves the panel as it is; market, price and secuid have to
  // come from the stored issue.
  if (!m_pTrade || !m_pSession || found == m_newStockInfo.constEnd()) return;
  const newStockInfo& issue = found.value();
  sendRequest("420410",
              {{"market", issue.market},
               {"fundid", creditFund()},
               {"stkcode", code},
               {"bankcode", QString()},
               {"bsflag", QStringLiteral("0B")},
               {"price", issue.fixprice},
               {"credittype", QStringLiteral("0")},
               {"secuid", issue.secuid}},
              &CNewStock::OnRspCanBuy, "CNewStock-OnReqCanBuy :");
}

void CNewStock::OnRspCanBuy(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspCanBuy " << rsp->funcid() << rsp->errmsg() << rsp->syn();
  // A quantity the user typed for this issue, shown still, is theirs: kept
  // (typed while the answer was out, or before a refresh asked again).
  const bool untouched = !quantityTyped();
  if (!rsp->success()) {
    ui.label_maxcanbuy->hide();
    // This code is shown as a timeout; other failures show the server's own message, with a tool
    // tip for text too long for the label.
    if (rsp->errorcode() == -9999) {
      ui.label_maxcanbuy_v->setText(tr("请求超时"));
      ui.label_maxcanbuy_v->setToolTip(QString());
    } else {
      const QString text = CTranslator::format(CZoDialog::getErrorMsg(QString::fromUtf8(rsp->errmsg()), false));
      ui.label_maxcanbuy_v->setText(text);
      ui.label_maxcanbuy_v->setToolTip(plainToolTip(text));
    }
    if (untouched) ui.spinBox->clear();
    return;
  }
  ui.label_maxcanbuy->show();
  ui.label_maxcanbuy_v->setToolTip(QString());
  const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
  for (int i = 0; i < rsp->GetArraySize(); ++i) {
    const QString maxText = field(rsp, i, "maxstkqty");
    const QString sgText = field(rsp, i, "sgmaxstkqty");
    // Compared as the numbers they are, however many digits.
    const std::optional<credit::Amount> max = credit::numberOf(maxText);
    const std::optional<credit::Amount> sg = credit::numberOf(sgText);
    // The second limit counts only when both are numbers and it is positive and smaller: 10000 and
    // 5000 show 5000, while 10000 and 0 show 10000.
    ui.label_maxcanbuy_v->setText(sg && max && sg->sign() > 0 && *sg < *max ? sgText : maxText);
    if (!untouched) continue;
    // The most the box holds for a maximum beyond it; none for no number.
    const std::optional<credit::Amount> most = credit::numberOf(ui.label_maxcanbuy_v->text());
    // The spin box holds an int, so the quantity is capped before the conversion: with a box
    // maximum of 99000, an answer of 250000 gives 99000. A fraction is cut off, so 500.9 gives
    // 500, and zero, a negative or no number gives 0.
    const credit::Amount cap = credit::Amount::ofInteger(ui.spinBox->maximum());
    const std::optional<int64_t> quantity =
        most && most->sign() > 0 ? (*most < cap ? *most : cap).truncated().scaled(0) : std::optional<int64_t>(0);
    ui.spinBox->setValue(int(quantity.value_or(0)));
    if (config && config->iWtLineEditFocusType == 1) {
      QSpinBox* box = ui.spinBox;
      // The box is the timer's context object, so the call is dropped if the box is destroyed
      // before the delay is over.
      QTimer::singleShot(newStockSettings().selectMs, box, [box] { box->selectAll(); });
    } else {
      QLineEdit* edit = ui.spinBox->findChild<QLineEdit*>();
      if (edit) edit->end(false);
    }
    // Called directly because setValue emits no change signal when the value is the same, as after
    // a clear that left the old number underneath.
    SpinBoxCanBuyChange(ui.spinBox->value());
  }
}

bool CNewStock::quantityTyped() const {
  // All three must hold: something was typed, the box still shows it, and the code is the one it
  // was typed for. After typing 500 and moving to another code this is false, and the answer may
  // fill the box.
  return !m_typedQuantity.isEmpty() && ui.spinBox->text() == m_typedQuantity && ui.lineEdit_code->text() == m_quantityCode;
}

void CNewStock::StockNameChange(const QString& name) {
  if (ui.comboBox_name->count() == 0 || name.isEmpty()) return;
  // The lookup goes by the text the box shows; the argument is only tested for being empty.
  const QString current = ui.comboBox_name->currentText();
  for (const newStockInfo& issue : m_newStockInfo) {
    if (issue.stkname != current) continue;
    ui.lineEdit_code->setText(issue.stkcode);
    ui.lineEdit_price->setText(issue.fixprice);
    m_chosenMark = issue.mark;
    OnReqCanBuy(issue.stkcode);
  }
}

void CNewStock::OnClickedTodayTable(const QModelIndex& index) {
  // Only the first column chooses on a single click; OnDoubleClickedTodayTable takes the other
  // columns and leaves this one out.
  if (!index.isValid() || index.column() != 0) return;
  const int row = index.row();
  const QString code = m_pTodayModel->getData(row, 3);
  ui.lineEdit_code->setText(code);
  {
    // Keeps the name box from announcing the change, as the code, price and query are handled
    // here.
    const QSignalBlocker blocker(ui.comboBox_name);
    ui.comboBox_name->setCurrentText(RemoveStkNameType(m_pTodayModel->getData(row, 2)));
  }
  ui.lineEdit_price->setText(m_pTodayModel->getData(row, 4));
  m_chosenMark = m_newStockInfo.value(code).mark;
  OnReqCanBuy(ui.lineEdit_code->text());
}

void CNewStock::OnDoubleClickedTodayTable(const QModelIndex& index) {
  if (!index.isValid() || index.column() == 0) return;
  // No signal blocker here, unlike the single click: the name box is meant to announce the change
  // so that the rest of the panel can follow.
  ui.comboBox_name->setCurrentText(RemoveStkNameType(m_pTodayModel->getData(index.row(), 2)));
}

void CNewStock::showInvalidCode() {
  CZoDialog::information(tr("新股"),
                         tr("您输入的申购代码无效,请点右侧列表申购按钮直接申购。\n\n如果确认申购代码无误,也可在股票买入菜单直接申购。"),
                         tr("确定"), this);
}

void CNewStock::clearPanelValues() {
  {
    const QSignalBlocker blocker(ui.comboBox_name);
    ui.comboBox_name->setCurrentText(QString());
  }
  ui.lineEdit_price->clear();
  ui.label_maxcanbuy_v->clear();
  ui.spinBox->clear();
  ui.label_total_vol->clear();
}

void CNewStock::codeBoxChanged() {
  const QString code = ui.lineEdit_code->text();
  // The event filter calls this for every event of the code box, from key strokes to repaints, so
  // unchanged text has to end here.
  if (code == m_lastCode) return;
  // Stored before anything else happens: the dialog and the focus changes below cause more events
  // on the code box, and without this the same code would be handled again.
  m_lastCode = code;
  // Codes have six characters, so with five typed the panel is cleared, and the sixth starts the
  // lookup.
  if (code.size() != 6) {
    clearPanelValues();
    return;
  }
  const auto found = m_newStockInfo.constFind(code);
  if (found == m_newStockInfo.constEnd()) {
    showInvalidCode();
    ui.spinBox->setValue(0);
    ui.lineEdit_price->setText(QStringLiteral("0"));
    ui.spinBox->setFocus();
    return;
  }
  {
    const QSignalBlocker blocker(ui.comboBox_name);
    ui.comboBox_name->setCurrentText(found->stkname);
  }
  ui.lineEdit_price->setText(found->fixprice);
  m_chosenMark = found->mark;
  OnReqCanBuy(code);
  ui.spinBox->setFocus();
}

bool CNewStock::eventFilter(QObject* watched, QEvent* event) {
  // Return walks the panel: price to quantity, quantity to the buy button, and there it starts the
  // order. Returning true consumes the key, so the control doesn't act on it as well.
  if (watched == ui.lineEdit_price && isReturn(event)) {
    ui.spinBox->setFocus();
    return true;
  }
  if (watched == ui.spinBox) {
    if (isReturn(event)) {
      ui.pushButton_buy->setFocus();
      return true;
    }
    if (ui.spinBox->text().isEmpty()) ui.label_total_vol->setText(QStringLiteral("-"));
  }
  if (watched == ui.pushButton_buy && isReturn(event)) {
    OnclickedBuy();
    return true;
  }
  // A filter sees an event before its widget does, so new text is noticed on a following event.
  // The event itself is passed on.
  if (watched == ui.lineEdit_code) codeBoxChanged();
  return CCreditPage::eventFilter(watched, event);
}

void CNewStock::requeryTodayLater() { credit::callLater(this, newStockSettings().requeryMs, [this] { OnReqTodayStockInfo(); }); }

void CNewStock::OnclickedBuy() {
  // A subscription is out, or one timed out and may have been placed.
  if (!m_guard->ready()) return;
  const QString code = ui.lineEdit_code->text();
  if (!m_newStockInfo.contains(code)) {
    showInvalidCode();
    return;
  }
  if (code.size() != 6) {
    CZoDialog::information(tr("申购"), tr("请选择您需要申购的新股"), tr("确定"), this);
    return;
  }
  // A cleared box keeps its last value underneath: what it shows is none,
  // and no subscription of nothing is confirmed or sent.
  const int qty = ui.spinBox->cleanText().isEmpty() ? 0 : ui.spinBox->value();
  if (qty <= 0) {
    CZoDialog::information(tr("申购"), tr("请输入正确的申购数量"), tr("确定"), this);
    ui.spinBox->setFocus(Qt::OtherFocusReason);
    return;
  }
  QString hint = tr("申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。\n您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终清算时再次\n扣款中签余额。");
  // The first match decides, so a mark holding both characters adds only the first warning.
  if (m_chosenMark.contains(tr("科")))
    hint += tr("\n您申购的新股包含科创板标的，请注意投资风险");
  else if (m_chosenMark.contains(tr("创")))
    hint += tr("\n您申购的新股包含注册制创业板标的，请注意投资风险");
  const QString message = tr("操作类别：%1\n股票名称：%2\n委托价格：%3\n委托数量：%4\n\n小提示：%5\n")
                              .arg(tr("新股申购"), ui.comboBox_name->currentText(), ui.lineEdit_price->text(),
                                   QString::number(qty), hint);
  if (!CZoDialog::question(tr("新股申购"), tr("新股申购"), message, 1, tr("确定"), tr("取消"))) return;
  OnReqWt(ui.lineEdit_code->text(), qty);
}

void CNewStock::OnReqWt(QString code, int qty) {
  const auto found = m_newStockInfo.constFind(code);
  // The checks come before the guard is taken, so leaving here has nothing to release.
  if (!m_pTrade || !m_pSession || found == m_newStockInfo.constEnd()) return;
  const newStockInfo issue = found.value();
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  if (!m_guard->begin(QStringLiteral("420411"))) return;
  const int serial = sendRequest("420411",
              {{"custid", info ? QString::fromStdString(info->custid) : QString()},
               {"market", issue.market},
               {"fundid", creditFund()},
               {"stkcode", code},
               {"bankcode", info ? QString::fromStdString(info->bankcode) : QString()},
               {"bsflag", QStringLiteral("0B")},
               {"price", issue.fixprice},
               {"qty", QString::number(qty)},
               {"secuid", issue.secuid},
               {"ordergroup", QString()},
               {"remark", QString()},
               {"bankpwd", QString()},
               {"credittype", QStringLiteral("0")}},
              &CNewStock::OnRspWt, "CNewStock-OnReqWt :");
  // Nothing went out, so no answer will release the guard.
  if (serial < 1) m_guard->done();
}

void CNewStock::OnRspWt(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspWt " << rsp->funcid() << rsp->syn();
  if (m_guard->answered(rsp)) {
    // Placed or not: today's orders tell; the form stays locked meanwhile.
    notice(tr("委托"), tr("申购请求超时，结果未知，请查询当日委托确认"));
    fundsMoved();
    return;
  }
  if (!rsp->success()) {
    notice(tr("委托"), credit::refusalText(tr("申购失败"), rsp));
    return;
  }
  const int n = rsp->GetArraySize();
  // The number is taken from the last row; with no rows it stays empty and the message ends after
  // the colon.
  const QString orderNo = n > 0 ? field(rsp, n - 1, "ordersno") : QString();
  notice(tr("委托应答"), tr("委托成功,委托序号:") + orderNo);
  credit::askAgain(m_pTrade, this, [this] { requeryTodayLater(); });
  // The inputs are emptied only after a success; a refusal leaves them for another try.
  ui.lineEdit_code->clear();
  ui.lineEdit_price->clear();
  ui.spinBox->clear();
  // Forgets the typed quantity with its code, so the next answer may fill the box again.
  m_typedQuantity.clear();
  m_quantityCode.clear();
}

void CNewStock::notice(const QString& title, const QString& text) {
  // Title and text are captured by value, because the dialog opens after the caller and its
  // arguments are gone.
  credit::later(this, [this, title, text] { CZoDialog::information(title, text, tr("确定"), this); },
                credit::After::Notice);
}

void CNewStock::fundsMoved() {
  // The pointer is taken now, so the message concerns the session of this call even if m_pSession
  // changes before it runs.
  QelmTrade::ILoginSession* session = m_pSession;
  credit::later(this, [session] { credit::AccountMoves::tell(session); });
}
