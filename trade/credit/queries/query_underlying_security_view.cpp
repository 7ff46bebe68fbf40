/*
 * Serves two lists with one page: underlying securities, or collateral securities when the
 * collateral flag is set. The flag is fixed at construction and picks the model, the title and
 * whether a "load more" button exists; later calls reach the right model through backed() or
 * underlying(), which return null for the other kind. Refresh and the search button both query
 * with the typed code. For collateral they also reopen the "load more" button, which the model's
 * noMore signal closes.
 */
#include "trade/credit/queries/query_underlying_security_view.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/queries/query_backed_securities_model.h"
#include "trade/credit/queries/query_underlying_security_model.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

const bool registered = credit::registerPageMaker(
    "CQueryUnderlyingSecurityView",
    [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) -> CZoTradePage* {
      // The page row's "collateral" flag decides which of the two lists this page shows for its
      // whole life.
      return new CQueryUnderlyingSecurityView(trade, params, credit::pageFlag(row, QStringLiteral("collateral")));
    });

}  // namespace

// The order matters: buildGrid reads the grid model from m_model, and the last connect needs the
// m_queryBtn that buildSearchRow creates.
CQueryUnderlyingSecurityView::CQueryUnderlyingSecurityView(QelmTrade::ITrade* trade, QString params, bool collateral,
                                                           QWidget* parent)
    : CCreditPage(trade, params, parent), m_isBacked(collateral) {
  setObjectName(QStringLiteral("CQueryUnderlyingSecurityView"));
  m_caption = new CCreditCaption(this, true);
  if (m_isBacked) {
    m_model = new CQueryBackedSecutitiesModel(m_pTrade, m_pSession, this);
    m_caption->setTitle(tr("信用-担保证券"));
  } else {
    m_model = new CQueryUnderlyingSecurityModel(m_pTrade, m_pSession, this);
    m_caption->setTitle(tr("信用-标的证券"));
  }
  QPushButton* refresh = m_caption->addRefreshBtn();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(m_caption);
  buildSearchRow();
  // The search row was made without a parent; adding it to the layout makes it a child of this
  // page.
  layout->addWidget(m_searchRow);
  buildGrid();
  layout->addWidget(m_grid, 1);
  // For underlying securities m_moreBtn stays null, which enableMore and queryEnd check before
  // they touch it.
  if (m_isBacked) {
    m_moreBtn = new QPushButton(tr("加载更多"), this);
    m_moreBtn->setObjectName(QStringLiteral("moreBtn"));
    layout->addWidget(m_moreBtn);
    connect(m_moreBtn, &QPushButton::clicked, this, &CQueryUnderlyingSecurityView::queryMoreClicked);
    connect(m_model, &CommonTradeModel::noMore, this, &CQueryUnderlyingSecurityView::queryEnd);
  }

  connect(refresh, &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  connect(m_model, &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
  connect(m_queryBtn, &QPushButton::clicked, this, &CQueryUnderlyingSecurityView::queryClicked);
}

// Left to Qt, the children would go in the order they were added, the model before the grid. A
// child deleted here leaves the parent's list, so it is not deleted a second time.
CQueryUnderlyingSecurityView::~CQueryUnderlyingSecurityView() {
  // The grid goes first: it must not outlive the model it shows.
  delete m_grid;
  m_grid = nullptr;
  delete m_model;
  delete m_searchRow;
}

void CQueryUnderlyingSecurityView::buildSearchRow() {
  m_searchRow = new CCreditCaption(nullptr, false);
  m_searchRow->hideRstLbl();
  m_queryBtn = new QPushButton(tr("查询"));
  m_queryBtn->setObjectName(QStringLiteral("queryBtn"));
  m_codeEdit = new XLineEdit();
  m_codeEdit->setObjectName(QStringLiteral("codeEdit"));
  m_codeEdit->setFixedWidth(150);
  m_codeEdit->setProperty("InputType", 3);
  // Each goes in at the left end: label, edit, button from left to right.
  m_searchRow->addLeft(m_queryBtn);
  m_searchRow->addLeft(m_codeEdit);
  m_searchRow->addLeft(new QLabel(tr("证券代码：")));
}

void CQueryUnderlyingSecurityView::buildGrid() {
  m_grid = new CreditGrid::GridView(this);
  m_grid->setObjectName(QStringLiteral("grid"));
  m_grid->setAlternatingRowColors(false);
  ComDataModel* rows = m_model->getGridModel();
  m_grid->setDataModel(rows);
}

// The cast holds because the constructor chose the model's class by the same flag, and m_isBacked
// does not change afterwards.
CQueryBackedSecutitiesModel* CQueryUnderlyingSecurityView::backed() const {
  return m_isBacked ? static_cast<CQueryBackedSecutitiesModel*>(m_model) : nullptr;
}

CQueryUnderlyingSecurityModel* CQueryUnderlyingSecurityView::underlying() const {
  return m_isBacked ? nullptr : static_cast<CQueryUnderlyingSecurityModel*>(m_model);
}

void CQueryUnderlyingSecurityView::enableMore() {
  if (!m_moreBtn) return;
  m_moreBtn->setEnabled(true);
  m_moreBtn->setText(tr("加载更多"));
}

// Unlike a refresh, a search empties the underlying list at once instead of leaving that to the
// answer. The session stays the one given at the last refresh.
void CQueryUnderlyingSecurityView::queryClicked() {
  if (!m_isBacked) {
    underlying()->resetQuery();
    underlying()->sendQueryUnderlyingSecurityReq(m_codeEdit->text());
    return;
  }
  // A new search starts a new list, so a button closed by the previous list's end must open again.
  enableMore();
  backed()->resetQuery();
  backed()->sendQueryBackedSecuritiesReq(m_codeEdit->text());
}

void CQueryUnderlyingSecurityView::queryMoreClicked(bool) {
  if (m_isBacked) backed()->sendQueryBackedSecuritiesReq(QString());
}

// Runs on the model's noMore signal. The button stays disabled until the next search or refresh
// calls enableMore.
void CQueryUnderlyingSecurityView::queryEnd() {
  if (!m_moreBtn) return;
  m_moreBtn->setEnabled(false);
  m_moreBtn->setText(tr("没有更多了"));
}

// The session is passed on first, since a model without one sends nothing. The underlying branch
// does not call resetQuery: that model empties its rows itself when a successful answer comes.
void CQueryUnderlyingSecurityView::RefreshFormInfo() {
  m_model->changeSession(m_pSession, true);
  if (!m_isBacked) {
    underlying()->sendQueryUnderlyingSecurityReq(m_codeEdit->text());
    return;
  }
  // Enabled before the request: an answer handled during the hand-over
  // may close the button again.
  enableMore();
  backed()->resetQuery();
  backed()->sendQueryBackedSecuritiesReq(m_codeEdit->text());
}

void CQueryUnderlyingSecurityView::ClearFormInfo() {
  // Both pointers are dropped, the page's and the model's, so a search pressed now finds no
  // session in the underlying model and returns without sending.
  m_pSession = nullptr;
  m_model->changeSession(nullptr, false);
}
