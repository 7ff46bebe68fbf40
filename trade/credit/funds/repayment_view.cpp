#include "trade/credit/funds/repayment_view.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/queries/contract_list_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/queries/query_margin_trading_view.h"
#include "trade/credit/queries/query_short_selling_view.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/send_guard.h"

namespace {

constexpr char kQueryTotalFuncId[] = "420913";
constexpr char kRepayContractFuncId[] = "420419";
constexpr int kTimeoutCode = -9999;

const QString kComboStyle = QStringLiteral("QComboBox{combobox-popup:0;}");


// The text before the first ":" of a contract item.
QString numberOfItem(const QString& item) { return item.section(QLatin1Char(':'), 0, 0); }

QLabel* formLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setAlignment(Qt::AlignCenter);
  label->setMaximumSize(200, 200);
  return label;
}

const bool registered = credit::registerPageMaker(
    "CRepaymentView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      return new CRepaymentView(trade, params, credit::pageArguments(row).value(QStringLiteral("mode")));
    });

}  // namespace

void Ui_CRepaymentView::setupUi(QWidget* page) {
  using V = CRepaymentView;
  page->setObjectName(QStringLiteral("CRepaymentView"));
  page->setWindowTitle(QStringLiteral("CRepaymentView"));
  page->setMinimumWidth(280);
  page->setFont(CreditGlobal::cjkFont(11));
  horizontalLayout = new QHBoxLayout(page);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setContentsMargins(1, 1, 1, 1);
  horizontalLayout->setSpacing(1);
  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFixedWidth(280);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setWidgetResizable(true);
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  repaymentVlayout = new QVBoxLayout();
  repaymentVlayout->setObjectName(QStringLiteral("repaymentVlayout"));
  repaymentVlayout->setSpacing(1);
  repaymentVlayout->setSizeConstraint(QLayout::SetFixedSize);

  QWidget* w = scrollAreaWidgetContents;
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(6);
  gridLayout->setColumnStretch(1, 1);
  moneyTypeLbl = formLabel(w, "moneyTypeLbl", V::tr("选择币种："));
  moneyTypeCombx = new QComboBox(w);
  moneyTypeCombx->setObjectName(QStringLiteral("moneyTypeCombx"));
  moneyTypeCombx->setStyleSheet(kComboStyle);
  moneyTypeCombx->addItems({V::tr("0：人民币"), V::tr("1：美元"), V::tr("2：港币")});
  repaymentOrderLbl = formLabel(w, "repaymentOrderLbl", V::tr("还款合约："));
  repayOrderCombx = new QComboBox(w);
  repayOrderCombx->setObjectName(QStringLiteral("repayOrderCombx"));
  repayOrderCombx->setStyleSheet(kComboStyle);
  repayOrderCombx->addItem(V::tr("全部"));
  repayAmountLbl = formLabel(w, "repayAmountLbl", V::tr("还款金额："));
  repayAmountDspx = new QDoubleSpinBox(w);
  repayAmountDspx->setObjectName(QStringLiteral("repayAmountDspx"));
  repayAmountDspx->setDecimals(2);
  repayAmountDspx->setMaximum(9999999999.0);
  // The field's text is sent as the amount: a plain number in any locale.
  QLocale plain = QLocale::c();
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  repayAmountDspx->setLocale(plain);
  repayAmountDspx->setButtonSymbols(QAbstractSpinBox::NoButtons);
  resetLbl = formLabel(w, "resetLbl", V::tr("重填"));
  resetLbl->setStyleSheet(QStringLiteral("color:#4A90E2;"));
  resetLbl->setCursor(Qt::PointingHandCursor);
  repayConfirmBtn = new QPushButton(V::tr("还款确认"), w);
  repayConfirmBtn->setObjectName(QStringLiteral("repayConfirmBtn"));
  const QList<QPair<QWidget*, QWidget*>> rows = {{moneyTypeLbl, moneyTypeCombx},
                                                 {repaymentOrderLbl, repayOrderCombx},
                                                 {repayAmountLbl, repayAmountDspx},
                                                 {resetLbl, repayConfirmBtn}};
  for (int r = 0; r < rows.size(); ++r) {
    gridLayout->addWidget(rows[r].first, r, 0);
    gridLayout->addWidget(rows[r].second, r, 1);
  }
  repaymentVlayout->addLayout(gridLayout);

  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  label = new QLabel(V::tr("还款金额:"), w);
  label->setObjectName(QStringLiteral("label"));
  repayValueLbl = new QLabel(w);
  repayValueLbl->setObjectName(QStringLiteral("repayValueLbl"));
  repayValueLbl->setCursor(Qt::PointingHandCursor);
  horizontalLayout_2->addWidget(label);
  horizontalLayout_2->addWidget(repayValueLbl, 1);
  repaymentVlayout->addLayout(horizontalLayout_2);
  repaymentVlayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  verticalLayout->addLayout(repaymentVlayout);
  verticalLayout->addStretch(1);
  scrollArea->setWidget(scrollAreaWidgetContents);
  horizontalLayout->addWidget(scrollArea);
}

