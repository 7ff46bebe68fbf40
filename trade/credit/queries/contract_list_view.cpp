/*
 * Lays out a contract list page and turns its buttons and scrolling into calls on the model. The
 * constructor only stores its arguments; a subclass makes the model and hands it to setUp, which
 * builds caption, optional button bar and grid. Until then m_model and m_grid are null, so the
 * other methods need setUp to have run. The destructor cuts the grid's links before the model
 * goes.
 */
#include "trade/credit/queries/contract_list_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/send_guard.h"

CContractListView::CContractListView(QelmTrade::ITrade* trade, QString params, bool withSelection,
                                     const char* title)
    : CCreditPage(trade, params), m_withSelection(withSelection), m_title(title) {}

CContractListView::~CContractListView() {
  // A page whose setUp never ran has no grid and nothing to take apart.
  if (!m_grid) return;
  // The subclass's slots are gone already: the grid's last signals (the
  // scroll bar's, as the rows go) reach no one.
  m_grid->verticalScrollBar()->disconnect(this);
  m_grid->disconnect(this);
  // The grid lets go of the rows before the model deletes them.
  m_grid->setDataModel(nullptr);
}

void CContractListView::setUp(std::unique_ptr<CContractListModel> model) {
  // The model comes first because the caption, the extension button and the grid below all connect
  // to it.
  m_model = std::move(model);
  setFont(CreditGlobal::cjkFont(11));
  m_layout = new QVBoxLayout(this);
  m_layout->setSpacing(1);
  m_layout->setContentsMargins(1, 1, 1, 1);

  m_caption = new CCreditCaption(this, true);
  m_caption->setTitle(QCoreApplication::translate("CContractListView", m_title));
  connect(m_caption->addRefreshBtn(), &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  connect(m_model.get(), &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
  m_layout->addWidget(m_caption);

  if (m_withSelection) {
    auto* bar = new CCreditCaption(this, false);
    bar->hideRstLbl();
    m_extendButton = new QPushButton(QCoreApplication::translate("CContractListView", "展期申请"), bar);
    bar->addLeft(m_extendButton);
    connect(m_extendButton, &QPushButton::clicked, this, [this] { onExtendClicked(); });
    // The guard now governs the button, so it follows the lock on applications.
    m_model->sendGuard()->addButton(m_extendButton);
    m_layout->addWidget(bar);
  }

  m_grid = new CreditGrid::GridView(this);
  m_grid->setAlternatingRowColors(false);
  m_grid->setDataModel(m_model->getGridModel());
  if (m_withSelection) {
    m_check = new CheckDelegate(m_grid);
    // Column 0 is the selection column the model puts first when it is built with selection; both
    // flags must agree.
    CreditGrid::GridColumn* tick = m_grid->column(0);
    tick->setEditorType(CreditGrid::EditorType::DelegateAdapter);
    tick->setDelegate(m_check, 0);
  }
  m_layout->addWidget(m_grid);
}

void CContractListView::RefreshFormInfo() {
  // Its answer tells whether applications that timed out were filed.
  m_model->sendGuard()->refreshAsked();
  m_model->changeSession(m_pSession, false);
  // Emptying the position string makes the following sendQuery ask for the first page.
  m_model->resetQuery();
  m_model->sendQuery();
}

void CContractListView::ClearFormInfo() {
  m_pSession = nullptr;
  m_model->changeSession(nullptr, false);
}

void CContractListView::scrolledTo(int value) {
  if (value == m_grid->verticalScrollBar()->maximum()) m_model->sendQuery();
}

QString CContractListView::flipped(const QString& cell) {
  return cell == CreditGlobal::CHECK_STATE::OFF ? CreditGlobal::CHECK_STATE::ON : CreditGlobal::CHECK_STATE::OFF;
}

QString CContractListView::orderNumber(int row) const {
  // The column is looked up by field because its index depends on whether a selection column
  // stands in front.
  return m_model->getGridModel()->getData(row, m_model->columnOf(CreditGlobal::RTSKeyField::ORDERSNO));
}
