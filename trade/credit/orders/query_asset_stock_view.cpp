/*
 * Builds the positions page and ties a CQueryAssetStockModel to its labels, caption and grid.
 * RefreshFormInfo gives the model the current session and starts a query loop; the model's signals
 * then fill the caption and the summary, and a finished loop updates the price subscriptions.
 * Pushed prices go from the page's own signal straight to the model. Showing and hiding the page
 * switch the model's grid updates on and off, and subscriptions end on close and again in the
 * destructor.
 */
#include "trade/credit/orders/query_asset_stock_view.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QtDebug>

#include "bus/endpoint.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/orders/query_asset_stock_model.h"

namespace {

constexpr int kLastPriceRecords = 1;

QLabel* nameLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedHeight(30);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The default text stands until assetDataUpdated writes the first figures.
QLabel* valueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(CreditGlobal::DefaultTxt, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedHeight(30);
  return label;
}

// The initializer of this constant does the registering, so the maker is known as soon as static
// initialization has run, with no call from elsewhere.
const bool registered = credit::registerPageMaker(
    "CQueryAssetStockView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      const bool embedded = credit::pageFlag(row, QStringLiteral("embedded"));
      const bool panel = credit::pageFlag(row, QStringLiteral("panel"));
      auto* page = new CQueryAssetStockView(trade, params, embedded,
                                            credit::pageFlag(row, QStringLiteral("creditPositions")), nullptr, panel);
      if (row.after == credit::PageRow::After::WindowTitle) page->setWindowTitle(credit::pageTitle(row));
      // The page is made without a parent, so a standalone one must free itself on close; an
      // embedded one is left to whoever holds it.
      if (!embedded) page->setAttribute(Qt::WA_DeleteOnClose);
      return page;
    });

}  // namespace

void Ui_CQueryAssetStockView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CQueryAssetStockView"));
  page->resize(1105, 512);
  page->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(page);
  verticalLayout->setSpacing(1);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  assetHlayout = new QHBoxLayout();
  assetHlayout->setSpacing(3);
  currencyTypeCombx = new QComboBox(page);
  currencyTypeCombx->setObjectName(QStringLiteral("currencyTypeCombx"));
  currencyTypeCombx->addItem(CQueryAssetStockView::tr("人民币"));
  currencyTypeCombx->setMaximumSize(800, 25);
  currencyTypeCombx->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  assetHlayout->addWidget(currencyTypeCombx, 0, Qt::AlignTop);
  assetSummary = new QWidget(page);
  assetSummary->setObjectName(QStringLiteral("assetSummary"));
  // It takes the width the page has and wraps into it (arrangeSummary),
  // never widening the page.
  assetSummary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  summaryGrid = new QGridLayout(assetSummary);
  summaryGrid->setContentsMargins(0, 0, 0, 0);
  // arrangeSummary reads this spacing back, so changing it also changes how many pairs fit in a
  // row.
  summaryGrid->setHorizontalSpacing(3);
  summaryGrid->setVerticalSpacing(0);
  using V = CQueryAssetStockView;
  // Each entry holds the addresses of two label members, so the loop below fills the struct
  // itself. The first pair starts in columns 0 and 1, the sixth in 10 and 11, until arrangeSummary
  // places them by width.
  const struct {
    QLabel** name;
    QLabel** value;
    const char* nameId;
    const char* valueId;
    QString text;
  } pairs[] = {{&totalAssetLbl, &totalAssetShowLbl, "totalAssetLbl", "totalAssetShowLbl", V::tr("总资产:")},
               {&marketValueLbl, &marketValueShowLbl, "marketValueLbl", "marketValueShowLbl", V::tr("市值:")},
               {&availableLbl, &availableShowLbl, "availableLbl", "availableShowLbl", V::tr("可用:")},
               {&desirableLbl, &desirableShowLbl, "desirableLbl", "desirableShowLbl", V::tr("可取:")},
               {&remainingLbl, &remainingShowLbl, "remainingLbl", "remainingShowLbl", V::tr("余额:")},
               {&netWorthLbl, &netWorthShowLbl, "netWorthLbl", "netWorthShowLbl", V::tr("净值:")}};
  int column = 0;
  for (const auto& p : pairs) {
    *p.name = nameLabel(assetSummary, p.nameId, p.text);
    *p.value = valueLabel(assetSummary, p.valueId);
    summaryGrid->addWidget(*p.name, 0, column++);
    summaryGrid->addWidget(*p.value, 0, column++);
  }
  assetHlayout->addWidget(assetSummary, 1);
  verticalLayout->addLayout(assetHlayout);
  stockTable = new CreditGrid::GridView(page);
  stockTable->setObjectName(QStringLiteral("stockTable"));
  stockTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout->addWidget(stockTable, 1);
}

