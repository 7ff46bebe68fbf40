/*
 * Drives one order form that serves three operations: repaying with securities, moving collateral
 * out of the credit account and moving it in. The constructor picks a row of kModes, which sets
 * the texts, the button colour, the order flag and the account side. A complete stock code starts
 * a query whose rows become the choice of holder accounts; the chosen one then shows its quantity,
 * taken from that row or, for repayment, from a second query. Confirming checks the form, asks the
 * user and sends the order under m_guard, which holds back another order while the outcome is
 * open. The combo box, m_secuidList and m_stockRows are filled in the same order, so one index
 * serves all three.
 */
#include "trade/credit/funds/collateral_and_repayment_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/orders/query_trade_info_view.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/shell/translator.h"

namespace {

using V = CCollateralAndRepaymentView;

// The first entry doubles as the fallback for an unknown mode, so reordering the table changes
// that fallback. The texts are source strings merely marked for translation: the table exists
// before a translator can be installed, and the constructor passes them through tr(). Their
// context must stay the class name, or tr() would not find them.
const V::Mode kModes[] = {
    {"XQHQ", "sec_repayment", "现券还券", QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "信用-现券还券"),
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "还券数量："),
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "还券"), "0[",
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "[可还券：%1 股]"), true, false},
    {"DBZC", "collateral_to_regular", "担保品转出", QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "信用-担保品转出"),
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "转出数量："),
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "转出"), "0t",
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "[最大可转出：%1 股]"), false, false},
    {"DBZR", "collateral_to_credit", "担保品转入", QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "信用-担保品转入"),
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "转入数量："),
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "转入"), "0s",
     QT_TRANSLATE_NOOP("CCollateralAndRepaymentView", "[最大可转入：%1 股]"), false, true},
};

// An answer with this error code gets a timeout text; other failures are worded by refusalText or
// gatewayText.
constexpr int kTimedOut = -9999;
constexpr char kTransferInFuncId[] = "410427";

using creditquery::gatewayText;

// A field that comes back null is turned into an empty string, so callers can test isEmpty() and
// need no null check.
QString field(const QelmTrade::IResponse* rsp, int row, const char* name) {
  const char* text = rsp->GetArrayStringField(row, name, nullptr);
  return QString::fromUtf8(text ? text : "");
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// The initialiser runs before main(), so the page can be made by name without a call from
// elsewhere. The constant exists for that side effect, and dropping it as unused would unregister
// the page.
const bool registered = credit::registerPageMaker(
    "CCollateralAndRepaymentView",
    [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) -> CZoTradePage* {
      return new CCollateralAndRepaymentView(trade, params, credit::pageArguments(row).value(QStringLiteral("mode")));
    });

}  // namespace

