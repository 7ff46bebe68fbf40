// The transfer page: construction, the two forms with their checks and
// confirmations, the bank lists, the soft keyboard and the result pages.
#include "trade/credit/funds/bank_transfer.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

#include <algorithm>

#include "common/controls/switch_ex.h"
#include "common/dialogs/keybord.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/func.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// Registered while the library's static objects are set up. The window title is given here, not in
// the constructor, so a page built directly does not get it.
const bool registered = credit::registerPageMaker(
    "CBankTransfer", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow&) -> CZoTradePage* {
      auto* page = new CBankTransfer(trade, params);
      page->setWindowTitle(QCoreApplication::translate("CBankTransfer", "普通银证转账"));
      return page;
    });

using CreditGrid::DataType;

// Titles and types are matched by position, and initGridAndModel passes the count 6 as a number: a
// new column needs a change in all three places.
const char* const kFundTitles[] = {"资金账号", "币种", "银行名称", "资金金额", "可用资金", "可取资金"};
const DataType kFundTypes[] = {CreditGrid::TextType,    CreditGrid::TextType,    CreditGrid::TextType,
                               CreditGrid::DecimalType, CreditGrid::DecimalType, CreditGrid::DecimalType};
// Shared by the grids of today's and of past transfers; the count 10 is likewise given in
// initGridAndModel.
const char* const kTransferTitles[] = {"合同号", "资金账号", "银行名称", "业务类型", "币种",
                                       "转账金额", "成交日期", "成交时间", "处理结果", "错误信息"};
// Position of the amount in kTransferTitles, counted from 0; it has to follow that title when
// columns move.
constexpr int kAmountColumn = 5;

// The unit after a confirmed amount, by currency code.
QString unitOf(const QString& code) {
  if (code == QLatin1String("0")) return QCoreApplication::translate("CBankTransfer", "元");
  if (code == QLatin1String("1")) return QCoreApplication::translate("CBankTransfer", "美元");
  if (code == QLatin1String("2")) return QCoreApplication::translate("CBankTransfer", "港元");
  // An unknown code leaves the amount without a unit instead of giving it a wrong one.
  return QString();
}

void notice(const QString& text) { CZoDialog::information(CBankTransfer::tr("提示"), text, CBankTransfer::tr("确定"), nullptr); }

// Makes the model and hands it back through the reference. Headers and types are set before the
// view gets the model, so bestFit works on complete columns.
void setUpModel(ComDataModel*& model, CreditGrid::GridView* view, const char* const* titles, int count,
                const QList<DataType>& types) {
  // Made without a parent: the page keeps the pointer and deletes the model in its destructor.
  model = new ComDataModel(nullptr);
  QStringList headers;
  for (int i = 0; i < count; ++i) headers << CBankTransfer::tr(titles[i]);
  model->setHeaderList(headers, Qt::Horizontal);
  model->setDataType(types);
  view->setDataModel(model, {});
  view->setAlternatingRowColors(false);
  view->bestFit();
}

}  // namespace

