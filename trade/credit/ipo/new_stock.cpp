// The subscription page: construction, refresh and layout state, today's
// issues and the quotas.
#include "trade/credit/ipo/new_stock.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QtDebug>

#include <memory>

#include "common/controls/switch_ex.h"
#include "trade/credit/common/answer_scope.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/func.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/ipo/new_stock_widget.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// The initialiser runs while the program's static objects are set up, so the maker is in the
// registry without other code naming the class. The bool only gives that call a place to run.
const bool registered = credit::registerPageMaker(
    "CNewStock", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow&) {
      return new CNewStock(trade, params);
    });

// Reads one text field of one record as UTF-8. A field the record lacks comes back as null and
// turns into an empty string, so callers compare text without a null check of their own.
QString field(const QelmTrade::IResponse* rsp, int row, const char* name) {
  const char* text = rsp->GetArrayStringField(row, name, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

// The model gives column 0 a check state (the tick columns of other
// pages); these grids show that column as text.
class TextCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base class runs first because it sets the option's features from the model's data;
  // clearing the bit before that call would have no lasting effect.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
  }
};

void setGrid(CreditGrid::GridView* view, ComDataModel* model, const QList<CreditGrid::DataType>& types) {
  // The view fits every column now and after each layout change.
  view->setDataModel(model, types);
  view->setAlternatingRowColors(false);
  // The view is the delegate's Qt parent and deletes it, so each grid has a delegate of its own
  // and nothing here has to free it.
  view->column(0)->setDelegate(new TextCellDelegate(view), QVariant());
}

}  // namespace

// Built on the first call and shared by every page. The reference is to the one object, so a value
// changed through it is what later readers see.
NewStockSettings& newStockSettings() {
  static NewStockSettings settings;
  return settings;
}