CRepaymentView::CRepaymentView(QelmTrade::ITrade* trade, QString params, QString mode, QWidget* parent)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);
  m_pCaption = new CCreditCaption(this, true);

  m_bMargin = mode == QLatin1String("RZ");
  if (m_bMargin) {
    auto* list = new CQueryMarginTradingView(trade, params, this, false);
    list->enableShowDebtOnly();
    m_list = list;
    m_pCaption->setTitle(tr("信用-直接还款"));
  } else {
    auto* list = new CQueryShortSellingView(trade, params, this, false);
    list->enableShowDebtOnly();
    m_list = list;
    m_pCaption->setTitle(tr("信用-息费还款"));
  }
  m_listModel = m_list->model();
  ui.horizontalLayout->addWidget(m_list, 1);

  connect(m_listModel, &CommonTradeModel::dataUpdated, this, &CRepaymentView::dataUpdated);
  connect(m_list, &CContractListView::snoChosed, this, &CRepaymentView::onTableClicked);
  connect(ui.repayConfirmBtn, &QPushButton::clicked, this, &CRepaymentView::sendRepaymentReq);

  ui.repaymentVlayout->insertWidget(0, m_pCaption);
  ui.repayConfirmBtn->setStyleSheet(CreditGlobal::Style::BACKGROUND_RED + CreditGlobal::Style::BORDER_RADIUS);

  for (QWidget* watched : std::initializer_list<QWidget*>{ui.repayAmountDspx, ui.repayValueLbl, ui.resetLbl,
                                                          ui.repayConfirmBtn})
    watched->installEventFilter(this);
  ui.repayAmountDspx->setProperty("InputType", 2);
  // Empty until an amount is typed: the contract list's answers keep it.
  ui.repayAmountDspx->clear();
  QWidget::setTabOrder(ui.repayAmountDspx, ui.repayConfirmBtn);

  connect(ui.repayOrderCombx, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CRepaymentView::indexChanged);

  m_guard = new CSendGuard(this);
  m_guard->addButton(ui.repayConfirmBtn);
  followAccountMoves([this] { reload(); });
  // A failed total leaves no amount due: the label of "全部" goes blank.
  m_dueFigures.value(this, [this] {
    m_totalAmount.clear();
    if (ui.repayOrderCombx->currentIndex() <= 0) ui.repayValueLbl->clear();
  });
}

CRepaymentView::~CRepaymentView() {
  // The list goes first: its model's last signals reach no slot of a page
  // half gone.
  m_listModel->disconnect(this);
  delete m_list;
  m_list = nullptr;
  m_listModel = nullptr;
}

void CRepaymentView::RefreshFormInfo() {
  // What is owed now, asked again, tells a repayment whose outcome is unknown.
  m_guard->refreshAsked();
  reload();
}