// Builds the widgets common to the three modes. The quantity label, the button and the available
// quantity stay without text here, because their wording depends on the mode and is set later.
// Texts go through V::tr so that they share the page's translation context.
void Ui_CCollateralAndRepaymentView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CCollateralAndRepaymentView"));
  page->setFont(CreditGlobal::cjkFont(11));
  horizontalLayout = new QHBoxLayout(page);
  horizontalLayout->setSpacing(6);
  horizontalLayout->setContentsMargins(1, 1, 1, 1);
  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFixedWidth(280);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setWidgetResizable(true);
  // Created without a parent; scrollArea takes ownership in setWidget below.
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  verticalLayout = new QVBoxLayout(scrollAreaWidgetContents);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  QWidget* w = scrollAreaWidgetContents;

  stkCodeLbl = label(w, "stkCodeLbl", V::tr("证券代码："));
  stkCodeLedt = new XLineEdit(w);
  stkCodeLedt->setObjectName(QStringLiteral("stkCodeLedt"));
  stkNameLbl = label(w, "stkNameLbl", V::tr("证券名称："));
  stkNameShowLbl = label(w, "stkNameShowLbl", QString());
  secuidLbl = label(w, "secuidLbl", V::tr("股东代码："));
  secuidCombx = new QComboBox(w);
  secuidCombx->setObjectName(QStringLiteral("secuidCombx"));
  secuidCombx->setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
  numberLbl = label(w, "numberLbl", QString());
  numberLedt = new QLineEdit(w);
  numberLedt->setObjectName(QStringLiteral("numberLedt"));
  resetLbl = label(w, "resetLbl", V::tr("重填"));
  resetLbl->setStyleSheet(QStringLiteral("color:#4A90E2;"));
  resetLbl->setCursor(Qt::PointingHandCursor);
  resetLbl->setAlignment(Qt::AlignCenter);
  confirmBtn = new QPushButton(w);
  confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
  btnsHlayout = new QHBoxLayout();
  btnsHlayout->setObjectName(QStringLiteral("btnsHlayout"));
  btnsHlayout->addWidget(confirmBtn);

  // The four pairs fill grid rows 0 to 3, and the reset label and button take row 4 by a literal
  // number. A fifth pair would land on that row unless the two calls after the loop move down as
  // well.
  const QList<QPair<QLabel*, QWidget*>> rows = {
      {stkCodeLbl, stkCodeLedt}, {stkNameLbl, stkNameShowLbl}, {secuidLbl, secuidCombx}, {numberLbl, numberLedt}};
  for (int r = 0; r < rows.size(); ++r) {
    gridLayout->addWidget(rows[r].first, r, 0, Qt::AlignCenter);
    gridLayout->addWidget(rows[r].second, r, 1);
  }
  gridLayout->addWidget(resetLbl, 4, 0, Qt::AlignCenter);
  gridLayout->addLayout(btnsHlayout, 4, 1);
  verticalLayout->addLayout(gridLayout);

  availableVolumeLbl = label(w, "availableVolumeLbl", QString());
  verticalLayout->addWidget(availableVolumeLbl);
  verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  // Comes after the layout is set on the contents widget: QScrollArea does not show a widget
  // properly if its layout is added after setWidget.
  scrollArea->setWidget(scrollAreaWidgetContents);
  horizontalLayout->addWidget(scrollArea);
}

// Compares the mode with each table entry and returns a reference into the static table, which
// stays valid for the whole run. An empty mode matches nothing and gives the repayment entry.
const V::Mode& CCollateralAndRepaymentView::modeOf(const QString& mode) {
  for (const Mode& m : kModes)
    if (mode == QLatin1String(m.mode)) return m;
  qWarning("CCollateralAndRepaymentView: unknown mode, securities repayment taken");
  return kModes[0];
}

CCollateralAndRepaymentView::CCollateralAndRepaymentView(QelmTrade::ITrade* trade, QString params, QString mode,
                                                         QWidget* parent)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);
  m_caption = new CCreditCaption(this, true);
  m_caption->hideRstLbl();
  // Position 0 puts the caption above the grid that setupUi has already added to this layout.
  ui.verticalLayout->insertWidget(0, m_caption);

  // The mode is copied into members before anything uses it: createTradeInfoView needs m_toCredit,
  // and the later queries read m_bsflag, m_mode and m_availFormat. Reading m.mode back rather than
  // the argument means that an unknown mode is stored as XQHQ.
  const Mode& m = modeOf(mode);
  m_mode = QLatin1String(m.mode);
  m_operation = QString::fromUtf8(m.operation);
  m_title = tr(m.title);
  m_bsflag = QLatin1String(m.bsflag);
  m_availFormat = tr(m.availFormat);
  m_toCredit = m.toCredit;
  createTradeInfoView(params, !m_toCredit);

  m_caption->setTitle(m_title);
  ui.numberLbl->setText(tr(m.numberLabel));
  ui.confirmBtn->setText(tr(m.buttonText));
  ui.confirmBtn->setStyleSheet(styleSheet() + CreditGlobal::Style::BORDER_RADIUS +
                               (m.red ? CreditGlobal::Style::BACKGROUND_RED : CreditGlobal::Style::BACKGROUND_BLUE) +
                               CreditGlobal::Style::FONT_COLOR_WRITE);

  connect(ui.confirmBtn, &QPushButton::clicked, this, &V::sendSecRepaymentReq);
  connect(ui.stkCodeLedt, &XLineEdit::stockCodeComplete, this, &V::stockCodeDone);
  connect(ui.secuidCombx, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &V::indexChanged);
  // These three widgets send their events through eventFilter, which handles the stale name, the
  // Enter key and the click on the reset label.
  for (QWidget* watched : std::initializer_list<QWidget*>{ui.stkCodeLedt, ui.numberLedt, ui.resetLbl})
    watched->installEventFilter(this);

  QWidget::setTabOrder(ui.stkCodeLedt, ui.secuidCombx);
  QWidget::setTabOrder(ui.secuidCombx, ui.numberLedt);
  QWidget::setTabOrder(ui.numberLedt, ui.confirmBtn);
  // The range stops at 1000000000, which still fits an int. It lets 0 through, so checkBeforeSend
  // has to refuse that itself. The edit owns the validator.
  ui.numberLedt->setValidator(new QIntValidator(0, 1000000000, ui.numberLedt));
  ui.stkCodeLedt->setProperty("InputType", 3);
  ui.numberLedt->setProperty("InputType", 1);
  m_queryState = 0;

  m_guard = new CSendGuard(this);
  m_codeFigures.label(ui.stkNameShowLbl);
  m_codeFigures.label(ui.availableVolumeLbl);
  // Drops the combo box and the three containers behind it together, so that no holder account of
  // an earlier code keeps a market or row. The combo box emits index -1 when cleared, which
  // indexChanged ignores.
  m_codeFigures.value(this, [this] {
    ui.secuidCombx->clear();
    m_secuidMarket.clear();
    m_stockRows.clear();
    m_secuidList.clear();
  });
  // This group is given the quantity label alone, so the holder accounts are outside its reach.
  // The same label is also in m_codeFigures, since a quantity means nothing without its stock.
  m_availableFigures.label(ui.availableVolumeLbl);
  m_guard->addButton(ui.confirmBtn);
  // The container's refresh shows what a move that timed out did.
  connect(m_tradeInfoView, &CQueryTradeInfoView::refreshAsked, m_guard, &CSendGuard::refreshAsked);
  m_guard->follow(m_tradeInfoView);
  followAccountMoves([this] { askAvailableAgain(); });
}