// The order matters: setupUi makes the widgets, InitWidget sets them up and creates the models,
// and InitConnect then attaches the signals, so the setup values do not yet reach the slots
// connected there.
CNewStock::CNewStock(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CCreditPage(trade, std::move(params), parent) {
  ui.setupUi(this);
  setProperty("noticeName", tr("新股申购"));
  InitWidget();
  InitConnect();
  m_shLimit = m_szLimit = m_kcLimit = QStringLiteral("0");
  m_chosenMark.clear();
}

CNewStock::~CNewStock() {
  // The views forget their models before the models go.
  ui.todayTable->setDataModel(nullptr);
  ui.selectTable->setDataModel(nullptr);
  ui.winingTable->setDataModel(nullptr);
  // The models are made in initModelAndGrid without a Qt parent, so no parent deletes them and the
  // page has to.
  delete m_pTodayModel;
  delete m_pSelectModel;
  delete m_pWinModel;
}

void CNewStock::initDateEdit(QDateEdit* edit) {
  // Must come before calendarWidget() is asked for below: Qt returns null from it while the
  // calendar popup is off.
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  CreditFunc::setCalendarLanguage(edit->calendarWidget());
  CreditFunc::typeIntoSections(edit);
}

void CNewStock::InitWidget() {
  ui.teachBtn->setIcon(QIcon(QStringLiteral(":/book")));
  ui.teachBtn->setStyleSheet(QStringLiteral("border:none"));
  ui.lineEdit_code->setProperty("InputType", 3);
  ui.lineEdit_price->setProperty("InputType", 2);
  ui.spinBox->setProperty("InputType", 1);
  const QDateTime now = QDateTime::currentDateTime();
  // All four date boxes share one setup and one reading of the clock, so the allotment and winning
  // queries start with the same range.
  for (QDateEdit* edit : {ui.dateEdit_start, ui.dateEdit_end, ui.dateEdit_start_win, ui.dateEdit_end_win})
    initDateEdit(edit);
  ui.dateEdit_end->setDateTime(now);
  ui.dateEdit_end_win->setDateTime(now);
  // The range opens one calendar month back. Where the earlier month is too short for the day,
  // addMonths falls back to that month's last day.
  ui.dateEdit_start->setDateTime(now.addMonths(-1));
  ui.dateEdit_start_win->setDateTime(now.addMonths(-1));
  // The batch button is offered (the one-click list behind it).
  installEventFilter(this);
  for (QObject* watched :
       std::initializer_list<QObject*>{ui.pushButton_buy, ui.spinBox, ui.lineEdit_price, ui.lineEdit_code})
    watched->installEventFilter(this);
  ui.spinBox->setRange(0, 999999999);
  // The step applies to the arrows and the wheel only; a typed quantity may be any whole number in
  // the range.
  ui.spinBox->setSingleStep(100);
  // Called by hand because valueChanged is not connected yet, and would not fire for a box that
  // already holds 0.
  SpinBoxCanBuyChange(0);
  // The price is the issue's fixed one, filled in by OnRspTodayStockInfo, so the user cannot edit
  // it.
  ui.lineEdit_price->setReadOnly(true);
  ui.scrollArea->horizontalScrollBar()->setEnabled(false);
  // The label takes its text from outside the page; plain text shows it literally instead of
  // letting Qt read markup in it.
  ui.label_maxcanbuy_v->setTextFormat(Qt::PlainText);
  initModelAndGrid();

  ui.switchEx->changeMode(CSwitchEx::ModeNavButton);
  // QT_TR_NOOP marks the captions for the translation tools, which cannot see them through
  // tr(items[i]). Their order is that of the stacked pages, as the loop index is passed to
  // onSwitchClicked as the page number.
  const char* items[] = {QT_TR_NOOP("今日新股"), QT_TR_NOOP("配号查询"), QT_TR_NOOP("中签查询")};
  SwitchItem* first = nullptr;
  for (int i = 0; i < 3; ++i) {
    // The index is captured by value, since each click handler outlives the loop and needs its own
    // number.
    SwitchItem* item = ui.switchEx->AddNormalSwitch(tr(items[i]), [this, i] { onSwitchClicked(i); });
    if (!first) first = item;
  }
  ui.switchEx->SetCurSel(first, true);
  ui.switchEx->setFixedWidth(static_cast<int>(ui.switchEx->GetMaximumSize() + 1));
  if (CTranslator::getCurrentLanguage() == CTranslator::English) ui.label_total_vol->hide();
}

void CNewStock::initModelAndGrid() {
  using CreditGrid::DataType;
  m_pTodayModel = new ComDataModel;
  m_pTodayModel->setHeaderList({"操作", "申购状态", "证券名称", "申购代码", "申购价格", "申购上限", "最小申购单位",
                                "类别", "备注"},
                               Qt::Horizontal);
  // Types go with the headers by position: the upper limit and the smallest unit, at 5 and 6, are
  // integers, while the price at 4 stays text. A column added to one list has to be added to the
  // other, to the row in stageIssue, and to the fixed indexes 1 and 8 used elsewhere.
  const QList<DataType> todayTypes = {DataType::TextType,    DataType::TextType,    DataType::TextType,
                                      DataType::TextType,    DataType::TextType,    DataType::IntegerType,
                                      DataType::IntegerType, DataType::TextType,    DataType::TextType};
  m_pTodayModel->setDataType(todayTypes);
  ComDataModel* today = m_pTodayModel;
  m_pTodayModel->setColorBase(1, QColor(QStringLiteral("#FF2A48")), QColor(QStringLiteral("#FF2A48")),
                              QColor(QStringLiteral("#4A90E2")), false, [today](int row) {
                                // Compares with the translated text that stageIssue put in column
                                // 1, so both places must use the same source string or the
                                // subscribed rows lose their colour.
                                return today->getData(row, 1) == tr("已申购") ? 1 : 0;
                              });
  setGrid(ui.todayTable, m_pTodayModel, todayTypes);

  m_pSelectModel = new ComDataModel;
  m_pSelectModel->setHeaderList({"日期", "股东账号", "证券代码", "证券名称", "配号", "数值"}, Qt::Horizontal);
  const QList<DataType> selectTypes = {DataType::TextType, DataType::TextType, DataType::TextType,
                                       DataType::TextType, DataType::TextType, DataType::IntegerType};
  m_pSelectModel->setDataType(selectTypes);
  setGrid(ui.selectTable, m_pSelectModel, selectTypes);

  m_pWinModel = new ComDataModel;
  m_pWinModel->setHeaderList({"日期", "股东账号", "证券代码", "证券名称", "数量", "价格", "申购金额"},
                             Qt::Horizontal);
  const QList<DataType> winTypes = {DataType::TextType,    DataType::TextType, DataType::TextType,
                                    DataType::TextType,    DataType::IntegerType, DataType::TextType,
                                    DataType::DecimalType};
  m_pWinModel->setDataType(winTypes);
  setGrid(ui.winingTable, m_pWinModel, winTypes);
  // Column 6 is the last of the seven, the subscription amount, and gets its own delegate in place
  // of the grid's usual drawing.
  ui.winingTable->column(6)->setDelegate(new NewStockAmountDelegate(ui.winingTable), QVariant());
}

void CNewStock::InitConnect() {
  connect(ui.pushButton_query, &QPushButton::clicked, this, &CNewStock::OnclickedQuery);
  connect(ui.pushButton_query_win, &QPushButton::clicked, this, &CNewStock::OnclickedQuery_win);
  connect(ui.pushButton_buy, &QPushButton::clicked, this, &CNewStock::OnclickedBuy);
  connect(ui.pushButton_buys, &QPushButton::clicked, this, &CNewStock::OnclickedBuys);
  // Only the user's own edits: the page's setValue emits no textEdited.
  if (auto* quantity = ui.spinBox->findChild<QLineEdit*>())
    connect(quantity, &QLineEdit::textEdited, this, [this] {
      // The text is stored together with the code shown at that moment, so a quantity typed for
      // one issue is not taken as typed for the next.
      m_typedQuantity = ui.spinBox->text();
      m_quantityCode = ui.lineEdit_code->text();
    });
  // The request and answer methods for today's issues use the guard without a null check, so it
  // has to exist before the first of them runs.
  m_guard = new CSendGuard(this);
  m_guard->addButton(ui.pushButton_buy);
  m_guard->addButton(ui.pushButton_buys);
  // Today's issues again (their status, the quantities) after a move.
  followAccountMoves([this] { OnReqTodayStockInfo(); });
  // The issue chosen and a quantity typed are the user's and stay.
  m_issueFigures.edit(ui.lineEdit_price);
  m_issueFigures.label(ui.label_maxcanbuy_v);
  // The quantity the purchasable maximum filled goes with it; one typed stays.
  m_issueFigures.value(this, [this] {
    if (quantityTyped()) return;
    // On a spin box clear() blanks the shown text; it does not display a 0 as setValue(0) would.
    ui.spinBox->clear();
    ui.label_total_vol->clear();
  });
  // A quota not known is none to subscribe with: "--", and 0 for the batch.
  for (QLabel* quota : {ui.label_hu_v, ui.label_shen_v, ui.label_ke_v})
    m_quotaFigures.label(quota, credit::kMissing);
  m_quotaFigures.value(this, [this] { m_shLimit = m_szLimit = m_kcLimit = QStringLiteral("0"); });
  connect(ui.teachBtn, &QPushButton::clicked, this, &CNewStock::onTeachBtnClicked);
  // QSpinBox has had a text overload of valueChanged too, so the int one is picked explicitly.
  connect(ui.spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &CNewStock::SpinBoxCanBuyChange);
  // This signal also fires when code changes the box, not just the user, which is why
  // OnRspTodayStockInfo blocks it while refilling the list.
  connect(ui.comboBox_name, &QComboBox::currentTextChanged, this, &CNewStock::StockNameChange);
  connect(ui.todayTable, &CreditGrid::GridView::cellClicked, this, &CNewStock::OnClickedTodayTable);
  connect(ui.todayTable, &CreditGrid::GridView::cellDoubleClicked, this, &CNewStock::OnDoubleClickedTodayTable);
}

void CNewStock::RefreshFormInfo() {
  // Today's issues asked again answer for a subscription whose outcome is unknown.
  m_guard->refreshAsked();
  // Only the tab in view is queried. The others are asked when the user switches to them, through
  // onSwitchClicked.
  switch (ui.tabWidget->currentIndex()) {
    case 0:
      OnReqTodayStockInfo();
      break;
    case 1:
      ui.resultLbl->setText(QString());
      OnclickedQuery();
      break;
    case 2:
      ui.resultLbl->setText(QString());
      OnclickedQuery_win();
      break;
    default:
      break;
  }
  // The quotas stand beside every tab, so they are asked for whichever one is open.
  OnReqLimitMoney();
  // From here on a switch click refreshes by itself; until the first refresh it only changes the
  // tab.
  m_firstRefresh = false;
}

void CNewStock::ClearFormInfo() {
  const QDateTime now = QDateTime::currentDateTime();
  ui.dateEdit_end->setDateTime(now);
  ui.dateEdit_end_win->setDateTime(now);
  ui.dateEdit_start->setDateTime(InitStartTime());
  ui.dateEdit_start_win->setDateTime(InitStartTime());
  for (QLabel* l : {ui.label_hu_v, ui.label_shen_v, ui.label_ke_v}) l->setText(QStringLiteral("0"));
  ui.lineEdit_code->clear();
  m_lastCode.clear();
  // Signals are not blocked here, so StockNameChange can run with an empty name during the reset.
  ui.comboBox_name->clear();
  ui.lineEdit_price->clear();
  ui.label_maxcanbuy_v->clear();
  ui.spinBox->setValue(0);
}

// Gives the page's size as compact JSON for SetElementInfo to restore, for example
// {"height":600,"module":"md_xgsg","width":800}. The text is plain ASCII, so the local 8-bit
// conversions do not alter it.
QString CNewStock::GetElementInfo() {
  QJsonObject info{{"module", "md_xgsg"}, {"width", width()}, {"height", height()}};
  return QString::fromLocal8Bit(QJsonDocument(info).toJson(QJsonDocument::Compact));
}

void CNewStock::SetElementInfo(QString info) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(info.toLocal8Bit(), &error);
  // Text that does not parse leaves the page at its present size.
  if (error.error != QJsonParseError::NoError) return;
  const QJsonObject object = doc.object();
  const int w = object.value(QLatin1String("width")).toInt();
  const int h = object.value(QLatin1String("height")).toInt();
  // A missing or non-numeric member reads as 0, so {"width":800} alone changes nothing: both sides
  // are needed.
  if (w != 0 && h != 0) resize(w, h);
}

