/*
 * Shows the day's credit orders in a grid under a row of cancel and selection buttons, as a panel,
 * an embedded part or a standalone page over one CEntrustTodayModel. The model holds the rows and
 * does the requests; the page turns clicks, keys, scrolling and messages into calls on it. Column
 * 0 of the grid model is the state they share: the selection slots write check states there, and
 * the cancel slots read them back through shownRows and collect, then pass the order numbers to
 * cancelByList. Those cancel slots first ask the model's sendGuard and then the user. The grid
 * must be bound after the model exists and released before the model goes.
 */
#include "trade/credit/orders/entrust_today_view.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/dialogs/trade_config.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/wrap_row_layout.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// The value is only a carrier: its initializer makes the registration run during static
// initialization, so the page can be made by its name.
const bool registered = credit::registerPageMaker(
    "CEntrustTodayView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) -> CZoTradePage* {
      // The page is made without a parent, so whoever asked for it has to place or delete it. The
      // flags are not equal in rank: the constructor tests panel first, then embedded, then
      // cancelPage, so a row with both panel and cancelPage gives a plain panel.
      auto* page = new CEntrustTodayView(trade, params, credit::pageFlag(row, QStringLiteral("embedded")),
                                         credit::pageFlag(row, QStringLiteral("cancelPage")), nullptr,
                                         credit::pageFlag(row, QStringLiteral("panel")));
      if (row.after == credit::PageRow::After::WindowTitle) page->setWindowTitle(credit::pageTitle(row));
      return page;
    });

const char kTip[] = "撤单操作只对当前表格中展示的记录有效！";
const char kRefreshCmd[] = "RefreshTableData";

// Names the context outright, so texts set from the Ui class are looked up under the page's class
// name too.
QString tr(const char* text) { return QCoreApplication::translate("CEntrustTodayView", text); }

}  // namespace

// Creates the widgets as children of the page, which then deletes them. The page font is set first
// because the button helper copies it, and retranslateUi comes last because it writes to widgets
// made here.
void Ui_CEntrustTodayView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CEntrustTodayView"));
  page->resize(685, 448);
  page->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(page);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(1);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  // A narrow page (a panel, the standalone window) puts its buttons in
  // more lines instead of widening.
  verticalLayout->setSizeConstraint(QLayout::SetNoConstraint);
  horizontalLayout = new WrapRowLayout(2, 2);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

  auto button = [page](const char* name) {
    auto* b = new QPushButton(page);
    b->setObjectName(QString::fromLatin1(name));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    b->setMinimumSize(0, 0);
    b->setFont(page->font());
    return b;
  };
  canBeCanceledCbx = new QCheckBox(page);
  canBeCanceledCbx->setObjectName(QStringLiteral("canBeCanceledCbx"));
  canBeCanceledCbx->setFont(CreditGlobal::cjkFont(11, QFont::Normal));
  // Its text stays whole: the buttons beside it give way first.
  canBeCanceledCbx->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  canBeCanceledCbx->setStyleSheet(QStringLiteral(
      "QCheckBox{padding:2px 5px;font-size:14px;}"
      "QCheckBox::indicator{width:14px;height:14px;}"
      "QCheckBox::indicator:unchecked{image:url(:/images/images/saveCk.png);}"
      "QCheckBox::indicator:hover{image:url(:/images/images/saveCk_hover.png);}"
      "QCheckBox::indicator:checked{image:url(:/images/images/saveCk_press.png);}"));
  calcelSelectedBtn = button("calcelSelectedBtn");
  cancelAllBtn = button("cancelAllBtn");
  selectAllBtn = button("selectAllBtn");
  toolButton = new QToolButton(page);
  toolButton->setObjectName(QStringLiteral("toolButton"));
  // The 7px radius in the style is half of the 14px side, which draws the button as a circle;
  // change both together.
  toolButton->setFixedSize(14, 14);
  toolButton->setStyleSheet(
      QStringLiteral("QToolButton{border-radius:7px;border:1px solid #4A7BEB;background-color:#F0F0F0;color:#000;padding:0;}"));
  cancelBuyBtn = button("cancelBuyBtn");
  cancelSellBtn = button("cancelSellBtn");
  markSameStockBtn = button("markSameStockBtn");
  horizontalLayout->addWidget(canBeCanceledCbx);
  horizontalLayout->addWidget(calcelSelectedBtn);
  horizontalLayout->addWidget(cancelAllBtn);
  horizontalLayout->addWidget(selectAllBtn);
  horizontalLayout->addWidget(toolButton);
  // In one line these stand at its right end.
  for (QPushButton* right : {cancelBuyBtn, cancelSellBtn, markSameStockBtn}) {
    horizontalLayout->addWidget(right);
    horizontalLayout->setAlignment(right, Qt::AlignRight);
  }
  verticalLayout->addLayout(horizontalLayout);

  entrustTable = new CreditGrid::GridView(page);
  entrustTable->setObjectName(QStringLiteral("entrustTable"));
  entrustTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // With stretch 1 the grid takes the height that the caption and the button lines leave over.
  verticalLayout->addWidget(entrustTable, 1);
  retranslateUi(page);
}