CBankTransfer::CBankTransfer(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CCreditPage(trade, params, parent),
      m_bankPublisher(
          [this] {
            if (m_bankModel) m_bankModel->updateGrid();
          },
          this) {
  // The widgets come first, then the plain values, then the setup that fills the widgets and makes
  // the models. Until InitWidget has run there is no grid to update, hence the test in the
  // publisher's callback.
  ui.setupUi(this);
  setProperty("noticeName", tr("银证转账"));
  ui.tabWidget_transfer->setCurrentIndex(0);
  InitValue();
  InitWidget();
  InitConnect();
}

CBankTransfer::~CBankTransfer() {
  // The views go after the models; detach them first.
  ui.fundTable->setDataModel(nullptr);
  ui.todayTable->setDataModel(nullptr);
  ui.transferTable->setDataModel(nullptr);
  // No parent owns the models, so this is where they end; by now no view refers to them.
  delete m_fundModel;
  delete m_todayModel;
  delete m_bankModel;
}

// Resets plain data only and touches no widget, which lets the constructor and ClearFormInfo share
// it. A caller that clears a form in use has to empty the widgets itself.
void CBankTransfer::InitValue() {
  m_bankNameToCode.clear();
  m_bankCodeToName.clear();
  m_bankCards.clear();
  m_bankBeginDate.clear();
  m_bankEndDate.clear();
  m_bankMonthEnd.clear();
  // Position and row count belong together: a new walk through past transfers starts without a
  // position and at 0 rows.
  m_bankPosStr.clear();
  m_bankRowCount = 0;
  m_fundQueryIdle = true;
  m_todayQueryIdle = true;
  m_bankQueryIdle = true;
  // Each result page has a caption text of its own, which ChangeTabWidgetIndex puts back when the
  // page is shown again.
  for (QString& text : m_resultTexts) text = tr("查询结果");
}

void CBankTransfer::InitWidget() {
  m_keyBord = nullptr;
  auto* amounts = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]+$")), this);
  ui.lineEdit_bank_money->setValidator(amounts);
  ui.lineEdit_security_money->setValidator(amounts);
  ui.lineEdit_security_passwd->setEchoMode(QLineEdit::Password);
  ui.secToBankPwdLedt->setEchoMode(QLineEdit::Password);
  ui.lineEdit_security_passwd->setProperty("InputType", 3);
  ui.secToBankPwdLedt->setProperty("InputType", 3);
  ui.lineEdit_bank_money->setProperty("InputType", 2);
  ui.lineEdit_security_money->setProperty("InputType", 2);

  // The currency names are those the answers' cards carry.
  for (QComboBox* currencies : {ui.comboBox_bank_moneytype, ui.comboBox_security_moneytype}) {
    // fillBankCombo compares these texts with the currency name of each card, so a name written
    // differently would leave the bank list empty.
    currencies->addItems({GetBzName(0), GetBzName(1), GetBzName(2)});
    currencies->setCurrentIndex(0);
  }

  const QDateTime now = QDateTime::currentDateTime();
  for (QDateEdit* edit : {ui.dateEdit_bank_start, ui.dateEdit_bank_end}) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    CreditFunc::setCalendarLanguage(edit->calendarWidget());
  }
  // The range starts one month back. Qt moves a day the month lacks to that month's last one: 31
  // March gives the end of February.
  ui.dateEdit_bank_start->setDateTime(now.addMonths(-1));
  ui.dateEdit_bank_end->setDateTime(now);

  // The numbers given to switchClicked are tab positions, and keyPressEvent also takes 0 to mean
  // bank to broker.
  SwitchItem* bankToSecurity = ui.switchEx->AddNormalSwitch(tr("银行转券商"), [this] { switchClicked(0); });
  ui.switchEx->AddNormalSwitch(tr("券商转银行"), [this] { switchClicked(1); });
  ui.switchEx->SetCurSel(bankToSecurity, true);

  ui.switchex2->changeMode(CSwitchEx::ModeNavButton);
  m_fundItem = ui.switchex2->AddNormalSwitch(tr("资金查询"), [this] { ChangeTabWidgetIndex(0); });
  m_todayItem = ui.switchex2->AddNormalSwitch(tr("当日转账查询"), [this] { ChangeTabWidgetIndex(1); });
  m_historyItem = ui.switchex2->AddNormalSwitch(tr("银证转账查询"), [this] { ChangeTabWidgetIndex(2); });
  ui.switchex2->SetCurSel(m_fundItem, true);
  // The cast cuts off a fraction, so 1 is added first: 200.4 gives 201, not 200. fitResultHead
  // uses this width as its upper limit.
  m_tabsWidth = static_cast<int>(ui.switchex2->GetMaximumSize() + 1);
  ui.switchex2->setFixedWidth(m_tabsWidth);
  ui.switchex2->setLeastTextRoom(12);
  // Installed after the tab width is known, because a resize leads straight to fitResultHead,
  // which reads it.
  ui.widget->installEventFilter(this);
  initGridAndModel();

  // One guard for each direction: the two click handlers ask their own, so an open transfer one
  // way is not what holds back the other.
  m_bankGuard = new CSendGuard(this);
  m_bankGuard->addButton(ui.pushButton_bank_transfer);
  m_securityGuard = new CSendGuard(this);
  m_securityGuard->addButton(ui.pushButton_security_transfer);
  // The funds and today's transfers show what a transfer did.
  followAccountMoves([this] { askBalancesAgain(); });
}