CCollateralAndRepaymentView::~CCollateralAndRepaymentView() {
  // The selection dialog is not given this page as parent, so it has to be deleted by hand.
  // Deleting a null pointer is harmless if no dialog was ever opened.
  delete m_selectDialog;
  // The container is a child: it goes with the page.
}

void CCollateralAndRepaymentView::RefreshFormInfo() {
  m_guard->refreshAsked();
  refreshTradeInfo();
  // The quantity shown is one of before: a move may have changed it.
  askAvailableAgain();
}

// Picks the ordinary or the credit fund account of the logged-in user. Without a session or user
// the result is an empty array, never null, so constData() can always be called on it.
QByteArray CCollateralAndRepaymentView::fundAccount(bool ordinary) const {
  const QelmTrade::UserInfo* info = m_pSession ? m_pSession->GetUserInfo() : nullptr;
  if (!info) return QByteArray();
  return QByteArray::fromStdString(ordinary ? info->fundid : info->credit_fundid);
}

void CCollateralAndRepaymentView::stockCodeDone(const QString& code) {
  // A call that does not come from the code edit is ignored if it brings the code already shown.
  // The edit's own signal passes even then, so completing the same code again repeats the query.
  if (sender() != ui.stkCodeLedt && ui.stkCodeLedt->text() == code) return;
  ui.stkCodeLedt->setText(code);
  sendQueryStockInfoReq();
  ui.numberLedt->setFocus(Qt::OtherFocusReason);
}

void CCollateralAndRepaymentView::sendQueryStockInfoReq() {
  // State 1 means a stock query is out, and a further one is dropped, not queued. A null answer
  // still moves the state to 2, so that the next query can go.
  if (m_queryState == 1 || !m_pTrade || !m_pSession) return;
  const char* funcid = CreditGlobal::RTSFuncID::QueryStockInfo;
  // The second argument must agree with the fund account: 1 goes with the ordinary account and 2
  // with the credit one, here and in the other two senders.
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, m_toCredit ? 1 : 2);
  if (!request) return;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  request->SetParam("fundid", fundAccount(m_toCredit).constData(), false);
  request->SetParam("stkcode", ui.stkCodeLedt->text().toUtf8().constData(), false);
  request->SetParam("bsflag", m_bsflag.toUtf8().constData(), false);
  request->SetParam("custid", info ? info->custid.c_str() : "", false);
  // The state and the answer handler are both set before the request goes out, so an early answer
  // finds them ready.
  m_queryState = 1;
  credit::onAnswer(request, this, &V::handleQueryStockInfoResp);
  qInfo("sendQueryStockInfoReq funcid %s", funcid);
  // The request belongs to the trader from here on.
  if (m_pTrade->RequestAsyn(request) < 1) {
    // No answer will come to end state 1, so it is undone here; otherwise the check at the top
    // would refuse later queries.
    m_queryState = 0;
    m_codeFigures.clear();
    CZoDialog::requestError();
  }
}