void CNewStock::onSwitchClicked(int index) {
  qInfo("called");
  // Set before the refresh, because RefreshFormInfo reads the current index to decide which query
  // to send.
  ui.tabWidget->setCurrentIndex(index);
  if (!m_firstRefresh) RefreshFormInfo();
}

// Empty when there is no session or the session has no user record, so a request can still be
// built from the result.
QString CNewStock::creditFund() const {
  const QelmTrade::UserInfo* info = m_pSession ? m_pSession->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->credit_fundid) : QString();
}

// The common path of the page's requests: prepare, fill, attach the handler, send. A missing
// trader, session or request returns 0 silently; a refused send also shows the error box. Callers
// need only test for 0.
int CNewStock::sendRequest(const char* funcid, const Params& params, Handler handler, const char* logTag) {
  if (!m_pTrade || !m_pSession) return 0;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(funcid, 2);
  if (!request) return 0;
  for (const auto& param : params) request->SetParam(param.first, param.second.toUtf8().constData(), false);
  // Attached before the send, so an answer cannot arrive with no handler in place.
  credit::onAnswer(request, this, handler);
  // Read before the request is handed to the trader, so the log line below does not touch the
  // request afterwards.
  const QByteArray id = request->GetStringParam("funcid", "");
  const int serial = m_pTrade->RequestAsyn(request);
  // Serial numbers of sent requests start at 1; anything lower means the send was refused.
  if (serial < 1) {
    CZoDialog::requestError();
    return 0;
  }
  qInfo("%s %s %d", logTag, id.constData(), serial);
  return serial;
}