void CRepaymentView::reload() {
  sendQueryTotalAmount();
  if (m_list) m_list->RefreshFormInfo();
}

bool CRepaymentView::handOver(QelmTrade::IRequest* request, const QString& title) {
  const char* funcid = request->GetStringParam("funcid", "");
  m_guard->begin(QString::fromUtf8(funcid ? funcid : ""));
  if (m_pTrade->RequestAsyn(request) >= 1) return true;
  m_guard->done();
  CreditFunc::information(title, tr("请求失败！"));
  return false;
}

QelmTrade::IRequest* CRepaymentView::prepare(const char* funcid) {
  if (!m_pTrade || !m_pSession) return nullptr;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, 2);
  if (!request) return nullptr;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  request->SetParam("fundid", info ? info->credit_fundid.c_str() : "", false);
  return request;
}

QString CRepaymentView::moneyType() const {
  switch (ui.moneyTypeCombx->currentIndex()) {
    case 1: return QLatin1String(CreditGlobal::CurrencyType::DOLLAR);
    case 2: return QLatin1String(CreditGlobal::CurrencyType::UKDOLLAR);
    default: return QLatin1String(CreditGlobal::CurrencyType::RMB);
  }
}

QString CRepaymentView::amountText() const {
  // A field still being edited shows what was typed ("1000"): read it as
  // the number it stands for, with its two decimals. An empty field stays
  // empty rather than falling back to the last value.
  if (ui.repayAmountDspx->text().isEmpty()) return QString();
  ui.repayAmountDspx->interpretText();
  return ui.repayAmountDspx->text();
}

QString CRepaymentView::contractNumber() const { return numberOfItem(ui.repayOrderCombx->currentText()); }

void CRepaymentView::sendQueryTotalAmount() {
  QelmTrade::IRequest* request = prepare(kQueryTotalFuncId);
  if (!request) return;
  request->SetParam("moneytype", CreditGlobal::CurrencyType::RMB, false);
  credit::onAnswer(request, this, &CRepaymentView::handleQueryTotalAmountRsp);
  qInfo("sendQueryTotalAmount funcid %s", kQueryTotalFuncId);
  if (m_pTrade->RequestAsyn(request) >= 1) return;
  m_guard->refreshAnswered(false);
  m_dueFigures.clear();
  sayDue(tr("请求失败！"));
}

void CRepaymentView::sendCashRepaymentReq() {
  QelmTrade::IRequest* request = prepare(CreditGlobal::RTSFuncID::CashRepayment);
  if (request) {
    request->SetParam("moneytype", (m_confirmed.set ? m_confirmed.moneyType : moneyType()).toUtf8().constData(),
                      false);
    request->SetParam("fundeffect", (m_confirmed.set ? m_confirmed.amount : amountText()).toUtf8().constData(),
                      false);
    request->SetParam("remark", "", false);
    credit::onAnswer(request, this, &CRepaymentView::handleCashRepaymentRsp);
    qInfo("sendCashRepaymentReq funcid %s", CreditGlobal::RTSFuncID::CashRepayment);
    handOver(request, tr("还款"));
  }
}

void CRepaymentView::sendRepaymentByStockReq() {
  QelmTrade::IRequest* request = prepare(kRepayContractFuncId);
  if (!request) return;
  const Confirmed form{true, moneyType(), amountText(), contractNumber(),
                       m_orderData.value(QStringLiteral("orderdate"))};
  const Confirmed& c = m_confirmed.set ? m_confirmed : form;
  request->SetParam("moneytype", c.moneyType.toUtf8().constData(), false);
  request->SetParam("orderdate", c.orderDate.toUtf8().constData(), false);
  request->SetParam("ordersno", c.contract.toUtf8().constData(), false);
  request->SetParam("fundeffect", c.amount.toUtf8().constData(), false);
  request->SetParam("remark", "0", false);
  credit::onAnswer(request, this, &CRepaymentView::handleRepaymentByStockRsp);
  qInfo("sendRepaymentByStockReq funcid %s", kRepayContractFuncId);
  handOver(request, tr("提示"));
}