void CCollateralAndRepaymentView::handleQueryStockInfoResp(const QelmTrade::IResponse* rsp) {
  m_queryState = 2;
  if (!rsp) return;
  if (m_codeFigures.failed(rsp)) {
    sayInCaption(rsp->errorcode() == kTimedOut ? tr("证券信息查询超时...")
                                               : credit::refusalText(tr("证券信息查询失败"), rsp));
    return;
  }
  sayInCaption(QString());
  // The selection dialog runs a nested loop; the answer is the handler's
  // own copy (onAnswer), which outlives it.
  const QelmTrade::IResponse* answer = rsp;
  // Taken and cleared at once, so the kept account counts for this answer alone. A code entered
  // later opens the selection again.
  const QString keptHolder = m_keptHolder;
  m_keptHolder.clear();
  ui.secuidCombx->blockSignals(true);
  ui.secuidCombx->clear();
  ui.secuidCombx->blockSignals(false);
  m_secuidMarket.clear();
  m_stockRows.clear();
  m_secuidList.clear();

  const int rows = answer->GetArraySize();
  for (int r = 0; r < rows; ++r) {
    const QString market = field(answer, r, "market");
    const QString holder = field(answer, r, "secuid");
    QStringList accounts;
    // A row of one holder account is that account's own quantity; only a
    // row of the whole market stands for each of its credit accounts.
    if (m_toCredit || !holder.isEmpty())
      accounts << holder;
    // A row without market names no holder account (the session would list all of them).
    else if (!market.isEmpty() && m_pSession)
      accounts = m_pSession->GetCreditGdInfo(market.toUtf8().constData());
    // Turns one answer row into one entry per holder account, with the same quantity. For a
    // transfer out, a row with a market, no secuid and two credit accounts in that market gives
    // entries 0 and 1, and the user is then asked to choose.
    for (const QString& secuid : accounts) {
      m_stockRows.append({CreditGlobal::CHECK_STATE::OFF, field(answer, r, "stkcode"),
                          CTranslator::format(field(answer, r, "stkname")), secuid,
                          field(answer, r, "stkavl"), CreditFunc::parseMarket(market)});
      m_secuidList.append(secuid);
      m_secuidMarket.insert(secuid, market);
    }
  }

  // Asked again for the holder account shown: that one, without asking.
  int chosen = keptHolder.isEmpty() ? -1 : m_secuidList.indexOf(keptHolder);
  if (chosen < 0 && m_stockRows.size() >= 2) {
    // The page holds one dialog at a time, so the earlier one is freed before the pointer is
    // overwritten.
    delete m_selectDialog;
    m_selectDialog = new XSelectDialog(false);
    QVector<QString> headers = {tr("选择:check"),   tr("证券代码:string"), tr("证券名称:string"),
                                tr("股东代码:string"), tr("可用数量:int"),  tr("市场:string")};
    m_selectDialog->setHeaders(headers);
    m_selectDialog->setData(m_stockRows);
    m_selectDialog->exec();
    chosen = m_selectDialog->getValue();
  }
  // Covers a single row, where nobody was asked, and a selection that gives no valid index: both
  // take the first row. With no rows at all chosen is also 0, so the empty checks below must come
  // before m_stockRows is indexed with it.
  if (chosen < 0 || chosen >= m_stockRows.size()) chosen = 0;

  // For a transfer in, a row is kept even when its secuid is empty, so an empty holder in column 3
  // is treated like no row at all: the stock is not held.
  if (m_toCredit && (m_stockRows.isEmpty() || m_stockRows[chosen][3].isEmpty())) {
    notice(tr("未持有该证券，无法进行担保品转入！"));
    resetInput();
    return;
  }
  if (m_stockRows.isEmpty()) {
    // No credit holder account in the answer's markets: nothing to choose.
    notice(tr("未查询到该证券的信用股东账户"));
    resetInput();
    return;
  }

  // Signals stay blocked because adding items would select entry 0 and, for repayment, send a
  // query for the wrong account. indexChanged is then called once by hand for the chosen row.
  ui.secuidCombx->blockSignals(true);
  ui.secuidCombx->addItems(m_secuidList);
  ui.secuidCombx->setCurrentIndex(chosen);
  ui.secuidCombx->blockSignals(false);
  indexChanged(chosen);

  const QVector<QString>& candidate = m_stockRows[chosen];
  ui.stkNameShowLbl->setText(candidate[2]);
  if (m_mode != QLatin1String("XQHQ")) showAvailable(candidate[4]);
  // A quantity of any length counts; none is one that is no number or 0.
  const std::optional<credit::Amount> available = credit::numberOf(candidate[4]);
  // A missing quantity warns the user here but leaves the form filled; the repayment figure itself
  // comes from the query that indexChanged has just sent.
  if (m_mode == QLatin1String("XQHQ") && (!available || available->sign() == 0)) {
    const QString text = tr("您的账户中没有查到 %1 的可用数量，无法还券").arg(ui.stkNameShowLbl->text());
    credit::later(this, [text] { CreditFunc::information(tr("提示"), text); }, credit::After::Notice);
  }
  m_queryState = 2;
}