void CNewStock::OnReqTodayStockInfo() {
  if (!m_pTrade || !m_pSession) {
    setQueryStatus(-3, QString());
    return;
  }
  if (sendRequest("410225",
                  {{"market", QString()}, {"fundid", creditFund()}, {"stkcode", QString()},
                   {"ipotype", QString()}, {"secuid", QString()}},
                  &CNewStock::OnRspTodayStockInfo, "CNewStock-OnReqTodayStockInfo :") > 0) {
    // -1 marks the question as out. OnRspTodayStockInfo replaces it with the number of issues, or
    // with -3 on failure.
    setQueryStatus(-1, QString());
  } else {
    // No answer will come for a request that was not sent, so the guard is told here that the
    // refresh failed, and the price and maximum are emptied.
    m_guard->refreshAnswered(false);
    m_issueFigures.clear();
  }
}

// The type decides first and the code's leading digits only when the type gives no mark. With type
// "5", code 787001 gives "(科)"; with an empty type the same code gives "(沪)". A code such as
// 600001 with no known type gets an empty mark.
QString CNewStock::boardMark(const QString& substktype, const QString& code) {
  if (substktype.size() == 1) {
    switch (substktype.at(0).toLatin1()) {
      case '1': return tr("(深CDR)");
      case '2': return tr("(创)");
      case '5': return tr("(科)");
      case '6': return tr("(科CDR)");
      case '7': return tr("(创)");
      case '8': return tr("(创CDR)");
      case '9': return tr("(创企)");
      default: break;
    }
  }
  if (code.startsWith(QLatin1Char('0'))) return tr("(深)");
  if (code.startsWith(QLatin1Char('3'))) return tr("(创)");
  if (code.startsWith(QLatin1Char('7'))) return tr("(沪)");
  // Reached only by codes that do not begin with 0, 3 or 7, so these two prefixes cannot clash
  // with the tests above.
  if (code.startsWith(QLatin1String("605")) || code.startsWith(QLatin1String("609"))) return QStringLiteral("(CDR)");
  return QString();
}