// Only watches the resize; the event still goes on to the base class and to the widget.
bool CBankTransfer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui.widget && event->type() == QEvent::Resize) fitResultHead();
  return CCreditPage::eventFilter(watched, event);
}

// Places the result caption beside the tabs or, where it does not fit, in a row below them. With a
// room of 500, tabs of 420 and a spacing of 6, 74 pixels are left; a caption that needs 100 goes
// below.
void CBankTransfer::fitResultHead() {
  const int room = ui.widget->width();
  ui.switchex2->setFixedWidth(std::min(m_tabsWidth, room));
  // Taken after the fixed width is set, since it counts on the tabs' new width.
  const int beside = room - ui.switchex2->width() - ui.resultHead->horizontalSpacing();
  const bool below = beside < ui.label_result->minimumSizeHint().width();
  // Most resizes do not change the side, and the layout is then left alone.
  if (below == m_captionBelow) return;
  m_captionBelow = below;
  // Takes the label out of its old cell without deleting it; added again, it would otherwise be in
  // the layout twice.
  ui.resultHead->removeWidget(ui.label_result);
  if (below)
    ui.resultHead->addWidget(ui.label_result, 1, 0, 1, 2);
  else
    ui.resultHead->addWidget(ui.label_result, 0, 1);
}

// Makes the three models and ties the figure keepers to them, in this order because the keepers
// are given the finished models.
void CBankTransfer::initGridAndModel() {
  QList<DataType> fundTypes(std::begin(kFundTypes), std::end(kFundTypes));
  setUpModel(m_fundModel, ui.fundTable, kFundTitles, 6, fundTypes);
  QList<DataType> transferTypes;
  for (int i = 0; i < 10; ++i) transferTypes << CreditGrid::TextType;
  // Copied before the amount column changes below: today's grid gets a decimal amount, the history
  // grid keeps ten text columns. Swapping the two lines would change the history grid as well.
  QList<DataType> historyTypes = transferTypes;
  transferTypes[kAmountColumn] = CreditGrid::DecimalType;
  setUpModel(m_todayModel, ui.todayTable, kTransferTitles, 10, transferTypes);
  setUpModel(m_bankModel, ui.transferTable, kTransferTitles, 10, historyTypes);
  m_fundFigures.grid(m_fundModel);
  m_todayFigures.grid(m_todayModel);
  m_historyFigures.grid(m_bankModel);
  // The walk so far goes with a page that failed: the count of the rows
  // starts again.
  m_historyFigures.value(this, [this] {
    m_bankPublisher.start();
    m_bankRowCount = 0;
    m_bankPosStr.clear();
  });
  m_balanceFigures.label(ui.availableLbl, QStringLiteral("--"));
}

// textActivated comes only from a choice the user makes. Code that fills or resets these boxes has
// to refill the bank list itself.
void CBankTransfer::InitConnect() {
  connect(ui.comboBox_bank_fundid, &QComboBox::textActivated, this,
          &CBankTransfer::ChangeComboboxFundidChangeInto1);
  connect(ui.comboBox_bank_moneytype, &QComboBox::textActivated, this,
          &CBankTransfer::ChangeComboboxMoneyChangeInto1);
  connect(ui.comboBox_security_fundid, &QComboBox::textActivated, this,
          &CBankTransfer::ChangeComboboxFundidChangeInto2);
  connect(ui.comboBox_security_moneytype, &QComboBox::textActivated, this,
          &CBankTransfer::ChangeComboboxMoneyChangeInto2);
  connect(ui.pushButton_bank_query, &QPushButton::clicked, this, &CBankTransfer::OnclickedBankBtn);
  connect(ui.pushButton_bank_transfer, &QPushButton::clicked, this, &CBankTransfer::OnclickedBankTransferBtn);
  connect(ui.pushButton_security_transfer, &QPushButton::clicked, this,
          &CBankTransfer::OnclickedSecurityTransferBtn);
  connect(ui.pushButton_security_keybord, &QPushButton::clicked, this, &CBankTransfer::OnclickedKeyBordBtn);
  connect(ui.queryBtn, &QPushButton::clicked, this, &CBankTransfer::on_queryAvlBtn_clicked);
}

