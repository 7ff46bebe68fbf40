/*
 * Fills and drives the credit order form around one path: a changed code clears the old figures
 * and asks the model for stock information, and the answer comes back through dataUpdated, which
 * fills name, accounts, limit prices and price types. The last answered code, kept in
 * m_strLastCode, tells a first answer from a repeated one; only a first answer is published to
 * other windows. A stock heard on the bus is written into the code field and so takes the same
 * path as typing. init has to run before initConnect, because the connections need the model it
 * creates.
 */
#include "trade/credit/orders/entrust_view.h"

#include <QComboBox>
#include <QIntValidator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUuid>

#include <cmath>

#include "bus/endpoint.h"
#include "common/dialogs/trade_config.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/orders/message_tooltip.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// The initialiser runs when the program loads and enters the maker under the class name, so a page
// row can create the form without this class being named there.
const bool registered = credit::registerPageMaker(
    "CEntrustView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      const QHash<QString, QString> args = credit::pageArguments(row);
      auto* form = new CEntrustView(trade, params, args.value(QStringLiteral("buySell")).toInt(),
                                    args.value(QStringLiteral("creditType")).toInt(), credit::pageFlag(row, "batch"));
      // The order matters: the constructor's init sets the view type to 0, and setTitle passes the
      // title on to the model, which exists only after init. A panel form therefore gets both once
      // it is built.
      if (row.after == credit::PageRow::After::PanelForm) {
        form->setTitle(credit::pageTitle(row));
        form->setViewType(1);
      }
      return form;
    });

}  // namespace

CEntrustView::CEntrustView(QelmTrade::ITrade* trade, QString params, int buySell, int creditType, bool batch,
                           QWidget* parent)
    : CCreditPage(trade, params, parent), m_nBuySell(buySell), m_nCreditType(creditType), m_bBatch(batch) {
  ui.setupUi(this);
  init();
  initConnect();
}

// The model is created as a child of the form. Deleting a child QObject takes it out of its
// parent's list, so the later child cleanup does not delete it a second time.
CEntrustView::~CEntrustView() {
  delete m_pEntrustModel;
  m_pEntrustModel = nullptr;
  delete m_pMsgTip;
  m_pMsgTip = nullptr;
}