QStringList CNewStock::remarks(const QString& substktype, const QString& gain, const QString& vote,
                               const QString& vie, const QString& zcz) {
  QStringList out;
  static const QStringList kinds = {"1", "7", "8", "9"};
  if (!kinds.contains(substktype)) return out;
  // Only "0" and "1" add a remark; an empty or other value adds none. For type "7" with gain "1",
  // vote "0", an empty vie and zcz "1", the result has three remarks, in that order.
  auto pick = [&out](const QString& value, const char* zero, const char* one) {
    if (value == QLatin1String("0")) out << tr(zero);
    else if (value == QLatin1String("1")) out << tr(one);
  };
  pick(gain, QT_TR_NOOP("目前已盈利"), QT_TR_NOOP("目前未盈利"));
  pick(vote, QT_TR_NOOP("不存在投票权差异"), QT_TR_NOOP("存在投票权差异"));
  pick(vie, QT_TR_NOOP("不具有协议控制架构"), QT_TR_NOOP("具有协议控制架构"));
  pick(zcz, QT_TR_NOOP("非注册制"), QT_TR_NOOP("注册制"));
  return out;
}

// Rebuilds everything drawn from today's issues: grid rows, name list, hash and order panel. It
// then asks the purchasable quantity of the issue it settles on.
void CNewStock::OnRspTodayStockInfo(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspTodayStockInfo " << rsp->funcid() << rsp->errmsg() << rsp->syn();
  // Reported for failures too, since the guard's lock after a subscription of unknown outcome
  // depends on whether this refresh succeeded.
  m_guard->refreshAnswered(rsp->success());
  // The issue shown stays chosen while it is listed, with the quantity
  // typed for it; otherwise the first issue is.
  const QString shown = ui.lineEdit_code->text();
  // Drops the old rows before stageIssue adds new ones, so a failed answer leaves the grid empty.
  m_pTodayModel->m_rowCount = 0;
  {
    // Without the blocker, clearing and refilling the box would run StockNameChange for passing
    // names and disturb the issue the user has chosen.
    const QSignalBlocker blocker(ui.comboBox_name);
    ui.comboBox_name->clear();
    m_newStockInfo.clear();
    if (m_issueFigures.failed(rsp)) {
      setQueryStatus(-3, QString::fromUtf8(rsp->errmsg()));
    } else {
      m_stockList.clear();
      const int n = rsp->GetArraySize();
      setQueryStatus(n, QString());
      for (int i = 0; i < n; ++i) stageIssue(rsp, i);
    }
    // A blank entry closes the list, so the box has something to show even when no issue is
    // listed.
    ui.comboBox_name->addItem(QString());
  }
  QString chosen;
  if (m_newStockInfo.contains(shown))
    chosen = shown;
  else if (!m_stockList.isEmpty())
    chosen = m_stockList.first().value(QStringLiteral("stkcode"));
  // The fallback code comes from the list because a QHash keeps no order to take a first issue
  // from. After a failed answer the hash is empty, so the lookup finds nothing and the figures are
  // cleared.
  const auto issue = m_newStockInfo.constFind(chosen);
  if (issue != m_newStockInfo.constEnd()) {
    {
      const QSignalBlocker blocker(ui.comboBox_name);
      // Matches because stageIssue adds the names to the box without their board mark, as the hash
      // holds them.
      ui.comboBox_name->setCurrentText(issue->stkname);
    }
    ui.lineEdit_code->setText(issue->stkcode);
    ui.lineEdit_price->setText(issue->fixprice);
    m_chosenMark = issue->mark;
    // Asked last, when code, price and mark already belong to this issue.
    OnReqCanBuy(issue->stkcode);
  } else {
    // No issue listed to show: nor its price and maximum.
    m_issueFigures.clear();
  }
  // One update once all rows are staged, instead of one for each issue.
  m_pTodayModel->updateGrid();
  ui.todayTable->bestFit();
  ui.todayTable->column(8)->bestFit();
}