void CRepaymentView::sendRepaymentReq() {
  // A repayment is out, or one timed out and may have been made.
  if (!m_guard->ready()) return;
  const QString amount = amountText();
  // An amount of nothing repays nothing.
  if (amount.isEmpty() || ui.repayAmountDspx->value() <= 0) {
    CreditFunc::information(tr("还款"), tr("请输入还款金额！"));
    return;
  }
  const QString message = tr("还款币种：") + QStringLiteral("%1\n").arg(ui.moneyTypeCombx->currentText().mid(2)) +
                          tr("还款金额：") + amount + tr("元\n");
  const bool byContract = ui.repayOrderCombx->currentIndex() != 0;
  const Confirmed asked{true, moneyType(), amount, byContract ? contractNumber() : QString(),
                        m_orderData.value(QStringLiteral("orderdate"))};
  if (!CZoDialog::question(tr("还款"), tr("还款"), message, 3, tr("确定"), tr("取消"))) return;
  m_confirmed = asked;
  // The amount stays until the repayment is made: a refusal or a time-out
  // leaves it to be read or sent again (the lock keeps it from going twice).
  m_sent.remember({ui.repayOrderCombx, ui.repayAmountDspx});
  if (byContract)
    sendRepaymentByStockReq();
  else
    sendCashRepaymentReq();
  m_confirmed = Confirmed();
}

void CRepaymentView::handleCashRepaymentRsp(const QelmTrade::IResponse* rsp) { handleRepaymentRsp(rsp); }

void CRepaymentView::handleRepaymentByStockRsp(const QelmTrade::IResponse* rsp) { handleRepaymentRsp(rsp); }

void CRepaymentView::handleRepaymentRsp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  QelmTrade::ILoginSession* session = m_pSession;
  // What is owed now, once the notice is read (every page of the account).
  const auto owedAgain = [this, session] { credit::later(this, [session] { credit::AccountMoves::tell(session); }); };
  if (m_guard->answered(rsp)) {
    // The repayment may have been made: never invite a second one on a
    // time-out, show what is owed now instead.
    credit::later(this, [this] { CreditFunc::information(tr("还款"), tr("还款请求超时，结果未知，请刷新后确认"), this); },
                  credit::After::Notice);
    owedAgain();
    return;
  }
  if (!rsp->success()) {
    const QString text = credit::refusalText(tr("还款失败"), rsp);
    credit::later(this, [this, text] { CZoDialog::information(tr("还款"), text, tr("确定"), this); },
                  credit::After::Notice);
    return;
  }
  // An amount typed for the next repayment meanwhile stays.
  if (m_sent.unchanged()) {
    ui.repayAmountDspx->clear();
    ui.repayAmountDspx->setFocus(Qt::OtherFocusReason);
  }
  if (!rsp->is_array()) return;
  QString applied;
  const int rows = rsp->GetArraySize();
  for (int r = 0; r < rows; ++r) applied = credit::shownField(rsp, r, "fundeffect");
  credit::later(this,
                [this, applied] {
                  CreditFunc::information(tr("还款结果"), tr("还款成功，实际还款金额为：") + applied, this);
                },
                credit::After::Notice);
  owedAgain();
}

void CRepaymentView::handleQueryTotalAmountRsp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  m_guard->refreshAnswered(rsp->success());
  if (m_dueFigures.failed(rsp)) {
    handleRspErr(rsp);
    return;
  }
  sayDue(QString());
  // The last row's amount; one the row does not give is not known: "--",
  // never a blank. No rows keep what was shown.
  const int rows = rsp->GetArraySize();
  if (rows < 1) return;
  const QString value = credit::amountText(credit::answerNumber(rsp, rows - 1, "fpaybal"), 2);
  m_totalAmount = value;
  if (ui.repayOrderCombx->currentIndex() <= 0) ui.repayValueLbl->setText(value);
}