// Runs while no signal is connected yet, so clearing the fields here does not reach textChanged or
// typeChanged, which would otherwise work with a model that does not exist until further down.
void CEntrustView::init() {
  for (QWidget* w : {static_cast<QWidget*>(ui.uppriceLbl), static_cast<QWidget*>(ui.upperPriceShowLbl),
                     static_cast<QWidget*>(ui.lowerPriceLbl), static_cast<QWidget*>(ui.lowerPriceShowLbl),
                     static_cast<QWidget*>(ui.secuidLbl), static_cast<QWidget*>(ui.secuidCombx)})
    w->hide();
  m_nFocusIndex = -1;
  m_pMsgTip = new CMessageToolTip(1, QString(), this);
  m_pMsgTip->hide();
  // The holder row keeps its place while hidden: the rows below stay put
  // when a stock with two holder accounts shows it.
  for (QWidget* w : {static_cast<QWidget*>(ui.secuidLbl), static_cast<QWidget*>(ui.secuidCombx)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  m_strSender = QUuid::createUuid().toString();
  m_nQtyStep = 100;
  m_nMinQty = 100;
  m_nMaxQty = 1000000;

  const bool sell = m_nBuySell == 1;
  ui.availableVolumeLbl->setText(sell ? tr("可卖") : tr("可买"));
  ui.entrustBtn->setText(sell ? tr("卖出") : tr("买入"));
  ui.entrustBtn->setProperty(sell ? "sell" : "buy", true);
  // The colour is appended to the sheet the button already has, so that earlier rules survive and
  // the side's background wins where both set one.
  ui.entrustBtn->setStyleSheet(ui.entrustBtn->styleSheet() +
                               (sell ? CreditGlobal::Style::BACKGROUND_BLUE : CreditGlobal::Style::BACKGROUND_RED) +
                               CreditGlobal::Style::BORDER_RADIUS);
  const QString rowText = sell ? tr("融券专户可用") : tr("买券还券应补");
  // Only credit type 2 has this figure; for the other types the row is hidden and its tooltip
  // emptied. The text depends on the side, so buying and selling show different quantities in the
  // same label.
  if (m_nCreditType == 2) {
    ui.shortSellLbl->setText(rowText);
    ui.shortSellLbl->setToolTip(rowText);
    ui.shortSellShowLbl->setText(QStringLiteral("-"));
  } else {
    ui.shortSellLbl->hide();
    ui.shortSellShowLbl->hide();
    ui.shortSellLbl->setToolTip(QString());
  }
  clearInput(0);
  m_nViewType = 0;
  m_pEntrustModel = new CEntrustModel(m_pTrade, m_pSession, m_nBuySell, m_nCreditType, this);

  for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(ui.stockCodeLedt),
                     static_cast<QObject*>(ui.entrustPriceDsbx), static_cast<QObject*>(ui.entrustVolumeDsbx),
                     static_cast<QObject*>(ui.entrustBtn), static_cast<QObject*>(ui.resetInputLbl),
                     static_cast<QObject*>(ui.availableVolumeShowLbl), static_cast<QObject*>(ui.cutStrategyCombx),
                     static_cast<QObject*>(ui.upLimitLedt), static_cast<QObject*>(ui.decreaseOrDownLimitLedt),
                     static_cast<QObject*>(ui.scrollArea)})
    o->installEventFilter(this);
  ui.entrustPriceDsbx->clear();
  ui.entrustVolumeDsbx->clear();
  // The validator belongs to its field and goes with it. It restricts typing only: 50 is below the
  // minimum but counts as an unfinished entry, so the field can still hold it and a reader of the
  // text has to check the range.
  ui.upLimitLedt->setValidator(new QIntValidator(100, 1000000, ui.upLimitLedt));
  ui.decreaseOrDownLimitLedt->setValidator(new QIntValidator(100, 1000000, ui.decreaseOrDownLimitLedt));

  ui.decreaseOrDownLimitLbl->hide();
  ui.decreaseOrDownLimitLedt->hide();
  // Single and batch forms share one layout. A batch form loses the price type row and tells its
  // model; a single form loses the cut strategy and the upper limit. The second limit starts
  // hidden in both.
  if (m_bBatch) {
    ui.entrustTypeLbl->hide();
    ui.entrustTypeCombx->hide();
    m_pEntrustModel->setBatchEntrust();
  } else {
    ui.cutStrategyLbl->hide();
    ui.cutStrategyCombx->hide();
    ui.upLimitLbl->hide();
    ui.upLimitLedt->hide();
  }
  ui.entrustPriceDsbx->setRange(0, 10000000000.0);
  ui.entrustPriceDsbx->setProperty("InputType", 2);
  ui.stockCodeLedt->setProperty("InputType", 3);
  ui.entrustVolumeDsbx->setProperty("InputType", 1);
  ui.upLimitLedt->setProperty("InputType", 1);
  ui.decreaseOrDownLimitLedt->setProperty("InputType", 1);
  ui.entrustTypeCombx->setMaxVisibleItems(10);
  // Some styles open a combo box as a menu-like popup and ignore the maximum of visible items.
  // This property asks for the list popup, where the 10 set above takes effect.
  ui.entrustTypeCombx->setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
  if (CTranslator::getCurrentLanguage() == CTranslator::English) {
    ui.entrustVolumeNotifyLbl->hide();
    ui.entrustVolumeShowLbl->hide();
  }
}