void CCollateralAndRepaymentView::showAvailable(const QString& quantity) {
  // For example, the untranslated repayment format with 300 gives "[可还券：300 股]". An empty quantity
  // leaves the place of %1 blank.
  ui.availableVolumeLbl->setText(m_availFormat.arg(quantity));
}

void CCollateralAndRepaymentView::indexChanged(int index) {
  // Clearing the combo box reports -1, and that must not reach m_stockRows.
  if (index < 0 || index >= m_stockRows.size()) return;
  ui.stkNameShowLbl->setText(m_stockRows[index][2]);
  // For repayment the row's stkavl is not shown; the limit is asked for by account. The transfers
  // show column 4, stkavl, directly.
  if (m_mode == QLatin1String("XQHQ"))
    sendQueryCanBuy();
  else
    showAvailable(m_stockRows[index][4]);
}

void CCollateralAndRepaymentView::sendQueryCanBuy() {
  if (!m_pTrade || !m_pSession) return;
  const char* funcid = CreditGlobal::RTSFuncID::QueryCanBuy;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, 2);
  if (!request) return;
  const QString secuid = ui.secuidCombx->currentText();
  request->SetParam("fundid", fundAccount(false).constData(), false);
  request->SetParam("stkcode", ui.stkCodeLedt->text().toUtf8().constData(), false);
  request->SetParam("bsflag", m_bsflag.toUtf8().constData(), false);
  request->SetParam("secuid", secuid.toUtf8().constData(), false);
  // The market is looked up by the account text shown in the combo box. An account that is not in
  // the map gives an empty market.
  request->SetParam("market", m_secuidMarket.value(secuid).toUtf8().constData(), false);
  request->SetParam("price", "", false);
  request->SetParam("credittype", "0", false);
  credit::onAnswer(request, this, &V::handleQueryCanBuy);
  qInfo("sendQueryCanBuy funcid %s", funcid);
  if (m_pTrade->RequestAsyn(request) >= 1) return;
  m_availableFigures.clear();
  CZoDialog::requestError();
}

void CCollateralAndRepaymentView::handleQueryCanBuy(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  if (m_availableFigures.failed(rsp)) {
    sayInCaption(rsp->errorcode() == kTimedOut ? tr("可用数量查询超时...")
                                               : credit::refusalText(tr("可用数量查询失败"), rsp));
    return;
  }
  sayInCaption(QString());
  const int rows = rsp->GetArraySize();
  // The last row of the answer counts. Without rows the quantity is shown blank, not as 0.
  showAvailable(rows > 0 ? field(rsp, rows - 1, "maxstkqty") : QString());
}