// Sets the bare texts. Running it after addShortCut would drop the keys in brackets, and after
// onSelectAllClicked it would put 全选 back whatever m_bAllSelected says.
void Ui_CEntrustTodayView::retranslateUi(QWidget* page) {
  page->setWindowTitle(QStringLiteral("CEntrustTodayView"));
  canBeCanceledCbx->setText(tr("只显示可撤"));
  calcelSelectedBtn->setText(tr("撤单"));
  cancelAllBtn->setText(tr("全撤"));
  selectAllBtn->setText(tr("全选"));
  toolButton->setText(QStringLiteral("!"));
  toolButton->setToolTip(QString());
  cancelBuyBtn->setText(tr("撤买"));
  cancelSellBtn->setText(tr("撤卖"));
  markSameStockBtn->setText(tr("选同证券"));
}

// The widgets come first because the caption is inserted at the top of their layout, and the model
// next because the grid, the connections and the guard need it. In the model's two flags the first
// is cancel mode and the second the extended columns: a panel passes false, false, an embedded
// page false, true, and the standalone cancel page true, false.
CEntrustTodayView::CEntrustTodayView(QelmTrade::ITrade* trade, QString params, bool embedded, bool cancelPage,
                                     QWidget* parent, bool panel)
    : CCreditPage(trade, params, parent), m_params(params), m_panel(panel) {
  ui.setupUi(this);
  if (panel) {
    m_model = std::make_unique<CEntrustTodayModel>(trade, m_pSession, false, false, this);
    m_caption = new CCreditCaption(this, false);
    connect(m_model.get(), &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
    ui.verticalLayout->insertWidget(0, m_caption);
  } else if (embedded) {
    // An embedded page makes no caption, so here the model's query counts are not connected to
    // one.
    m_model = std::make_unique<CEntrustTodayModel>(trade, m_pSession, false, true, this);
  } else {
    m_caption = new CCreditCaption(this, true);
    if (cancelPage) {
      m_model = std::make_unique<CEntrustTodayModel>(trade, m_pSession, true, false, this);
      m_caption->setTitle(tr("信用-委托撤单"));
      // Without the box the user cannot switch the filter on this page, since showCanBeCancled is
      // reached through its state change.
      ui.canBeCanceledCbx->hide();
    } else {
      m_caption->setTitle(tr("信用-当日委托"));
      m_model = std::make_unique<CEntrustTodayModel>(trade, m_pSession, false, false, this);
    }
    QPushButton* refresh = m_caption->addRefreshBtn();
    ui.verticalLayout->insertWidget(0, m_caption);
    connect(refresh, &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
    connect(m_model.get(), &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
  }
  // The filter serves the hint of the "!" button, whose own tooltip is empty, and also sees key
  // presses while that button has the focus.
  ui.toolButton->installEventFilter(this);

  CreditGrid::GridView* grid = ui.entrustTable;
  grid->setDataModel(m_model->getGridModel());
  // Grid and grid model know each other from here on; the destructor undoes the grid's side.
  m_model->getGridModel()->setView(grid);
  grid->setAlternatingRowColors(false);
  m_check = new CheckDelegate(grid);
  CreditGrid::GridColumn* tick = grid->column(0);
  tick->setEditorType(CreditGrid::EditorType::DelegateAdapter);
  tick->setDelegate(m_check, 0);
  m_pVScrollBar = grid->verticalScrollBar();

  initConnect();
  for (QPushButton* cancel : {ui.calcelSelectedBtn, ui.cancelAllBtn, ui.cancelBuyBtn, ui.cancelSellBtn})
    m_model->sendGuard()->addButton(cancel);
  // The keys must be in the button texts before the widths are fixed below, or a text such as
  // 全撤(F3) would be measured as 全撤 and cut. The line count in changeSize depends on those widths
  // and therefore comes last.
  addShortCut();
  for (QPushButton* b : {ui.markSameStockBtn, ui.cancelSellBtn, ui.cancelBuyBtn, ui.selectAllBtn, ui.cancelAllBtn,
                         ui.calcelSelectedBtn}) {
    b->adjustSize();
    b->setFixedWidth(b->width());
  }
  changeSize(false);
}

// Members are destroyed before the QWidget base deletes its children, so the grid outlives m_model
// for a moment and must not point at it. The signals are cut first, so that a scroll bar moved by
// the emptied grid cannot ask the model for another page.
CEntrustTodayView::~CEntrustTodayView() {
  // The grid lets go of the rows before the model deletes them.
  m_pVScrollBar->disconnect(this);
  ui.entrustTable->disconnect(this);
  ui.entrustTable->setDataModel(nullptr);
}

// Needs m_model and m_pVScrollBar set. The endpoint may be null, and the page then goes without
// its messages.
void CEntrustTodayView::initConnect() {
  connect(m_pVScrollBar, &QScrollBar::valueChanged, this, &CEntrustTodayView::scrollBarChanged);
  connect(ui.entrustTable, &CreditGrid::GridView::cellClicked, this, &CEntrustTodayView::onCellCliecked);
  if (LocalCommunication::EndPoint* own = getLEndPoint())
    connect(own, &LocalCommunication::EndPoint::messageReceived, this,
            [this](QByteArray topic, QByteArray message, QByteArray) { onModuleMessage(QString::fromUtf8(topic), message); });
  connect(ui.canBeCanceledCbx, &QCheckBox::stateChanged, this, [this](int state) { showCanBeCancled(state != 0); });
  connect(ui.calcelSelectedBtn, &QPushButton::clicked, this, &CEntrustTodayView::cancelSelected);
  connect(ui.cancelAllBtn, &QPushButton::clicked, this, &CEntrustTodayView::cancelAll);
  connect(ui.cancelBuyBtn, &QPushButton::clicked, this, &CEntrustTodayView::cancelBuy);
  connect(ui.cancelSellBtn, &QPushButton::clicked, this, &CEntrustTodayView::cancelSell);
  connect(ui.markSameStockBtn, &QPushButton::clicked, this, &CEntrustTodayView::selectCurrentStock);
  // A double click goes straight to the model, which asks its own question about the one order
  // instead of using the page's cancelConfirm.
  connect(ui.entrustTable, &CreditGrid::GridView::cellDoubleClicked, m_model.get(), &CEntrustTodayModel::cancelByIndex);
  connect(ui.selectAllBtn, &QPushButton::clicked, this, &CEntrustTodayView::onSelectAllClicked);
}

// 0 is cancel all, 1 cancel buys, and any other number cancel sells. The result is empty without a
// trader or a config. The config is read at each call, so handleShortCut follows a changed key at
// once, while the button texts keep what addShortCut found.
QString CEntrustTodayView::shortcut(int which) const {
  const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
  if (!config) return QString();
  const QelmTrade::ShortcutCredit& keys = config->shortcutCredit;
  const std::string& text = which == 0 ? keys.sAllCancle : which == 1 ? keys.sBuyCancle : keys.sSellCancle;
  return QString::fromStdString(text);
}

// The key in brackets after the text; a button without a key keeps its
// text alone, never an empty "()".
void CEntrustTodayView::addShortCut() {
  // Appends to the present text, so a second run would add the brackets twice.
  const auto withKey = [](QPushButton* button, const QString& key) {
    if (!key.isEmpty()) button->setText(button->text() + QStringLiteral("(%1)").arg(key));
  };
  withKey(ui.cancelAllBtn, shortcut(0));
  withKey(ui.cancelBuyBtn, shortcut(1));
  withKey(ui.cancelSellBtn, shortcut(2));
}

// The first match wins: if one key is configured for both cancel all and cancel buys, it cancels
// all. True tells eventFilter to swallow the key.
bool CEntrustTodayView::handleShortCut(const QString& key) {
  if (key == shortcut(0)) {
    cancelAll();
    return true;
  }
  if (key == shortcut(1)) {
    cancelBuy();
    return true;
  }
  if (key == shortcut(2)) {
    cancelSell();
    return true;
  }
  return false;
}

bool CEntrustTodayView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Builds the text form that is compared with the config, for instance "Ctrl+F3". PortableText
    // does not change with the system language, and the comparison is exact, so the config has to
    // spell keys the same way.
    const QString text = QKeySequence(key->key() | int(key->modifiers())).toString(QKeySequence::PortableText);
    return handleShortCut(text);
  }
  if (event->type() == QEvent::Enter && watched == ui.toolButton) {
    QToolTip::showText(QCursor::pos(), tr(kTip));
    // False lets the button still receive the event and draw its hover state.
    return false;
  }
  return CCreditPage::eventFilter(watched, event);
}

void CEntrustTodayView::resizeEvent(QResizeEvent* event) {
  changeSize(false);
  CCreditPage::resizeEvent(event);
}

// Moves no widget: it works out how many lines the buttons need and logs a change. The layout
// margins are taken off first, so a page 300 wide with margins of 1 and 1 is counted at 298. The
// bool is ignored.
void CEntrustTodayView::changeSize(bool) {
  // No cancel is out of reach: a page too narrow for one line of buttons
  // (a panel, the standalone window) goes on in more lines, in the order
  // 撤单, 全撤, 全选, 撤买, 撤卖, 选同证券.
  const QMargins margins = ui.verticalLayout->contentsMargins();
  const int lines = ui.horizontalLayout->lineCount(width() - margins.left() - margins.right());
  // Logging only a changed count keeps a dragged window border from filling the log.
  if (lines != m_nButtonLines) qInfo("changeSize: 6 buttons in %d lines", lines);
  m_nButtonLines = lines;
}

int CEntrustTodayView::getTableCount() const { return m_model->getGridModel()->m_rowCount; }

// Returns model rows in display order. The index r is a position in the grid, which isRowHidden
// expects, while rows[r] is the model row there; mixing them up would pick wrong orders in a
// sorted grid. With displayed rows 4, -1, 2 and the third position hidden, the result is just 4.
QVector<int> CEntrustTodayView::shownRows() const {
  // Rows a filter of the grid hides take part in nothing.
  const QVector<int> rows = ui.entrustTable->displayedRows();
  QVector<int> shown;
  shown.reserve(rows.size());
  for (int r = 0; r < rows.size(); ++r)
    if (rows[r] >= 0 && !ui.entrustTable->isRowHidden(r)) shown << rows[r];
  return shown;
}

// Reads the check text as a number: 1 checked, 0 unchecked, -1 not cancelable. Text that is no
// number also reads as 0.
int CEntrustTodayView::checkOf(int modelRow) const {
  return m_model->getGridModel()->data(m_model->getGridModel()->index(modelRow, 0), Qt::DisplayRole).toString().toInt();
}

// Gives the order numbers of the shown rows that `take` accepts, judged by check state and 买卖
// text. Display order becomes the order in which the cancels are sent. Only rows already loaded
// can be found: with 450 orders and just the first page of 200 in the grid, the other 250 are not
// included, which is what the hint of the "!" button warns of.
QStringList CEntrustTodayView::collect(const std::function<bool(int, const QString&)>& take) const {
  ComDataModel* grid = m_model->getGridModel();
  const int order = m_model->getColumnIndexByName(QStringLiteral("委托号"));
  const int bs = m_model->getColumnIndexByName(QStringLiteral("买卖"));
  QStringList orders;
  for (int row : shownRows()) {
    if (row < 0) continue;
    if (take(checkOf(row), grid->getData(row, bs))) orders << grid->getData(row, order);
  }
  return orders;
}

// The question is skipped only when a config exists and its setting is 0; without a config the
// user is asked.
bool CEntrustTodayView::cancelConfirm(const QString& question) {
  const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
  if (config && config->iCancleConfirm == 0) return true;
  return CZoDialog::question(tr("撤单"), question, QCoreApplication::translate("CZoDialog", "确定"),
                             QCoreApplication::translate("CZoDialog", "取消"));
}

void CEntrustTodayView::cancelSelected() {
  // Cancels are out, or one timed out: not even asked.
  if (!m_model->sendGuard()->ready()) return;
  // The list is fixed before the question, so what was ticked at the click is what gets cancelled,
  // even if the grid changes while the question is open. The other three cancel slots collect
  // after the answer.
  const QStringList orders = collect([](int check, const QString&) { return check == 1; });
  if (orders.isEmpty()) {
    CreditFunc::information(tr("撤单"), tr("请先选中想要撤单的委托！"));
    return;
  }
  if (!cancelConfirm(tr("是否撤销全部选中委托？"))) return;
  m_model->cancelByList(orders);
}

void CEntrustTodayView::cancelAll() {
  if (!m_model->sendGuard()->ready()) return;
  if (!cancelConfirm(tr("是否撤销全部可撤委托？"))) return;
  // Ticked or not makes no difference here; rows at -1 are left out. An empty list needs no test,
  // because cancelByList tells the user.
  m_model->cancelByList(collect([](int check, const QString&) { return check == 0 || check == 1; }));
}

void CEntrustTodayView::cancelBuy() {
  if (!m_model->sendGuard()->ready()) return;
  if (!cancelConfirm(tr("是否撤销全部买入委托？"))) return;
  const QString buy = tr("买");
  // The direction is found by a part of the text, so 买入 is taken and 卖出 is not. cancelSell does
  // the same with 卖.
  m_model->cancelByList(
      collect([&](int check, const QString& bs) { return (check == 0 || check == 1) && bs.contains(buy); }));
}

void CEntrustTodayView::cancelSell() {
  if (!m_model->sendGuard()->ready()) return;
  if (!cancelConfirm(tr("是否撤销全部卖出委托？"))) return;
  const QString sell = tr("卖");
  m_model->cancelByList(
      collect([&](int check, const QString& bs) { return (check == 0 || check == 1) && bs.contains(sell); }));
}

// Extends the ticks to the other cancelable rows of the same security, which needs exactly one
// code among the ticked rows. With codes A, A, A, B and checks 1, 0, -1, 0 the result is 1, 1, -1,
// 0.
void CEntrustTodayView::selectCurrentStock() {
  ComDataModel* grid = m_model->getGridModel();
  const int code = m_model->getColumnIndexByName(QStringLiteral("证券代码"));
  const QVector<int> rows = shownRows();
  QSet<QString> codes;
  for (int row : rows)
    if (row >= 0 && checkOf(row) == 1) codes.insert(grid->getData(row, code));
  if (codes.isEmpty()) {
    CreditFunc::information(tr("提示"), tr("请选择一只股票！"));
    return;
  }
  if (codes.size() > 1) {
    CreditFunc::information(tr("提示"), tr("您已选中多只股票，无法进行该操作！"));
    return;
  }
  const QString stock = *codes.begin();
  for (int row : rows)
    if (row >= 0 && checkOf(row) == 0 && grid->getData(row, code) == stock)
      grid->setData(grid->index(row, 0), CreditGlobal::CHECK_STATE::ON, Qt::EditRole);
}

// Follows its own flag, not the ticks in the grid: if the user has ticked all rows by hand, the
// first click still selects and the second one clears. The button text names what the next click
// will do. Rows loaded later are not ticked by an earlier click.
void CEntrustTodayView::onSelectAllClicked() {
  m_bAllSelected = !m_bAllSelected;
  ui.selectAllBtn->setText(m_bAllSelected ? tr("全不选") : tr("全选"));
  ComDataModel* grid = m_model->getGridModel();
  const QString state = m_bAllSelected ? CreditGlobal::CHECK_STATE::ON : CreditGlobal::CHECK_STATE::OFF;
  for (int row : shownRows()) {
    if (row < 0) continue;
    const int check = checkOf(row);
    if (check == 0 || check == 1) grid->setData(grid->index(row, 0), state, Qt::EditRole);
  }
}

void CEntrustTodayView::showCanBeCancled(bool checked) {
  m_model->setFilterFlag(checked);
  const int amount = m_model->getColumnIndexByName(QStringLiteral("成交金额"));
  // 成交金额 belongs to the extended columns, so the index is tested before use. The column is hidden
  // while only cancelable orders are listed.
  if (amount >= 0) ui.entrustTable->column(amount)->setVisible(!checked);
}

void CEntrustTodayView::onCellCliecked(const QModelIndex& index) {
  if (!index.isValid() || index.column() != 0) return;
  // The empty state means toggle; the model leaves rows at -1 as they are.
  m_model->changeState(index.row(), QString());
}

// Reaching the bottom asks for the next page. Further hits while that query is out do no harm,
// since the model then sends nothing.
void CEntrustTodayView::scrollBarChanged(int value) {
  if (value == m_pVScrollBar->maximum()) m_model->sendQueryEntrustTodayReq();
}

void CEntrustTodayView::onGlobalMessage(const QString& topic, const QByteArray& message) {
  onModuleMessage(topic, message);
}

// Only a panel reacts. The topic is not looked at, and the command is compared without regard to
// case, so {"cmd":"refreshtabledata"} reloads too. Text that is not a JSON object, or has no cmd,
// is ignored.
void CEntrustTodayView::onModuleMessage(const QString&, const QByteArray& message) {
  if (!m_panel) return;
  const QJsonDocument document = QJsonDocument::fromJson(message);
  if (!document.isObject()) return;
  if (document.object().value(QStringLiteral("cmd")).toString().compare(QLatin1String(kRefreshCmd),
                                                                         Qt::CaseInsensitive) == 0)
    m_model->refreshEntrustData();
}

void CEntrustTodayView::RefreshFormInfo() {
  // Its answer tells whether cancels that timed out were carried out.
  m_model->sendGuard()->refreshAsked();
  // The reload replaces the rows and their ticks, so flag and text go back to the start and the
  // next click selects again.
  m_bAllSelected = false;
  ui.selectAllBtn->setText(tr("全选"));
  m_model->resetQuery();
  // Hands over the session the page has now; after ClearFormInfo the model holds none and would
  // send nothing. It must come before the refresh below, which queries with it.
  m_model->changeSession(m_pSession, false);
  m_model->refreshEntrustData();
}

// Takes the session from page and model alike, so scrolling to the bottom sends no query until
// RefreshFormInfo hands a session over again.
void CEntrustTodayView::ClearFormInfo() {
  m_pSession = nullptr;
  m_model->changeSession(nullptr, false);
}