// Puts one record into four places that must agree: the hash by code, the name box, the grid row
// and the list behind the batch order. A code repeated in the answer replaces its hash entry but
// adds another row to the rest.
void CNewStock::stageIssue(const QelmTrade::IResponse* rsp, int i) {
  const QString name = CTranslator::format(field(rsp, i, "stkname"));
  const QString code = field(rsp, i, "stkcode");
  const QString market = field(rsp, i, "market");
  const QString fixprice = field(rsp, i, "fixprice");
  const QString substktype = field(rsp, i, "substktype");
  const QString sbstatus = field(rsp, i, "sbstatus");
  const QString maxqty = field(rsp, i, "newmaxqty");
  const QString minqty = field(rsp, i, "newminqty");
  QString secuid;
  if (m_pSession) {
    const QStringList holders = m_pSession->GetCreditGdInfo(market.toUtf8().constData());
    // With several accounts in the market the first is used; with none, secuid stays empty.
    if (!holders.isEmpty()) secuid = holders.first();
  }
  // Only "0" counts as not subscribed. Any other value, an absent field included, shows as
  // subscribed.
  const QString status = sbstatus == QLatin1String("0") ? tr("未申购") : tr("已申购");
  const QString mark = boardMark(substktype, code);
  m_newStockInfo.insert(code, newStockInfo{code, name, market, secuid, fixprice, mark});
  ui.comboBox_name->addItem(name);
  const QString notes = remarks(substktype, field(rsp, i, "gaintype"), field(rsp, i, "voterighttype"),
                                field(rsp, i, "vieflag"), field(rsp, i, "zczflag"))
                            .join(QLatin1Char(','));
  // The same three types that boardMark gives a CDR mark, so the type column and the mark after
  // the name agree for them.
  static const QStringList cdrKinds = {"1", "6", "8"};
  const QString type = cdrKinds.contains(substktype) ? QStringLiteral("CDR") : tr("股票");
  m_pTodayModel->addDeqeue({tr("申购"), status, name + mark, code, fixprice, maxqty, minqty, type, notes});
  // Unlike the grid, the list keeps the raw sbstatus, which does not depend on the interface
  // language. Its name carries the board mark, while the one in the hash does not.
  m_stockList.append({{"market", market},
                      {"sbstatus", sbstatus},
                      {"secuid", secuid},
                      {"stkcode", code},
                      {"stkname", name + mark},
                      {"maxqty", maxqty},
                      {"price", fixprice},
                      {"newminqty", minqty},
                      {"ps", notes},
                      {"stktype", type},
                      {"substktype", substktype}});
}