void CEntrustView::initConnect() {
  connect(m_pEntrustModel, &CEntrustModel::tooltipMsg, this, &CEntrustView::showToolTip);
  // The shared endpoint reaches onModuleMessage through onGlobalMessage.
  if (LocalCommunication::EndPoint* own = getLEndPoint())
    connect(own, &LocalCommunication::EndPoint::messageReceived, this,
            [this](QByteArray topic, QByteArray message, QByteArray) {
              onModuleMessage(QString::fromUtf8(topic), message);
            });
  connect(m_pEntrustModel, &CEntrustModel::dataUpdated, this, &CEntrustView::dataUpdated);
  connect(ui.entrustPriceDsbx, &QDoubleSpinBox::textChanged, this, &CEntrustView::entrustPriceChange);
  connect(ui.entrustVolumeDsbx, &QSpinBox::textChanged, this, &CEntrustView::calculateCanBuy);
  connect(ui.stockCodeLedt, &QLineEdit::textChanged, this, &CEntrustView::textChanged);
  connect(m_pEntrustModel, &CEntrustModel::canBuyUpdated, this, &CEntrustView::canBuyUpdated);
  connect(ui.entrustAllBtn, &QPushButton::clicked, this, &CEntrustView::onEntrustAllClicked);
  connect(ui.entrustOneThirdBtn, &QPushButton::clicked, this, &CEntrustView::onEntrustOneThirdClicked);
  connect(ui.entrustHalfBtn, &QPushButton::clicked, this, &CEntrustView::onEntrustHalfClicked);
  connect(ui.entrustQuarterBtn, &QPushButton::clicked, this, &CEntrustView::onEntrustQuarterClicked);
  connect(ui.entrustOneFifthBtn, &QPushButton::clicked, this, &CEntrustView::onEntrustOneFifthClicked);
  connect(ui.entrustTypeCombx, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CEntrustView::typeChanged);
  connect(ui.secuidCombx, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CEntrustView::secuidChanged);
  connect(m_pEntrustModel, &CEntrustModel::entrustResult, this, &CEntrustView::handlleEntrustResult);

  // The guard is also the context object of the two connections below, so they end with it. Stock
  // information counts as an answer and frees the form, while a model message counts as a failed
  // refresh.
  m_guard = new CSendGuard(this);
  m_guard->addButton(ui.entrustBtn);
  // The code's stock information asked by a refresh tells whether it answers.
  connect(m_pEntrustModel, &CEntrustModel::dataUpdated, m_guard, [this] { m_guard->refreshAnswered(true); });
  connect(m_pEntrustModel, &CEntrustModel::tooltipMsg, m_guard, [this] { m_guard->refreshAnswered(false); });
  for (QLabel* l : {ui.stockFlagLbl, ui.stockNameShowLbl}) m_stockFigures.label(l);
  for (QLabel* l : {ui.availableVolumeShowLbl, ui.upperPriceShowLbl, ui.lowerPriceShowLbl, ui.entrustVolumeShowLbl,
                    ui.shortSellShowLbl})
    m_stockFigures.label(l, QStringLiteral("-"));
  m_stockFigures.value(ui.secuidCombx, [this] { ui.secuidCombx->clear(); });
  // A model message also means the figures on show no longer belong to a good answer, so they are
  // emptied while showToolTip displays the reason.
  connect(m_pEntrustModel, &CEntrustModel::tooltipMsg, this, [this] { m_stockFigures.clear(); });
  // What may be ordered now, after an account move (this form's orders too).
  followAccountMoves([this] {
    if (ui.stockCodeLedt->text().size() == 6) queryCanBuyByType(false);
  });
  connect(ui.cutStrategyCombx, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CEntrustView::onCutStrategyChanged);
}

// Null without a trade object, so callers test the result before reading a setting.
const QelmTrade::MyConfig* CEntrustView::config() const { return m_pTrade ? m_pTrade->GetConfig() : nullptr; }

// For credit type 0 the window title is fixed by the side and the given title goes to the model's
// messages only; the other types use it for both.
void CEntrustView::setTitle(const QString& title) {
  m_strMsgTitle = title;
  if (m_nCreditType == 0)
    setWindowTitle(m_nBuySell == 0 ? tr("信用买入") : tr("信用卖出"));
  else
    setWindowTitle(title);
  m_pEntrustModel->setMsgTitle(m_strMsgTitle);
}

// The session is renewed first so that the queries below go out under the current one. While an
// order's outcome is unknown, the refresh has to go through askOutcome, since only that tells the
// guard to expect an answer.
void CEntrustView::RefreshFormInfo() {
  m_pEntrustModel->changeSession(m_pSession, false);
  if (m_guard->unknown())
    askOutcome();
  else if (ui.stockCodeLedt->text().size() == 6)
    // The code's figures again: its answer asks for the maximum (可买).
    m_pEntrustModel->sendQueryStockInfoReq(ui.stockCodeLedt->text());
  focusStockLedt();
}

// The guard is told before the query is sent, so the answer finds it waiting. Without a
// six-character code no query goes out and no answer would come, so the guard is answered at once
// instead of staying locked.
void CEntrustView::askOutcome() {
  m_guard->refreshAsked();
  if (ui.stockCodeLedt->text().size() == 6)
    m_pEntrustModel->sendQueryStockInfoReq(ui.stockCodeLedt->text());
  else
    m_guard->refreshAnswered(true);  // nothing entered to look at again
}

void CEntrustView::ClearFormInfo() { m_pEntrustModel->changeSession(m_pSession, false); }