// Returns true when the code has six characters, the quantity is above zero and the user agrees to
// the summary. Text that is no number converts to 0 and is refused along with 0 itself.
bool CCollateralAndRepaymentView::checkBeforeSend() {
  const QString notice = tr("提示"), ok = tr("确定");
  if (ui.stkCodeLedt->text().length() != 6) {
    CZoDialog::information(notice, tr("请输入完整的股票代码！"), ok, this);
    return false;
  }
  // A quantity of nothing is no move.
  if (ui.numberLedt->text().isEmpty() || ui.numberLedt->text().toLongLong() <= 0) {
    CZoDialog::information(notice, tr("请输入数量！"), ok, this);
    return false;
  }
  QString caption = m_title;
  caption.remove(QStringLiteral("Credit - "));
  // Names the holder account the order goes with.
  const QString text = tr("【%1】\n股票名称：%2\n股东代码：%3\n股票数量：%4股")
                           .arg(caption, ui.stkNameShowLbl->text(), ui.secuidCombx->currentText(), ui.numberLedt->text());
  return CZoDialog::question(caption, text, tr("确定"), tr("取消"));
}

void CCollateralAndRepaymentView::sendSecRepaymentReq() {
  // An order is out, or one timed out and may have been made.
  if (!m_guard->ready() || !checkBeforeSend()) return;
  if (!m_pTrade || !m_pSession) return;
  // Both flags move securities from the credit side, so they share one function id, the credit
  // fund account and the three empty opp fields. The remaining flag, 0s, starts from the ordinary
  // account and uses kTransferInFuncId.
  const bool credit = m_bsflag == QLatin1String("0t") || m_bsflag == QLatin1String("0[");
  const char* funcid = credit ? CreditGlobal::RTSFuncID::SecRepayment : kTransferInFuncId;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, credit ? 2 : 1);
  // Returning here is harmless to the form, because the guard has not begun yet.
  if (!request) return;
  const QString secuid = ui.secuidCombx->currentText();
  if (credit) {
    request->SetParam("oppfundid", "", false);
    request->SetParam("oppsecuid", "", false);
    request->SetParam("oppseat", "", false);
  }
  request->SetParam("fundid", fundAccount(!credit).constData(), false);
  request->SetParam("stkcode", ui.stkCodeLedt->text().toUtf8().constData(), false);
  request->SetParam("bsflag", m_bsflag.toUtf8().constData(), false);
  request->SetParam("secuid", secuid.toUtf8().constData(), false);
  request->SetParam("market", m_secuidMarket.value(secuid).toUtf8().constData(), false);
  // The text is converted to a number and back, so 0100 goes out as 100.
  request->SetParam("orderqty", QByteArray::number(ui.numberLedt->text().toLongLong()).constData(), false);
  credit::onAnswer(request, this, &V::handleSecRepaymentResp);
  // The guard begins and the form's contents are remembered before sending, so the answer handler
  // can rely on both however soon it runs. If sending fails, done() below ends the guarded order,
  // as no answer will.
  m_guard->begin(QLatin1String(funcid));
  m_sent.remember({ui.stkCodeLedt, ui.secuidCombx, ui.numberLedt});
  if (m_pTrade->RequestAsyn(request) < 1) {
    m_guard->done();
    CZoDialog::requestError();
    return;
  }
  qInfo("sendSecRepaymentReq funcid %s", funcid);
}

void CCollateralAndRepaymentView::handleSecRepaymentResp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  QelmTrade::ILoginSession* session = m_pSession;
  // Tells of an account move after a success and after an unknown outcome, since either may have
  // changed the holdings. A plain refusal skips it.
  const auto moved = [this, session] { credit::later(this, [session] { credit::AccountMoves::tell(session); }); };
  // True here means the outcome is unknown, so this branch comes before the success test and
  // neither resets the form nor reports a failure.
  if (m_guard->answered(rsp)) {
    // Made or not: today's orders tell; the form stays locked meanwhile,
    // and the quantity it showed is asked again.
    const QString text = tr("%1请求超时，结果未知，请查询当日委托确认").arg(m_operation);
    credit::later(this, [this, text] { CreditFunc::information(tr("提示"), text, this); }, credit::After::Notice);
    credit::askAgain(m_pTrade, this, [this] {
      if (m_tradeInfoView) m_tradeInfoView->refreshEntrust();
    });
    moved();
    return;
  }
  if (!rsp->success()) {
    if (rsp->errorcode() == kTimedOut)
      handleErrRsp(rsp);
    else
      notice(credit::refusalText(tr("%1失败").arg(m_operation), rsp));
    return;
  }
  // A form the user filled again meanwhile is a new order's: it stays.
  if (m_sent.unchanged()) resetInput();
  const int rows = rsp->GetArraySize();
  // A success without rows has no contract number to show, so the message is left out, but the
  // lists are still refreshed.
  if (rows > 0) {
    const QString text = tr("操作成功!\n合同序号为：") + field(rsp, rows - 1, CreditGlobal::RTSKeyField::ORDERID);
    credit::later(this, [this, text] { CreditFunc::information(tr("提示"), text, this); }, credit::After::Notice);
  }
  credit::askAgain(m_pTrade, this, [this] { refreshTradeInfo(); });
  moved();
}

