/*
 * Shows the contracts close to expiry in a grid and passes the user's ticks and extension requests
 * on to the model. The ticks live in column 0 of the model's grid, so a click writes the cell
 * there and the view keeps just the state of its select-all button. A refresh hands the current
 * session to the model, empties the list and asks again, in that order. Signals carry the rest:
 * the model's counts go to the caption, and the extend button calls the model directly.
 */
#include "trade/credit/queries/query_to_date_credit_view.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/send_guard.h"

namespace {

// The initialiser is there for its side effect: the page maker is registered under the class name
// while static objects are set up.
const bool registered = credit::registerPageMaker(
    "CQueryToDateCreditView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow&) {
      return static_cast<CZoTradePage*>(new CQueryToDateCreditView(trade, params));
    });

}  // namespace

CQueryToDateCreditView::CQueryToDateCreditView(QelmTrade::ITrade* trade, QString params, QWidget*)
    : CCreditPage(trade, params), m_model(std::make_unique<CQueryToDateCreditModel>(trade, m_pSession, nullptr)) {
  setFont(CreditGlobal::cjkFont(11));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(1, 1, 1, 1);

  m_caption = new CCreditCaption(this, true);
  m_caption->setTitle(tr("信用-预到期合约"));
  connect(m_caption->addRefreshBtn(), &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  connect(m_model.get(), &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
  layout->addWidget(m_caption);

  auto* bar = new CCreditCaption(this, false);
  bar->hideRstLbl();
  m_selectAll = new QPushButton(tr("全选"), bar);
  m_extend = new QPushButton(tr("展期申请"), bar);
  m_hint = new QLabel(tr("提示：预到期合约是指合约到期日距今日小于或等于30天的所有合约"), bar);
  // addLeft puts each widget in front of the ones before it.
  bar->addLeft(m_hint);
  // From left to right the bar ends up as select-all, extend, hint.
  bar->addLeft(m_extend);
  bar->addLeft(m_selectAll);
  connect(m_selectAll, &QPushButton::clicked, this, &CQueryToDateCreditView::selectAllClicked);
  connect(m_extend, &QPushButton::clicked, m_model.get(), &CQueryToDateCreditModel::extendSelectedStock);
  m_model->sendGuard()->addButton(m_extend);
  layout->addWidget(bar);

  m_grid = new CreditGrid::GridView(this);
  m_grid->setAlternatingRowColors(false);
  m_grid->setDataModel(m_model->getGridModel());
  m_check = new CheckDelegate(m_grid);
  CreditGrid::GridColumn* tick = m_grid->column(0);
  tick->setEditorType(CreditGrid::EditorType::DelegateAdapter);
  tick->setDelegate(m_check, 0);
  connect(m_grid, &CreditGrid::GridView::cellClicked, this, &CQueryToDateCreditView::onCellCliecked);
  layout->addWidget(m_grid);
}

// m_model is destroyed as soon as this body ends, whereas the grid is a child widget and lives
// until the QWidget base is destroyed. Without the detach it would point at deleted rows in
// between.
CQueryToDateCreditView::~CQueryToDateCreditView() {
  // The grid lets go of the rows before the model deletes them.
  m_grid->setDataModel(nullptr);
}

void CQueryToDateCreditView::RefreshFormInfo() {
  // Its answer tells whether applications that timed out were filed.
  m_model->sendGuard()->refreshAsked();
  // ClearFormInfo takes the session from the model, so each refresh hands over the page's current
  // one before asking.
  m_model->changeSession(m_pSession, false);
  m_model->resetQuery();
  m_model->sendRequest();
  // The button state is not read from the cells, so it is set back by hand along with the reloaded
  // list.
  m_allTicked = false;
  m_selectAll->setText(tr("全选"));
}

void CQueryToDateCreditView::ClearFormInfo() {
  m_pSession = nullptr;
  m_model->changeSession(nullptr, false);
}

void CQueryToDateCreditView::onCellCliecked(const QModelIndex& index) {
  if (!index.isValid() || index.column() != 0) return;
  ComDataModel* grid = m_model->getGridModel();
  const QString cell = grid->getData(index.row(), 0);
  grid->setData(grid->index(index.row(), 0),
                cell == CreditGlobal::CHECK_STATE::OFF ? CreditGlobal::CHECK_STATE::ON : CreditGlobal::CHECK_STATE::OFF,
                Qt::EditRole);
}

// The flag follows the button's own presses, not the cells: the first press ticks and offers
// "全不选", the second unticks and offers "全选" again, whatever single rows were clicked in between.
void CQueryToDateCreditView::selectAllClicked() {
  m_allTicked = !m_allTicked;
  m_model->selectAll(m_allTicked);
  m_selectAll->setText(m_allTicked ? tr("全不选") : tr("全选"));
}