// The index names the input field that gets the cursor back when the form is shown or refreshed.
// The default -2 leaves it alone, so moving to the order button or the reset label does not lose
// the last input field.
void CEntrustView::focusOn(QWidget* widget, int index) {
  widget->setFocus(Qt::OtherFocusReason);
  if (index != -2) m_nFocusIndex = index;
}

void CEntrustView::focusPriceOrQuantity() {
  if (ui.entrustPriceDsbx->isEnabled())
    focusOn(ui.entrustPriceDsbx, 1);
  else
    focusOn(ui.entrustVolumeDsbx, 2);
}

// Maps the remembered index to its field: 0 code, 1 price, 2 quantity, 3 and 4 the two batch
// limits. The starting value -1 also leads to the code field.
void CEntrustView::focusStockLedt() {
  QWidget* target = nullptr;
  switch (m_nFocusIndex) {
    case -1:
    case 0:
      target = ui.stockCodeLedt;
      break;
    case 1:
      target = ui.entrustPriceDsbx;
      break;
    case 2:
      target = ui.entrustVolumeDsbx;
      break;
    case 3:
      target = ui.upLimitLedt;
      break;
    case 4:
      target = ui.decreaseOrDownLimitLedt;
      break;
    default:
      return;
  }
  target->setFocus(Qt::MouseFocusReason);
}

void CEntrustView::showEvent(QShowEvent* event) {
  CCreditPage::showEvent(event);
  focusStockLedt();
}

// The levels are early exits, so each one clears a little more than the one before: 3 only forgets
// the last code, 2 adds the quantity, 1 adds the price, and 0 and 4 go through to the end.
// Forgetting the code makes the next answer count as a first one, even for the same stock.
void CEntrustView::clearInput(int level) {
  m_strLastCode.clear();
  if (level == 3) return;
  const bool moveFocus = level != 4;
  ui.entrustVolumeDsbx->clear();
  ui.shortSellShowLbl->setText(QStringLiteral("-"));
  if (moveFocus) ui.entrustVolumeDsbx->setFocus(Qt::OtherFocusReason);
  m_nFocusIndex = 2;
  if (level == 2) return;
  // A disabled price field belongs to a price type that takes no typed price, so its content stays
  // and the remembered field remains the quantity.
  if (ui.entrustPriceDsbx->isEnabled()) {
    ui.entrustPriceDsbx->setValue(0);
    ui.entrustPriceDsbx->clear();
    if (moveFocus) ui.entrustPriceDsbx->setFocus(Qt::OtherFocusReason);
    m_nFocusIndex = 1;
  }
  if (level == 1) return;
  ui.stockFlagLbl->clear();
  ui.stockNameShowLbl->clear();
  ui.secuidCombx->clear();
  for (QLabel* l : {ui.availableVolumeShowLbl, ui.upperPriceShowLbl, ui.lowerPriceShowLbl, ui.entrustCostShowLbl,
                    ui.entrustVolumeShowLbl})
    l->setText(QStringLiteral("-"));
  // Takes back the bold type that dataUpdated gives both limit prices. The two labels change
  // together, so testing one is enough; 57 is Qt's medium weight, with 50 normal and 75 bold.
  if (ui.lowerPriceShowLbl->font().weight() > 57) {
    for (QLabel* l : {ui.upperPriceShowLbl, ui.lowerPriceShowLbl}) {
      QFont f = l->font();
      f.setWeight(50);
      l->setFont(f);
    }
  }
  ui.entrustTypeCombx->clear();
  {
    // The first item added to an empty combo box becomes current and would emit
    // currentIndexChanged. The block keeps this placeholder from running typeChanged.
    const QSignalBlocker block(ui.entrustTypeCombx);
    ui.entrustTypeCombx->addItem(tr("限价委托"));
  }
  if (level == 0) {
    ui.stockCodeLedt->clear();
    ui.stockCodeLedt->setFocus(Qt::OtherFocusReason);
  }
  m_nFocusIndex = 0;
}

// The tip is placed in the form's own coordinates, one pixel below the left edge of the code
// field, and raised so that neighbouring widgets do not cover it.
void CEntrustView::showToolTip(const QString& text) {
  m_pMsgTip->SetMessageLabel(text);
  const QPoint at = ui.stockCodeLedt->mapTo(this, QPoint(0, ui.stockCodeLedt->height() + 1));
  m_pMsgTip->move(at);
  m_pMsgTip->show();
  m_pMsgTip->raise();
  // No fade: the reason stays readable until another code is typed.
}