// Sent with no parameters; OnRspLimitMoney picks out the session's own accounts from the answer.
void CNewStock::OnReqLimitMoney() {
  if (m_pTrade && m_pSession &&
      sendRequest("410224", {}, &CNewStock::OnRspLimitMoney, "CNewStock-OnReqLimitMoney :") == 0)
    m_quotaFigures.clear();
}

// False without a session, so then no quota record is accepted.
bool CNewStock::isCreditHolder(const QString& market, const QString& secuid) const {
  return m_pSession && m_pSession->GetCreditGdInfo(market.toUtf8().constData()).contains(secuid);
}

void CNewStock::OnRspLimitMoney(const QelmTrade::IResponse* rsp) {
  qDebug() << "CNewStock::OnRspLimitMoney " << rsp->funcid() << rsp->errmsg() << rsp->syn();
  // The quotas are this page's own figures: a failure to read them is said
  // in its caption beside the "--" they show, never in a box over whatever
  // page is in view.
  if (m_quotaFigures.failed(rsp)) {
    // -9999 is worded as a time-out; other failures get a text built from the answer itself.
    setQueryStatus(-3, rsp->errorcode() == -9999 ? tr("额度查询超时...") : credit::refusalText(tr("额度查询失败"), rsp));
    return;
  }
  // A market the answer gives no record of the session's for has no quota:
  // its label says 0 like the quota, not an earlier answer's figure.
  m_shLimit = m_szLimit = m_kcLimit = QStringLiteral("0");
  for (QLabel* quota : {ui.label_hu_v, ui.label_shen_v, ui.label_ke_v}) quota->setText(QStringLiteral("0"));
  // If a market has several records for accounts of the session, the last one stands.
  for (int i = 0; i < rsp->GetArraySize(); ++i) {
    const QString secuid = field(rsp, i, "secuid");
    const QString market = field(rsp, i, "market");
    const QString maxqty = field(rsp, i, "maxqty");
    const QString maxqty1 = field(rsp, i, "maxqty1");
    // The market is part of the test, so an account number counts only in the market the session
    // holds it for.
    if (!isCreditHolder(market, secuid)) continue;
    // Market 1 carries two quotas in one record: maxqty "10000" and maxqty1 "5000" set m_shLimit
    // to "10000" and m_kcLimit to "5000". The members keep the digits as received; only the labels
    // get the formatted text.
    if (market == QLatin1String("1")) {
      ui.label_hu_v->setText(MoneyDigitalFormat(maxqty));
      m_shLimit = maxqty;
      m_kcLimit = maxqty1;
      ui.label_ke_v->setText(MoneyDigitalFormat(maxqty1));
    } else if (market == QLatin1String("2")) {
      ui.label_shen_v->setText(MoneyDigitalFormat(maxqty));
      m_szLimit = maxqty;
    }
  }
}