// Lists the banks that have a card for this account in this currency. Clearing first keeps a bank
// of the former account from staying selectable; an empty account leaves the list empty, and the
// transfer handlers then stop.
void CBankTransfer::fillBankCombo(QComboBox* bankCombo, const QString& fundId, const QString& currency) {
  bankCombo->clear();
  if (fundId.isEmpty()) return;
  for (const bankCarInfo& card : m_bankCards)
    if (card.fundId == fundId && card.currencyName == currency) bankCombo->addItem(card.bankName);
}

// The changed half comes with the signal and the other half from its box; the three handlers below
// follow the same pattern.
void CBankTransfer::ChangeComboboxFundidChangeInto1(const QString& fundId) {
  fillBankCombo(ui.comboBox_bank_into, fundId, ui.comboBox_bank_moneytype->currentText());
}

void CBankTransfer::ChangeComboboxMoneyChangeInto1(const QString& currency) {
  fillBankCombo(ui.comboBox_bank_into, ui.comboBox_bank_fundid->currentText(), currency);
}

void CBankTransfer::ChangeComboboxFundidChangeInto2(const QString& fundId) {
  fillBankCombo(ui.comboBox_security_into, fundId, ui.comboBox_security_moneytype->currentText());
}

void CBankTransfer::ChangeComboboxMoneyChangeInto2(const QString& currency) {
  fillBankCombo(ui.comboBox_security_into, ui.comboBox_security_fundid->currentText(), currency);
}

namespace {

// "[title]\n资金账号: A\n转账银行: B\n转账金额: M<unit>"
QString confirmation(const char* direction, const QString& account, const QString& bank, const QString& amount,
                     const QString& code) {
  // The three texts are put in by one arg call, so a "%1" inside a bank name is not replaced in
  // turn. An amount of 100 with code "0" reads "100元".
  return CBankTransfer::tr(direction).arg(account, bank, amount + unitOf(code));
}

}  // namespace

// Checks in order: the guard, the amount, the bank, then the user's yes. The values read here
// serve the checks and the question; the sending is left to OnReqBankToSecurity.
void CBankTransfer::OnclickedBankTransferBtn() {
  // A transfer is out, or one timed out and may have been made.
  if (!m_bankGuard->ready()) return;
  const QString account = ui.comboBox_bank_fundid->currentText();
  const QString bank = ui.comboBox_bank_into->currentText();
  const QString amount = ui.lineEdit_bank_money->text();
  const QString code = BzGetMoneyType(ui.comboBox_bank_moneytype->currentText());
  // An empty or malformed text converts to 0 and is refused here together with a typed zero.
  if (amount.toDouble() <= 0) {
    notice(tr("转账金额需 > 0!"));
    ui.lineEdit_bank_money->clear();
    return;
  }
  // The list is empty when the account has no card in the chosen currency.
  if (bank.isEmpty()) return;
  const QString text = confirmation("[银行转券商]\n资金账号: %1\n转账银行: %2\n转账金额: %3", account, bank, amount, code);
  if (CZoDialog::question(tr("委托"), text, QStringLiteral("确定"), QStringLiteral("取消"))) OnReqBankToSecurity();
}