// What is owed is this page's own figure: a failure to read it stays on
// the page, in its caption, and no box goes over whatever page is in view.
void CRepaymentView::handleRspErr(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  sayDue(rsp->errorcode() == kTimeoutCode ? tr("应还金额查询超时...")
                                          : credit::refusalText(tr("应还金额查询失败"), rsp));
}

void CRepaymentView::sayDue(const QString& text) { m_pCaption->form().queryResult->setText(text); }

void CRepaymentView::dataUpdated(int count) {
  // The list failed (a time-out, a refusal) or was emptied: the contract
  // chosen keeps its item, but what it owes was an earlier answer's.
  if (count == -1 || count == -3) {
    if (ui.repayOrderCombx->currentIndex() > 0) ui.repayValueLbl->clear();
    return;
  }
  if (count < 0) return;
  const QString kept = numberOfItem(ui.repayOrderCombx->currentText());
  int shown = 0;
  {
    const QSignalBlocker block(ui.repayOrderCombx);
    ui.repayOrderCombx->clear();
    ui.repayOrderCombx->addItem(tr("全部"));
    if (count != 0) ui.repayOrderCombx->addItems(getAllSNO());
    for (int i = 1; !kept.isEmpty() && i < ui.repayOrderCombx->count(); ++i)
      if (numberOfItem(ui.repayOrderCombx->itemText(i)) == kept) shown = i;
    ui.repayOrderCombx->setCurrentIndex(shown);
  }
  // A refreshed list keeps the contract chosen and the amount typed; only
  // a contract that is gone starts the form over.
  if (shown > 0 || kept.isEmpty() || kept == tr("全部"))
    showOwed(shown);
  else
    indexChanged(shown);
}

void CRepaymentView::onTableClicked(const QString& sno) {
  for (int i = 0; i < ui.repayOrderCombx->count(); ++i) {
    if (numberOfItem(ui.repayOrderCombx->itemText(i)) != sno) continue;
    ui.repayOrderCombx->setCurrentIndex(i);
    return;
  }
}

void CRepaymentView::indexChanged(int index) {
  ui.repayAmountDspx->clear();
  showOwed(index);
}

void CRepaymentView::showOwed(int index) {
  if (index <= 0) {
    m_orderData.clear();
    ui.repayValueLbl->setText(m_totalAmount);
    return;
  }
  m_orderData = m_listModel ? m_listModel->getOrderDataBySNO(contractNumber()) : QMap<QString, QString>();
  ui.repayValueLbl->setText(m_orderData.value(QStringLiteral("repay")));
}

void CRepaymentView::resetInput() {
  ui.repayAmountDspx->clear();
  ui.repayAmountDspx->setFocus(Qt::OtherFocusReason);
}

QStringList CRepaymentView::getAllSNO() const { return m_listModel ? m_listModel->getAllSNO() : QStringList(); }

bool CRepaymentView::eventFilter(QObject* watched, QEvent* event) {
  const bool keyReturn = event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (watched == ui.repayAmountDspx && keyReturn) {
    if (!ui.repayAmountDspx->text().isEmpty()) ui.repayConfirmBtn->setFocus(Qt::TabFocusReason);
  } else if (watched == ui.resetLbl && press) {
    resetInput();
    return true;
  } else if (watched == ui.repayConfirmBtn && keyReturn) {
    sendRepaymentReq();
    ui.repayAmountDspx->setFocus(Qt::BacktabFocusReason);
  } else if (watched == ui.repayValueLbl && press) {
    // "--" is no amount to take over.
    if (const std::optional<credit::Amount> due = credit::numberOf(ui.repayValueLbl->text()))
      ui.repayAmountDspx->setValue(due->toDouble());
  }
  return CCreditPage::eventFilter(watched, event);
}