// Hides the last message and clears the figures on each change, so that nothing of the previous
// stock stays beside a new code. With the sixth character it also asks for the stock information
// and moves the cursor on. Level 4 is used because level 0 would wipe the code being typed.
void CEntrustView::textChanged(QString code) {
  m_pMsgTip->hide();
  emit stockChanged(ui.stockCodeLedt->text());
  if (code.size() >= 6) {
    if (ui.stockCodeLedt->text() == code) {
      clearInput(4);
      m_pEntrustModel->sendQueryStockInfoReq(code);
      focusPriceOrQuantity();
      return;
    }
    ui.stockCodeLedt->setText(code);
  }
  clearInput(4);
}

void CEntrustView::dataUpdated() {
  const QMap<QString, QString> info = m_pEntrustModel->getStockInfo();
  if (info.isEmpty()) return;
  // A price the field holds as the answer comes (typed meanwhile, or kept
  // from before a code asked again) is never overwritten.
  const bool priceEmpty = ui.entrustPriceDsbx->cleanText().isEmpty();
  const int decimals = info.value(QStringLiteral("decimals")).toInt();
  m_strLastPrice = info.value(QStringLiteral("last_price"));
  // One step is the smallest price unit: 2 decimals give 0.01, 3 decimals give 0.001.
  if (decimals != ui.entrustPriceDsbx->decimals()) {
    ui.entrustPriceDsbx->setSingleStep(1.0 / std::pow(10.0, decimals));
    ui.entrustPriceDsbx->setDecimals(decimals);
  }
  const QString stkType = info.value(QStringLiteral("stk_type"));
  if ((stkType == QLatin1String("E") || stkType == QLatin1String("L")) &&
      info.value(QStringLiteral("maxriserate")) == QLatin1String("20")) {
    for (QLabel* l : {ui.upperPriceShowLbl, ui.lowerPriceShowLbl}) {
      QFont f = l->font();
      f.setWeight(75);
      l->setFont(f);
    }
    CZoDialog::showTooltip(this, ui.upperPriceShowLbl, QStringLiteral("ID_R_MRR20"),
                           tr("部分基金涨跌停幅度调整到20%，请您委托前关注涨跌停价格"), 5, 1, CTooltip::Bottom);
  }
  // True when the same code was asked again, as a refresh does; a newly typed code had
  // m_strLastCode cleared by textChanged. A repeated answer only asks for the maximum again, while
  // a first one also sets price types and limits and tells the other windows.
  const bool sameCode = m_strLastCode == ui.stockCodeLedt->text();
  {
    const QSignalBlocker blockAccounts(ui.secuidCombx);
    const QSignalBlocker blockTypes(ui.entrustTypeCombx);
    ui.stockNameShowLbl->setText(CTranslator::format(info.value(QStringLiteral("stock_name"))));
    ui.secuidCombx->clear();
    // Two accounts arrive as "A:B" and show the holder row. An empty value still splits into one
    // empty item, so the row stays hidden then as well. The signals are blocked because filling
    // the box would otherwise run secuidChanged.
    const QStringList accounts = info.value(QStringLiteral("secuids")).split(QLatin1Char(':'));
    ui.secuidCombx->addItems(accounts);
    ui.secuidLbl->setVisible(accounts.size() >= 2);
    ui.secuidCombx->setVisible(accounts.size() >= 2);
    if (sameCode)
      queryCanBuyByType(false);
    else
      fillPriceTypeByMarket();
  }
  ui.upperPriceShowLbl->setText(QString::number(info.value(QStringLiteral("up_price")).toDouble(), 'f', decimals));
  ui.lowerPriceShowLbl->setText(QString::number(info.value(QStringLiteral("down_price")).toDouble(), 'f', decimals));
  m_strUnit = info.value(QStringLiteral("hand_flag"));
  ui.stockFlagLbl->setText(info.value(QStringLiteral("stk_flag")));
  if (!sameCode) {
    setOrderLimits(info.value(QStringLiteral("stk_flag")));
    onCutStrategyChanged(ui.cutStrategyCombx->currentIndex());
    sendStockChangeMsg();
    sendPanelMsg();
    emit needSubscribe(ui.stockCodeLedt->text(), info.value(QStringLiteral("market")));
  }
  // The old maximum is withdrawn here; canBuyUpdated handles the figure when the model reports it.
  ui.availableVolumeShowLbl->setText(QStringLiteral("-"));
  emit marketDataUpdate(info);
  m_strLastCode = ui.stockCodeLedt->text();
  // The default price goes only into a field that is enabled and was empty when this answer
  // arrived, which is why the emptiness was read at the top, before the decimals and price types
  // could write to the field.
  if (!ui.entrustPriceDsbx->isEnabled() || !priceEmpty) return;
  applyDefaultPrice(info);
}