CQueryAssetStockView::CQueryAssetStockView(QelmTrade::ITrade* trade, QString params, bool embedded, bool credit,
                                           QWidget* parent, bool stockChanged)
    : CCreditPage(trade, params, parent),
      m_bStockChanged(stockChanged),
      m_bEmbedded(embedded),
      m_senderId(QUuid::createUuid().toString()),
      m_params(params) {
  ui.setupUi(this);
  m_pModel = new CQueryAssetStockModel(trade, m_pSession, credit, this);
  if (m_bEmbedded) {
    m_pCaption = new CCreditCaption(this, false);
    // Hiding assetSummary hides the labels too, as they are its children.
    for (int i = 0; i < ui.assetHlayout->count(); ++i)
      if (QWidget* w = ui.assetHlayout->itemAt(i)->widget()) w->hide();
  } else {
    m_pCaption = new CCreditCaption(this, true);
    m_pCaption->setTitle(tr("信用-资金股票查询"));
    QPushButton* refresh = m_pCaption->addRefreshBtn();
    connect(refresh, &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  }
  ui.verticalLayout->insertWidget(0, m_pCaption);
  // The summary and the positions after an account move.
  followAccountMoves([this] { RefreshFormInfo(); });

  ComDataModel* grid = m_pModel->getGridModel();
  ui.stockTable->setAlternatingRowColors(false);
  QList<CreditGrid::DataType> types;
  // The type is the part after the last colon: a spec ending in ":double" gives DecimalType, and
  // one with neither "int" nor "double" there is shown as text. Types are appended in column
  // order, which the grid relies on to match them.
  for (const QString& spec : m_pModel->getAllColumns()) {
    const QString type = spec.section(QLatin1Char(':'), -1);
    types << (type == QLatin1String("int")      ? CreditGrid::IntegerType
              : type == QLatin1String("double") ? CreditGrid::DecimalType
                                                : CreditGrid::TextType);
  }
  ui.stockTable->setDataModel(grid, types);
  ui.stockTable->bestFit();
  grid->setView(ui.stockTable);

  connect(ui.stockTable, &CreditGrid::GridView::cellDoubleClicked, this, &CQueryAssetStockView::tableDoubleClicked);
  connect(m_pModel, &CommonTradeModel::dataUpdated, m_pCaption, &CCreditCaption::setQueryCounts);
  connect(m_pModel, &CommonTradeModel::noMore, this, &CQueryAssetStockView::updateSubscribeInfo);
  connect(m_pModel, &CAccountAssetModel::assetDataUpdated, this, &CQueryAssetStockView::assetDataUpdated);
  connect(this, &CZoTradePage::signal_HqData, m_pModel, &CQueryAssetStockModel::newHqHandle);
  // Without this, a loop begun 1000 ms earlier would hold back the new one under the model's 3000
  // ms limit.
  connect(this, &CCreditPage::askingForLink, m_pModel, &CQueryAssetStockModel::forgetLastLoop);
}

// Subscriptions go first, while the page pointer they were made with is still valid. The model is
// a child of the page but is deleted by hand, so that it is gone before the base destructor tears
// down the widgets, the grid among them.
CQueryAssetStockView::~CQueryAssetStockView() {
  if (g_unsub_all_ptr) g_unsub_all_ptr(this);
  delete m_pModel;
  m_pModel = nullptr;
  qInfo("CQueryAssetStockView destroyed!");
}

// The session must reach the model before either query starts. An embedded page skips the summary
// request because its summary row is hidden.
void CQueryAssetStockView::RefreshFormInfo() {
  m_pModel->changeSession(m_pSession, false);
  if (!m_bEmbedded) m_pModel->refreshAccountAsset();
  m_pModel->startNewQueryLoop();
}

void CQueryAssetStockView::ClearFormInfo() {
  m_pSession = nullptr;
  m_pModel->changeSession(nullptr, false);
}

QString CQueryAssetStockView::GetElementInfo() { return m_params; }

void CQueryAssetStockView::updateAssetStockInfo() { m_pModel->updateAssetStock(); }

QWidget* CQueryAssetStockView::getTable() const { return ui.stockTable; }

int CQueryAssetStockView::getTableCount() const {
  ComDataModel* grid = m_pModel->getGridModel();
  return grid ? grid->m_rowCount : 0;
}

void CQueryAssetStockView::assetDataUpdated() {
  // ClearFormInfo leaves the session null, so a summary arriving after it is dropped.
  if (!m_pSession) return;
  const QStringList info = m_pModel->getAccountInfo();
  // The six figures sit at indexes 1 to 6, so a shorter list would be read past its end.
  if (info.size() < 7) return;
  QLabel* const labels[] = {ui.totalAssetShowLbl, ui.marketValueShowLbl, ui.availableShowLbl,
                            ui.desirableShowLbl,  ui.remainingShowLbl,   ui.netWorthShowLbl};
  int missing = 0;
  for (int i = 0; i < 6; ++i) {
    labels[i]->setText(info.at(i + 1));
    missing += info.at(i + 1) == credit::kMissing;
  }
  // How many, never the figures.
  qInfo("account summary: %d of 6 figures missing", missing);
  arrangeSummary();
}

void CQueryAssetStockView::resizeEvent(QResizeEvent* event) {
  CCreditPage::resizeEvent(event);
  arrangeSummary();
}

// Wraps the name and value pairs to the page width, and runs on each resize and each new summary,
// since longer figures need more room. With a widest name of 60, a widest value of 90 and a gap of
// 3, a pair takes 156. A 700 wide page with a 70 wide currency box has 700 - 70 - 6 - 4 = 620
// left, so three pairs fit and the fifth goes to row 1, columns 2 and 3.
void CQueryAssetStockView::arrangeSummary() {
  QLabel* const names[] = {ui.totalAssetLbl, ui.marketValueLbl, ui.availableLbl,
                           ui.desirableLbl,  ui.remainingLbl,   ui.netWorthLbl};
  QLabel* const values[] = {ui.totalAssetShowLbl, ui.marketValueShowLbl, ui.availableShowLbl,
                            ui.desirableShowLbl,  ui.remainingShowLbl,   ui.netWorthShowLbl};
  const int gap = ui.summaryGrid->horizontalSpacing();
  // The grid's columns take the widest name and the widest value.
  int widestName = 0, widestValue = 0;
  for (int i = 0; i < 6; ++i) {
    values[i]->setMinimumWidth(values[i]->sizeHint().width());
    widestName = std::max(widestName, names[i]->sizeHint().width());
    widestValue = std::max(widestValue, values[i]->sizeHint().width());
  }
  const int pairWidth = widestName + widestValue + 2 * gap;
  const int room = width() - ui.currencyTypeCombx->sizeHint().width() - 2 * ui.assetHlayout->spacing() - 4;
  // A page narrower than one pair, even with negative room, still gets one pair per row, and the
  // inner max keeps the divisor above zero.
  const int perRow = std::clamp(room / std::max(pairWidth, 1), 1, 6);
  // removeWidget only takes a label out of the grid and does not delete it. The grid is emptied
  // before it is refilled, so no pair lands on one still in its old cell.
  for (int i = 0; i < 6; ++i) {
    ui.summaryGrid->removeWidget(names[i]);
    ui.summaryGrid->removeWidget(values[i]);
  }
  for (int i = 0; i < 6; ++i) {
    ui.summaryGrid->addWidget(names[i], i / perRow, 2 * (i % perRow));
    ui.summaryGrid->addWidget(values[i], i / perRow, 2 * (i % perRow) + 1);
  }
}

// Runs after each finished loop and passes on only the changes in codes. An embedded page returns
// at once, and an empty list or an unset hook makes no call.
void CQueryAssetStockView::updateSubscribeInfo() {
  if (m_bEmbedded) return;
  const std::vector<std::string> add = m_pModel->getAddList();
  const std::vector<std::string> del = m_pModel->getDelList();
  if (!add.empty() && g_sub_ptr) g_sub_ptr(this, kLastPriceRecords, add);
  if (!del.empty() && g_unsub_ptr) g_unsub_ptr(this, kLastPriceRecords, del);
}

// The signal goes out on each double click; the bus message also needs the stock-changed flag and
// an endpoint. The sender id is made once per page, so a receiver can tell which page sent it.
void CQueryAssetStockView::tableDoubleClicked(const QModelIndex& modelIndex) {
  const QString code = m_pModel->getStkCodeByIndex(modelIndex.row());
  emit stkTableDoubleClicked(code);
  if (!m_bStockChanged || !getLEndPoint()) return;
  const QJsonObject stock{{"code", code}, {"setcode", QString()}, {"sender", m_senderId}};
  const QJsonObject message{{"cmd", "StockChanged"}, {"stock", stock}};
  getLEndPoint()->sendMessage(GetMessageGroup(), getGroupTopic(), QJsonDocument(message).toJson(QJsonDocument::Indented));
}

// Enabled before the base handler, so whatever that does already finds grid updates on.
void CQueryAssetStockView::showEvent(QShowEvent* event) {
  m_pModel->setNotifyEnable(true);
  CCreditPage::showEvent(event);
}

void CQueryAssetStockView::hideEvent(QHideEvent* event) {
  m_pModel->setNotifyEnable(false);
  CCreditPage::hideEvent(event);
}

// Names the keys the model has recorded, so a page that is closed but not destroyed stops getting
// their prices. The destructor covers a page deleted without being closed.
void CQueryAssetStockView::closeEvent(QCloseEvent* event) {
  const std::vector<std::string> keys = m_pModel->getAllSubscribed();
  if (g_unsub_ptr && !keys.empty()) g_unsub_ptr(this, kLastPriceRecords, keys);
  CCreditPage::closeEvent(event);
}