// Follows the same path as the other direction, with a password that must be present and must
// encode before the user is asked.
void CBankTransfer::OnclickedSecurityTransferBtn() {
  if (!m_securityGuard->ready()) return;
  const QString account = ui.comboBox_security_fundid->currentText();
  const QString bank = ui.comboBox_security_into->currentText();
  const QString amount = ui.lineEdit_security_money->text();
  const QString code = BzGetMoneyType(ui.comboBox_security_moneytype->currentText());
  if (amount.toDouble() <= 0) {
    notice(tr("转账金额需 > 0!"));
    ui.lineEdit_security_money->clear();
    // A refused amount takes the typed password with it, so it has to be entered again.
    ui.lineEdit_security_passwd->clear();
    return;
  }
  if (ui.lineEdit_security_passwd->text().isEmpty()) {
    notice(tr("密码不能为空!"));
    return;
  }
  if (bank.isEmpty()) return;
  // A trial run whose result is dropped; only whether it is empty counts. Done before the
  // question, it spares the user confirming a transfer that could not be sent.
  if (EncodePasswordByPelvox(ui.lineEdit_security_passwd->text()).isEmpty()) {
    qInfo("CBankTransfer: no password encoder, the transfer is not sent");
    notice(noEncoderText());
    return;
  }
  const QString text = confirmation("[券商转银行]\n资金账号: %1\n转账银行: %2\n转账金额: %3", account, bank, amount, code);
  if (CZoDialog::question(tr("委托"), text, QStringLiteral("确定"), QStringLiteral("取消"))) OnReqSecurityToBank();
}

void CBankTransfer::OnclickedKeyBordBtn() {
  // A keyboard opened earlier closed when it lost activation; it goes with the page.
  m_keyBord = new KeyBord(this);
  // The keyboard's text replaces what the field holds; it is not appended.
  connect(m_keyBord, &KeyBord::signal_sendpasswd, this,
          [this](const QString& text) { ui.lineEdit_security_passwd->setText(text); });
  // In screen coordinates, 15 pixels below the field's upper edge, so the keyboard opens at the
  // field wherever the window stands.
  const QPoint corner = ui.lineEdit_security_passwd->mapToGlobal(QPoint(0, 15));
  m_keyBord->setGeometry(QRect(corner, QSize(180, 232)));
  m_keyBord->show();
  m_keyBord->raise();
  m_keyBord->activateWindow();
}

void CBankTransfer::switchClicked(int index) { ui.tabWidget_transfer->setCurrentIndex(index); }

// Shows a result page with its last caption text and queries it anew, so each visit brings fresh
// data.
void CBankTransfer::ChangeTabWidgetIndex(int index) {
  ui.tabWidget_query->setCurrentIndex(index);
  // The bounds keep -1, which a tab widget without a current page reports, from indexing the
  // texts. Such an index sends no query either.
  if (index >= FundPage && index <= HistoryPage) ui.label_result->setText(m_resultTexts[index]);
  if (index == 0)
    OnReqMoneyInfo();
  else if (index == 1)
    OnReqTodayTransfer();
  else if (index == 2)
    OnclickedBankBtn();
}

QString CBankTransfer::noEncoderText() {
  return tr("未找到资金密码加密组件，无法发送资金密码，转账未提交。");
}

void CBankTransfer::RefreshFormInfo() {
  // A transfer whose outcome is unknown waits for this refresh's answer.
  m_bankGuard->refreshAsked();
  m_securityGuard->refreshAsked();
  // Queries only the page in view. It comes after both refreshAsked calls, so the guards are
  // already waiting when the answer arrives.
  ChangeTabWidgetIndex(ui.tabWidget_query->currentIndex());
}

// Brings the page back to an empty state without sending a query. The currency boxes are left out,
// as their names are fixed when the page is built.
void CBankTransfer::ClearFormInfo() {
  InitValue();
  // This search also reaches the line edits inside the two date edits, which is why the dates are
  // set again further down.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->clear();
  for (QComboBox* list : {ui.comboBox_bank_fundid, ui.comboBox_security_fundid, ui.comboBox_bank_into,
                          ui.comboBox_security_into})
    list->clear();
  ui.label_result->setText(tr("查询结果"));
  const QDateTime now = QDateTime::currentDateTime();
  // Both ends are set to today here, unlike the month's range the page opens with.
  ui.dateEdit_bank_start->setDateTime(now);
  ui.dateEdit_bank_end->setDateTime(now);
}

// Return and the keypad's Enter act as the transfer button of the form in view, with the same
// checks and question. The event then goes on to the base class.
void CBankTransfer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (ui.tabWidget_transfer->currentIndex() == 0)
      OnclickedBankTransferBtn();
    else
      OnclickedSecurityTransferBtn();
  }
  CCreditPage::keyPressEvent(event);
}