void CCollateralAndRepaymentView::handleErrRsp(const QelmTrade::IResponse* rsp) {
  if (rsp->errorcode() == kTimedOut) {
    credit::later(this, [this] { CreditFunc::information(tr("提示"), tr("请求超时！"), this); }, credit::After::Notice);
    return;
  }
  notice(gatewayText(rsp->errmsg()));
}

void CCollateralAndRepaymentView::notice(const QString& text) {
  credit::later(this, [this, text] { CZoDialog::information(tr("提示"), text, tr("确定"), this); },
                credit::After::Notice);
}

// The page's own queries say their failures here, beside its title, and
// put no box over whatever page is in view.
void CCollateralAndRepaymentView::sayInCaption(const QString& text) {
  CResultLabel* label = m_caption->form().queryResult;
  label->setText(text);
  // An empty text hides the label; the query handlers pass one on success to remove an earlier
  // failure.
  label->setVisible(!text.isEmpty());
  // What failed, never the gateway's words.
  if (!text.isEmpty()) qInfo("collateral page caption: a query failed");
}

// Repeats the stock query for the code on the form and keeps the holder account, so that a refresh
// does not open the selection dialog again. An incomplete code has no quantity to renew.
void CCollateralAndRepaymentView::askAvailableAgain() {
  if (ui.stkCodeLedt->text().length() != 6) return;
  m_keptHolder = ui.secuidCombx->currentText();
  sendQueryStockInfoReq();
}

void CCollateralAndRepaymentView::resetInput() {
  ui.numberLedt->clear();
  ui.stkCodeLedt->clear();
  ui.stkNameShowLbl->setText(QStringLiteral("-"));
  ui.secuidCombx->clear();
  ui.availableVolumeLbl->clear();
  ui.stkCodeLedt->setFocus(Qt::OtherFocusReason);
}

bool CCollateralAndRepaymentView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui.stkCodeLedt) {
    // Checked on every event of the code edit, not just on keys. The filter runs before the edit
    // handles the event, so a deleted sixth character is noticed with the next event, and the name
    // and accounts of the old code then go.
    if (ui.stkCodeLedt->text().length() < 6) {
      ui.stkNameShowLbl->clear();
      ui.secuidCombx->clear();
    }
    return CCreditPage::eventFilter(watched, event);
  }
  if (watched != ui.numberLedt && watched != ui.resetLbl) return CCreditPage::eventFilter(watched, event);
  // Puts the cursor behind the last digit without selecting text; the event still travels on to
  // the edit.
  if (watched == ui.numberLedt && event->type() == QEvent::FocusIn) ui.numberLedt->end(false);
  // A QLabel has no click signal, so the mouse press is caught here and consumed.
  if (watched == ui.resetLbl && event->type() == QEvent::MouseButtonPress) {
    resetInput();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return CCreditPage::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == ui.numberLedt && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    // Enter takes the button's own path, including the confirmation. A disabled button ignores
    // click(), so Enter cannot get round it.
    ui.confirmBtn->click();
    ui.confirmBtn->setFocus(Qt::OtherFocusReason);
    return true;
  }
  // F6 to F8 choose tabs 0 to 2 from the quantity edit and the reset label; events of the code
  // edit have already left above. The key is not consumed and goes on to the base class.
  if (key == Qt::Key_F6)
    switchTradeTab(0);
  else if (key == Qt::Key_F7)
    switchTradeTab(1);
  else if (key == Qt::Key_F8)
    switchTradeTab(2);
  return CCreditPage::eventFilter(watched, event);
}