// Clearing the box reports index -1, which is no choice. For a real one the market is subscribed
// first, even if the account has no data; price types, maximum and quantity figures follow only
// with data.
void CEntrustView::secuidChanged(int index) {
  if (index == -1) return;
  const QMap<QString, QString> info = m_pEntrustModel->getStockInfo();
  const QStringList data = m_pEntrustModel->getStockData(ui.secuidCombx->currentText());
  emit needSubscribe(ui.stockCodeLedt->text(), info.value(QStringLiteral("market")));
  if (data.isEmpty()) return;
  fillPriceTypeByMarket();
  queryCanBuyByType(false);
  resetCursor(ui.entrustPriceDsbx);
  calculateCanBuy(QString());
}

int CEntrustView::marketNumber() const {
  return CreditFunc::KXMarketToWEXAMarket(m_pEntrustModel->getMarketBySecuid(ui.secuidCombx->currentText()).value(0));
}

// Only a form inside an order page sends this. The setting isWtLinkHq at 1 turns it off, but a
// missing configuration does not.
void CEntrustView::sendStockChangeMsg() {
  if (m_nViewType == 1) return;
  const QelmTrade::MyConfig* c = config();
  if (c && c->isWtLinkHq == 1) return;
  LocalCommunication::EndPoint* endpoint = getLEndPoint();
  if (!endpoint) return;
  const QJsonObject message{{"cmd", "NowStock"}, {"code", ui.stockCodeLedt->text()}, {"setcode", marketNumber()}};
  endpoint->sendMessage(getScreenId(), QByteArrayLiteral("Orvex"), QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// The sender id goes along so that this form recognises its own message when the group topic
// delivers it back.
void CEntrustView::sendPanelMsg() {
  if (m_nViewType != 1) return;
  LocalCommunication::EndPoint* endpoint = getLEndPoint();
  if (!endpoint) return;
  const QJsonObject stock{{"code", ui.stockCodeLedt->text()}, {"setcode", marketNumber()}, {"sender", m_strSender}};
  const QJsonObject message{{"cmd", "StockChanged"}, {"stock", stock}};
  endpoint->sendMessage(GetMessageGroup(), getGroupTopic(), QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CEntrustView::sendEntrustSuccessMsg() {
  if (m_nViewType != 1) return;
  LocalCommunication::EndPoint* endpoint = getLEndPoint();
  if (!endpoint) return;
  endpoint->sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Stock"),
                        QJsonDocument(QJsonObject{{"cmd", "RefreshTableData"}}).toJson(QJsonDocument::Compact));
}

void CEntrustView::onGlobalMessage(const QString& topic, const QByteArray& message) {
  onModuleMessage(topic, message);
}

// The empty-topic test comes first because a form without a group would otherwise accept messages
// whose topic is empty too. Setting the code emits textChanged only if the text differs, so forms
// that already show the stock do not keep answering each other.
void CEntrustView::onModuleMessage(QString topic, QByteArray message) {
  if (m_nViewType != 1 || getGroupTopic().isEmpty() || topic.toUtf8() != getGroupTopic()) return;
  const QJsonDocument document = QJsonDocument::fromJson(message);
  if (!document.isObject()) return;
  const QJsonObject object = document.object();
  if (object.value(QStringLiteral("cmd")).toString() != QLatin1String("StockChanged")) return;
  const QJsonObject stock = object.value(QStringLiteral("stock")).toObject();
  if (stock.value(QStringLiteral("sender")).toString() == m_strSender) return;
  const QString code = stock.value(QStringLiteral("code")).toString();
  // Going through a variant accepts the market number both as a JSON number and as a string of
  // digits.
  const QString market = CreditFunc::WEXAMarketToKXMarket(stock.value(QStringLiteral("setcode")).toVariant().toInt());
  // Drops just one case: a code starting with 0 whose market is known and is not "2". So 600000 is
  // taken with any market, and 000001 only with market "2" or an unknown one.
  if (market.isEmpty() || !code.startsWith(QLatin1Char('0')) || market == QLatin1String("2"))
    ui.stockCodeLedt->setText(code);
}
