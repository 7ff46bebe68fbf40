#include "trade/credit/queries/query_contract_view.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/queries/query_contract_models.h"

namespace {

const bool registered = credit::registerPageMaker(
    "CQueryContractView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      return new CQueryContractView(trade, params, credit::pageArguments(row).value(QStringLiteral("kind")).toInt());
    });

}  // namespace

void Ui_CQueryContractView::setupUi(QWidget* view) {
  view->setObjectName(QStringLiteral("CQueryContractView"));
  view->resize(558, 300);
  view->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(view);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(1);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  tableView = new CreditGrid::GridView(view);
  tableView->setObjectName(QStringLiteral("tableView"));
  verticalLayout->addWidget(tableView);
  view->setWindowTitle(QStringLiteral("CQueryContractView"));
}

CQueryContractView::CQueryContractView(QelmTrade::ITrade* trade, QString params, int kind, QWidget* parent)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);
  m_caption = new CCreditCaption(this, true);
  if (kind == 1) {
    m_caption->setTitle(tr("信用-当日资金流水查询"));
    m_model = new CQueryCapitalDetailModel(m_pTrade, m_pSession, nullptr);
  } else if (kind == 2) {
    m_caption->setTitle(tr("信用-当日负债流水查询"));
    m_model = new CQueryDebtDetailModel(m_pTrade, m_pSession, nullptr);
  } else {
    m_caption->setTitle(tr("信用-合同查询"));
    m_model = new CQueryContractModel(m_pTrade, m_pSession, nullptr);
  }
  ui.tableView->setAlternatingRowColors(false);
  ui.tableView->setDataModel(m_model->getGridModel());
  connect(m_caption->addRefreshBtn(), &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  ui.verticalLayout->insertWidget(0, m_caption);
  connect(m_model, &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
}

CQueryContractView::~CQueryContractView() {
  ui.tableView->setDataModel(nullptr);
  delete m_model;
}

void CQueryContractView::RefreshFormInfo() {
  m_model->changeSession(m_pSession, false);
  if (m_model->getQueryStatus() != 0) return;
  m_model->resetQuery();
  m_model->sendRequest();
}

void CQueryContractView::ClearFormInfo() {
  m_pSession = nullptr;
  // Answers still due belong to the customer who was shown.
  m_model->resetQuery();
  m_model->changeSession(nullptr, false);
}

QString CQueryContractView::GetElementInfo() { return GetParams(); }
